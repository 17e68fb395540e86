#pragma once

#include "TestRHI.h"

#include <gtest/gtest.h>

// A null RHI for the test's life; with the parameter true the commands go through a real rendering
// thread, with false they run inline on the test's thread.
class FRenderCoreTest : public ::testing::TestWithParam<bool>
{
protected:
	void SetUp() override { FTestRHI::StartNull(GetParam()); }
	void TearDown() override { FTestRHI::Stop(); }

	static FNullDynamicRHI& NullRHI() { return FTestRHI::NullRHI(); }
};
