/*
 * Measures how FRenderingThreadTimes books render work, GPU waits and the game thread's waiting.
 * Commands sleep for known times; since a sleep lasts at least as long as asked, the sums give
 * lower bounds, and the elapsed time gives the upper one. The totals are shared, so each
 * measurement starts with a Reset.
 */
#include "HAL/PlatformTime.h"
#include "RenderCommandFence.h"
#include "RenderCoreTestFixture.h"
#include "RenderingThreadTimes.h"

#include <chrono>
#include <thread>

using FRenderingThreadTimesTest = FRenderCoreTest;

namespace
{
void SleepFor(double Seconds)
{
	std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
}
} // namespace

TEST_P(FRenderingThreadTimesTest, CommandsCountAsRenderWorkAndTheirGPUWaitsWithinIt)
{
	// Runs whatever is still queued first, so that it is not counted after the Reset.
	FlushRenderingCommands();
	FRenderingThreadTimes::Reset();
	const double Start = FPlatformTime::Seconds();
	// A command that works 30 ms, 20 of them waiting for the GPU, and one that enqueues another: the
	// inner one runs inside the outer and is not counted twice.
	ENQUEUE_RENDER_COMMAND(Work)
	(
		[]()
		{
			SleepFor(0.01);
			// The wait is measured, not assumed to be 0.02, because a sleep may overrun.
			const double WaitStart = FPlatformTime::Seconds();
			SleepFor(0.02);
			FRenderingThreadTimes::AddGPUWait(FPlatformTime::Seconds() - WaitStart);
		});
	ENQUEUE_RENDER_COMMAND(Outer)([]() { ENQUEUE_RENDER_COMMAND(Inner)([]() { SleepFor(0.01); }); });
	FlushRenderingCommands();
	const double Elapsed = FPlatformTime::Seconds() - Start;
	const FRenderingThreadTimes Times = FRenderingThreadTimes::Get();

	// 0.01 + 0.02 from Work and 0.01 from Inner. Counting Inner again within Outer would add
	// another 0.01 and break the upper bound below.
	EXPECT_GE(Times.RenderThreadSeconds, 0.04);
	EXPECT_LE(Times.RenderThreadSeconds, Elapsed + 0.002) << "counted twice: more work than time passed";
	EXPECT_GE(Times.GPUWaitSeconds, 0.02);
	EXPECT_LE(Times.GPUWaitSeconds, Times.RenderThreadSeconds);
	if (GetParam())
	{
		// Less than the full 0.04, because the rendering thread may start working before the flush
		// begins to wait.
		EXPECT_GE(Times.GameThreadWaitSeconds, 0.03) << "the flush waited for the rendering thread";
	}
	else
	{
		EXPECT_EQ(Times.GameThreadWaitSeconds, 0.0) << "inline commands leave nothing to wait for";
	}
}

TEST_P(FRenderingThreadTimesTest, AFenceAlreadyPassedCostsTheGameThreadNoWaitAndResetClearsAll)
{
	ENQUEUE_RENDER_COMMAND(Work)([]() { SleepFor(0.005); });
	FlushRenderingCommands();
	EXPECT_GT(FRenderingThreadTimes::Get().RenderThreadSeconds, 0.0);

	FRenderingThreadTimes::Reset();
	FRenderCommandFence Fence;
	Fence.BeginFence();
	// Queued after the fence, so the fence has passed once the flush returns.
	FlushRenderingCommands();
	// Read after the flush, which may itself add waiting; an exact match later means Fence.Wait
	// added nothing.
	const double WaitAfterFlush = FRenderingThreadTimes::Get().GameThreadWaitSeconds;
	Fence.Wait();
	EXPECT_EQ(FRenderingThreadTimes::Get().GameThreadWaitSeconds, WaitAfterFlush);

	FRenderingThreadTimes::Reset();
	const FRenderingThreadTimes Times = FRenderingThreadTimes::Get();
	EXPECT_EQ(Times.RenderThreadSeconds, 0.0);
	EXPECT_EQ(Times.GPUWaitSeconds, 0.0);
	EXPECT_EQ(Times.GameThreadWaitSeconds, 0.0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FRenderingThreadTimesTest, ::testing::Bool(), RenderModeName);
