#pragma once

#include "RenderCoreModule.h"

// Where the frames' time goes, summed since the last Reset (the engine loop resets it when the frames
// start): the rendering thread's work, the part of that work spent waiting for the GPU, and the time the
// game thread was blocked on the rendering thread. Any thread may add or read.
// NOTE: in single-threaded mode the render commands run inline on the game thread, so their time is
// game-thread time as well; the game thread then never waits.
struct RENDERCORE_API FRenderingThreadTimes
{
	double RenderThreadSeconds = 0.0;   // running render commands, GPU waits included
	double GPUWaitSeconds = 0.0;        // blocked in the driver: present, the fence of the frame before, idle waits
	double GameThreadWaitSeconds = 0.0; // the game thread blocked on a fence or a flush

	static FRenderingThreadTimes Get();
	static void Reset();

	// Counted by the rendering thread's queue and by inline commands.
	static void AddRenderThreadWork(double Seconds);
	// Counted by whoever waits for the GPU inside a render command.
	static void AddGPUWait(double Seconds);
	// Counted by fences when the game thread has to wait for one.
	static void AddGameThreadWait(double Seconds);
};
