#include "RenderingThread.h"
#include "HAL/PlatformTime.h"
#include "RHI/DynamicRHI.h"
#include "RHI/RHICommandList.h"
#include "RenderCommandFence.h"
#include "RenderingThreadTimes.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

bool GIsThreadedRendering = false;

namespace
{
// The library is loaded by the main thread, which is the game thread.
const std::thread::id GGameThreadId = std::this_thread::get_id();
std::atomic<std::thread::id> GRenderThreadId{std::thread::id()};

// The ordered queue between the game thread and the rendering thread.
class FRenderCommandQueue
{
public:
	void Push(FRenderCommand* Command)
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Commands.push_back(Command);
		}
		Wakeup.notify_one();
	}

	void RequestStop()
	{
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bStopRequested = true;
		}
		Wakeup.notify_one();
	}

	void Run()
	{
		GRenderThreadId = std::this_thread::get_id();
		if (GDynamicRHI)
		{
			GDynamicRHI->RHIAcquireThreadOwnership();
		}
		FRHICommandListImmediate& RHICmdList = FRHICommandListExecutor::GetImmediateCommandList();
		std::deque<FRenderCommand*> Batch;
		for (;;)
		{
			bool bStop = false;
			{
				std::unique_lock<std::mutex> Lock(Mutex);
				Wakeup.wait(Lock, [this] { return !Commands.empty() || bStopRequested; });
				Batch.swap(Commands);
				// Stop only once the queue is drained, so no enqueued command is lost.
				bStop = bStopRequested && Batch.empty();
			}
			// Each command's time is counted before the next runs: a fence command lets the game thread
			// read the times, and what ran before the fence must be in them.
			double CommandStart = FPlatformTime::Seconds();
			for (FRenderCommand* Command : Batch)
			{
				Command->Execute(RHICmdList);
				delete Command;
				const double CommandEnd = FPlatformTime::Seconds();
				FRenderingThreadTimes::AddRenderThreadWork(CommandEnd - CommandStart);
				CommandStart = CommandEnd;
			}
			Batch.clear();
			if (bStop)
			{
				break;
			}
		}
		if (GDynamicRHI)
		{
			GDynamicRHI->RHIReleaseThreadOwnership();
		}
		GRenderThreadId = std::thread::id();
		bStopRequested = false;
	}

private:
	std::mutex Mutex;
	std::condition_variable Wakeup;
	std::deque<FRenderCommand*> Commands;
	bool bStopRequested = false;
};

FRenderCommandQueue GRenderCommandQueue;
std::thread GRenderingThread;
// Inline commands on this thread that are running: only the outermost one is timed.
thread_local int32 GInlineCommandDepth = 0;
} // namespace

bool IsInRenderingThread()
{
	return !GIsThreadedRendering || std::this_thread::get_id() == GRenderThreadId.load();
}

bool IsInActualRenderingThread()
{
	return GIsThreadedRendering && std::this_thread::get_id() == GRenderThreadId.load();
}

bool IsInGameThread()
{
	return std::this_thread::get_id() == GGameThreadId;
}

void EnqueueRenderCommand(FRenderCommand* Command)
{
	if (IsInRenderingThread())
	{
		// The rendering thread times its own batches; inline commands of the single-threaded mode count here.
		const bool bTimed = !GIsThreadedRendering && GInlineCommandDepth == 0;
		const double CommandStart = bTimed ? FPlatformTime::Seconds() : 0.0;
		++GInlineCommandDepth;
		Command->Execute(FRHICommandListExecutor::GetImmediateCommandList());
		delete Command;
		--GInlineCommandDepth;
		if (bTimed)
		{
			FRenderingThreadTimes::AddRenderThreadWork(FPlatformTime::Seconds() - CommandStart);
		}
		return;
	}
	GRenderCommandQueue.Push(Command);
}

void StartRenderingThread()
{
	check(IsInGameThread());
	if (GIsThreadedRendering)
	{
		return;
	}
	if (GDynamicRHI)
	{
		GDynamicRHI->RHIReleaseThreadOwnership();
	}
	GIsThreadedRendering = true;
	GRenderingThread = std::thread([] { GRenderCommandQueue.Run(); });
}

void StopRenderingThread()
{
	check(IsInGameThread());
	if (!GIsThreadedRendering)
	{
		return;
	}
	GRenderCommandQueue.RequestStop();
	GRenderingThread.join();
	GIsThreadedRendering = false;
	if (GDynamicRHI)
	{
		GDynamicRHI->RHIAcquireThreadOwnership();
	}
}

void FlushRenderingCommands()
{
	if (!GIsThreadedRendering || IsInActualRenderingThread())
	{
		return;
	}
	FRenderCommandFence Fence;
	Fence.BeginFence();
	Fence.Wait();
}
