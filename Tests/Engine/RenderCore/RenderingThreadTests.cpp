/*
 * Pins down when and where render commands run, both on a separate rendering thread and inline.
 * Commands write to locals of the test through captured references, so each test flushes, waits on
 * a fence or stops the thread before it reads them. Expectations that differ between the modes are
 * written in terms of GetParam().
 */
#include "RenderCoreTestFixture.h"
#include "RenderCommandFence.h"

#include <thread>
#include <vector>

using FRenderingThreadTest = FRenderCoreTest;

TEST_P(FRenderingThreadTest, CommandsRunInTheOrderTheyWereEnqueued)
{
	std::vector<int> Order; // only the rendering thread writes it
	for (int Index = 0; Index < 500; ++Index)
	{
		// Index is captured by value because the loop changes it before a queued command may run.
		ENQUEUE_RENDER_COMMAND(AppendIndex)([&Order, Index](FRHICommandListImmediate&) { Order.push_back(Index); });
	}
	FlushRenderingCommands();

	ASSERT_EQ(Order.size(), 500u);
	for (int Index = 0; Index < 500; ++Index)
	{
		EXPECT_EQ(Order[Index], Index);
	}
}

TEST_P(FRenderingThreadTest, CommandsRunWhereTheRenderingObjectsAreOwned)
{
	bool bInRenderingThread = false;
	bool bInGameThread = true;
	std::thread::id CommandThread;
	ENQUEUE_RENDER_COMMAND(ReportThread)
	(
		[&]()
		{
			bInRenderingThread = IsInRenderingThread();
			bInGameThread = IsInGameThread();
			CommandThread = std::this_thread::get_id();
		});
	FlushRenderingCommands();

	EXPECT_TRUE(bInRenderingThread);
	EXPECT_TRUE(IsInGameThread());
	EXPECT_EQ(GIsThreadedRendering, GetParam());
	EXPECT_EQ(bInGameThread, !GetParam()); // inline commands run on the game thread itself
	EXPECT_EQ(CommandThread == std::this_thread::get_id(), !GetParam());
	// With inline commands the game thread also counts as the rendering thread.
	EXPECT_EQ(IsInRenderingThread(), !GetParam());
}

TEST_P(FRenderingThreadTest, ACommandEnqueuedByACommandRunsAtOnceBeforeTheRestOfTheQueue)
{
	std::vector<int> Order;
	ENQUEUE_RENDER_COMMAND(Outer)
	(
		[&Order]()
		{
			Order.push_back(1);
			// Already on the rendering thread, so it runs in place: 2 lands between 1 and 3, and 4
			// follows when Outer is done.
			ENQUEUE_RENDER_COMMAND(Inner)([&Order]() { Order.push_back(2); });
			Order.push_back(3);
		});
	ENQUEUE_RENDER_COMMAND(Later)([&Order]() { Order.push_back(4); });
	FlushRenderingCommands();

	EXPECT_EQ(Order, (std::vector<int>{1, 2, 3, 4}));
}

TEST_P(FRenderingThreadTest, AFenceCompletesOnlyAfterTheCommandsBeforeIt)
{
	std::atomic<bool> bRelease{false};
	std::atomic<bool> bRan{false};
	// Threaded mode only: inline, the loop would spin forever, as the line that sets bRelease
	// could not be reached.
	if (GetParam())
	{
		ENQUEUE_RENDER_COMMAND(Block)
		(
			[&]()
			{
				while (!bRelease.load())
				{
					std::this_thread::yield();
				}
			});
	}
	ENQUEUE_RENDER_COMMAND(Mark)([&]() { bRan = true; });
	FRenderCommandFence Fence;
	Fence.BeginFence();
	// Block holds up the queue, so a threaded fence cannot have passed yet; inline it has passed
	// at once.
	EXPECT_EQ(Fence.IsFenceComplete(), !GetParam());

	// Has to come before Wait, which would otherwise never return.
	bRelease = true;
	Fence.Wait();
	EXPECT_TRUE(Fence.IsFenceComplete());
	EXPECT_TRUE(bRan.load());
}

TEST_P(FRenderingThreadTest, StoppingTheThreadRunsEveryQueuedCommand)
{
	int Count = 0;
	for (int Index = 0; Index < 100; ++Index)
	{
		ENQUEUE_RENDER_COMMAND(Count)([&Count]() { ++Count; });
	}
	// No flush comes first: stopping must itself run what is still queued.
	StopRenderingThread();

	EXPECT_EQ(Count, 100);
	EXPECT_FALSE(GIsThreadedRendering);
	EXPECT_TRUE(IsInRenderingThread());
}

TEST_P(FRenderingThreadTest, CapturesMoveIntoTheCommandAndAreDestroyedAfterItRuns)
{
	auto Shared = std::make_shared<int>(7);
	std::weak_ptr<int> Watch = Shared;
	int Seen = 0;
	ENQUEUE_RENDER_COMMAND(Capture)([Owned = std::move(Shared), &Seen]() { Seen = *Owned; });
	FlushRenderingCommands();

	EXPECT_EQ(Seen, 7);
	// After the move the command held the only strong reference, so expiry shows that its captures
	// were destroyed.
	EXPECT_TRUE(Watch.expired());
}

INSTANTIATE_TEST_SUITE_P(BothModes, FRenderingThreadTest, ::testing::Bool(), RenderModeName);
