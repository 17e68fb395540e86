#pragma once

#include "RHI/NullRHI.h"
#include "RenderingThread.h"

#include <gtest/gtest.h>

// A null RHI for the test's life; with the parameter true the commands go through a real rendering
// thread, with false they run inline on the test's thread.
class FRenderCoreTest : public ::testing::TestWithParam<bool>
{
protected:
	void SetUp() override
	{
		RHIInit(new FNullDynamicRHI());
		if (GetParam())
		{
			StartRenderingThread();
		}
	}

	void TearDown() override
	{
		StopRenderingThread();
		RHIExit();
	}

	static FNullDynamicRHI& NullRHI() { return *static_cast<FNullDynamicRHI*>(GDynamicRHI); }
};

inline std::string RenderModeName(const ::testing::TestParamInfo<bool>& Info)
{
	return Info.param ? "Threaded" : "Inline";
}
