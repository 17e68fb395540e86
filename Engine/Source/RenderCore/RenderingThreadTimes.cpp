/*
 * Accumulates three separate time totals in process-wide atomic counters, added to in seconds,
 * held in nanoseconds and read back as seconds. The relaxed operations order no other memory, so a
 * reader that needs certain work included must synchronise by other means, such as a fence.
 */
#include "RenderingThreadTimes.h"

#include <atomic>

namespace
{
// Nanoseconds: whole numbers add up without rounding, and 64 bits hold centuries.
std::atomic<int64> GRenderThreadNanoseconds{0};
std::atomic<int64> GGPUWaitNanoseconds{0};
std::atomic<int64> GGameThreadWaitNanoseconds{0};

void Add(std::atomic<int64>& Counter, double Seconds)
{
	if (Seconds > 0.0)
	{
		// The cast drops fractions of a nanosecond; 0.25 s adds 250000000.
		Counter.fetch_add(int64(Seconds * 1e9), std::memory_order_relaxed);
	}
}

double ToSeconds(const std::atomic<int64>& Counter)
{
	return double(Counter.load(std::memory_order_relaxed)) * 1e-9;
}
} // namespace

FRenderingThreadTimes FRenderingThreadTimes::Get()
{
	// The three loads are separate, so an add running meanwhile may show in one total and not
	// another.
	FRenderingThreadTimes Times;
	Times.RenderThreadSeconds = ToSeconds(GRenderThreadNanoseconds);
	Times.GPUWaitSeconds = ToSeconds(GGPUWaitNanoseconds);
	Times.GameThreadWaitSeconds = ToSeconds(GGameThreadWaitNanoseconds);
	return Times;
}

void FRenderingThreadTimes::Reset()
{
	GRenderThreadNanoseconds = 0;
	GGPUWaitNanoseconds = 0;
	GGameThreadWaitNanoseconds = 0;
}

void FRenderingThreadTimes::AddRenderThreadWork(double Seconds)
{
	Add(GRenderThreadNanoseconds, Seconds);
}

void FRenderingThreadTimes::AddGPUWait(double Seconds)
{
	Add(GGPUWaitNanoseconds, Seconds);
}

void FRenderingThreadTimes::AddGameThreadWait(double Seconds)
{
	Add(GGameThreadWaitNanoseconds, Seconds);
}
