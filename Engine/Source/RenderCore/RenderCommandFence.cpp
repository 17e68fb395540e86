/*
 * Numbers each fence request and has the rendering thread publish that number when its command
 * runs; waiting blocks until the published number reaches the last one issued.
 */
#include "RenderCommandFence.h"
#include "HAL/PlatformTime.h"
#include "RenderingThread.h"
#include "RenderingThreadTimes.h"

void FRenderCommandFence::BeginFence()
{
	const uint64 Id = ++Issued;
	ENQUEUE_RENDER_COMMAND(FenceCommand)
	(
		[this, Id]()
		{
			Completed.store(Id);
			Completed.notify_all();
		});
}

bool FRenderCommandFence::IsFenceComplete() const
{
	return Completed.load() >= Issued.load();
}

void FRenderCommandFence::Wait() const
{
	const uint64 Target = Issued.load();
	if (Completed.load() >= Target)
	{
		return;
	}
	const double WaitStart = FPlatformTime::Seconds();
	for (uint64 Seen = Completed.load(); Seen < Target; Seen = Completed.load())
	{
		// With Target 3 and Completed 1, storing 2 wakes this wait, but the loop then waits again
		// for 3.
		Completed.wait(Seen);
	}
	if (IsInGameThread())
	{
		FRenderingThreadTimes::AddGameThreadWait(FPlatformTime::Seconds() - WaitStart);
	}
}
