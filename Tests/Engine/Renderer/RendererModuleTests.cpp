#include "RendererModule.h"
#include "RenderingThreadTimes.h"
#include "Scene.h"
#include "TestRHI.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// A null RHI whose end of frame holds the thread as a driver presenting a frame does.
class FSlowPresentNullRHI final : public FNullDynamicRHI
{
public:
	void RHIEndFrame(bool bPresent) override
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(15));
		FNullDynamicRHI::RHIEndFrame(bPresent);
	}
};

// The slow RHI and, with the parameter true, a rendering thread; an empty scene of no world.
class FRendererModuleTest : public ::testing::TestWithParam<bool>
{
protected:
	void SetUp() override
	{
		FHeadlessEngine::StartupObjectSystem();
		FTestRHI::Start(new FSlowPresentNullRHI(), GetParam());
		Scene = new FScene(nullptr, GMaxRHIFeatureLevel);
	}

	void TearDown() override
	{
		Scene->Release();
		FTestRHI::Stop();
	}

	FScene* Scene = nullptr;
};
} // namespace

TEST_P(FRendererModuleTest, TheEndOfAFrameCountsAsGPUWaitOnTheRenderingThread)
{
	FRendererModule& Renderer = FRendererModule::Get();
	FlushRenderingCommands();
	FRenderingThreadTimes::Reset();
	for (int Frame = 0; Frame < 2; ++Frame)
	{
		Renderer.BeginFrame();
		FSceneViewInitOptions View;
		View.ViewRectSize = FIntPoint(320, 200);
		Renderer.RenderScene(Scene, View);
		Renderer.EndFrame();
	}
	FlushRenderingCommands();
	const FRenderingThreadTimes Times = FRenderingThreadTimes::Get();

	EXPECT_GE(Times.GPUWaitSeconds, 0.03);
	EXPECT_GE(Times.RenderThreadSeconds, Times.GPUWaitSeconds);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FRendererModuleTest, ::testing::Bool(), RenderModeName);
