#pragma once

// A headless world (FWorldFixture) drawn by the null RHI, so that tests can read what proxies uploaded.

#include "TestRHI.h"
#include "WorldFixture.h"

class FNullRHIWorldFixture : public FWorldFixture
{
protected:
	void SetUp() override
	{
		FTestRHI::StartNull();
		FWorldFixture::SetUp();
	}

	void TearDown() override
	{
		FWorldFixture::TearDown();
		FTestRHI::Stop();
	}

	static FNullDynamicRHI& NullRHI() { return FTestRHI::NullRHI(); }
};
