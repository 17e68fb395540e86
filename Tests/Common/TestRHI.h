#pragma once

// The RHI of a test, installed in a fixture's SetUp and taken down in its TearDown. Whatever RHI an
// earlier test left (the first render resource made without one installs the null RHI) goes first.

#include "RHI/NullRHI.h"
#include "RenderingThread.h"

#include <gtest/gtest.h>

#include <string>

struct FTestRHI
{
	// The null RHI, which keeps what is uploaded in memory for the test to read. With bThreaded the
	// render commands go through a rendering thread; without, they run inline on the test's thread.
	static void StartNull(bool bThreaded = false) { Start(new FNullDynamicRHI(), bThreaded); }

	// A null RHI of the test's own (one that counts what it is asked, say); the RHI takes it over.
	static void Start(FNullDynamicRHI* RHI, bool bThreaded)
	{
		Stop();
		RHIInit(RHI);
		if (bThreaded)
		{
			StartRenderingThread();
		}
	}

	// Waits for the rendering thread, stops it and shuts the RHI down.
	static void Stop()
	{
		FlushRenderingCommands();
		StopRenderingThread();
		RHIExit();
	}

	static FNullDynamicRHI& NullRHI() { return *static_cast<FNullDynamicRHI*>(GDynamicRHI); }
};

// The names of the two runs of a test whose parameter says whether a rendering thread runs.
inline std::string RenderModeName(const ::testing::TestParamInfo<bool>& Info)
{
	return Info.param ? "Threaded" : "Inline";
}
