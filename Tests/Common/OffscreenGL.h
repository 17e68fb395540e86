#pragma once

// OpenGL on an offscreen EGL surface as the RHI of a test (or benchmark) that reads back pixels.

#include "OpenGL/EGLOffscreenContext.h"
#include "OpenGL/OpenGLDynamicRHI.h"
#include "Rendering/SceneView.h"
#include "RendererModule.h"
#include "RenderingThread.h"
#include "TestObjectSystem.h"

#include <gtest/gtest.h>

#include <memory>

struct FOffscreenGL
{
	// Installs it, with the renderer's viewport at Size, after shutting down any RHI left running. None,
	// with the reason, where EGL cannot run here: the caller skips. Callers check IsValid() themselves.
	static FOpenGLDynamicRHI* Start(FIntPoint Size, FString& OutReason)
	{
		std::unique_ptr<FEGLOffscreenContext> Context = FEGLOffscreenContext::Create(Size, OutReason);
		if (!Context)
		{
			return nullptr;
		}
		FlushRenderingCommands();
		StopRenderingThread();
		RHIExit();
		FOpenGLDynamicRHI* RHI = new FOpenGLDynamicRHI(std::move(Context));
		RHIInit(RHI);
		FRendererModule::Get().SetViewportSize(Size);
		return RHI;
	}

	// Waits for the frames in flight, releases what the renderer made for this RHI, stops the rendering
	// thread and shuts the RHI down.
	static void Stop()
	{
		FlushRenderingCommands();
		FRendererModule::Get().ReleaseRHIResources();
		StopRenderingThread();
		RHIExit();
	}

	// The pixel (from the top left) where a world point lands in the view.
	static FIntPoint ProjectToPixel(const FSceneView& View, const FVector& World)
	{
		const FVector4 Clip = View.ViewProjectionMatrix.TransformFVector4(FVector4(World, 1.f));
		return FIntPoint(
			int32((Clip.X / Clip.W * 0.5f + 0.5f) * View.ViewRectSize.X), int32((0.5f - Clip.Y / Clip.W * 0.5f) * View.ViewRectSize.Y));
	}
};

// A fixture (over ::testing::Test or a world fixture) whose RHI is OpenGL drawing into a Width x Height
// offscreen target: installed before the base's SetUp, taken down after its TearDown. Skipped where
// EGL cannot run.
template <class TBase>
class TOffscreenGLFixture : public TBase
{
protected:
	static constexpr int32 Width = 320;
	static constexpr int32 Height = 200;

	void SetUp() override
	{
		StartObjectSystem();
		FString Error;
		const FOpenGLDynamicRHI* RHI = FOffscreenGL::Start(FIntPoint(Width, Height), Error);
		if (!RHI)
		{
			GTEST_SKIP() << "no EGL offscreen OpenGL here: " << *Error;
		}
		bStarted = true;
		ASSERT_TRUE(RHI->IsValid());
		TBase::SetUp();
	}

	void TearDown() override
	{
		if (bStarted)
		{
			TBase::TearDown();
			FOffscreenGL::Stop();
		}
	}

private:
	bool bStarted = false;
};
