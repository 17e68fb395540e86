#pragma once

#include "CoreMinimal.h"
#include "Rendering/Canvas.h"
#include "Rendering/RendererInterface.h"
#include "RenderCommandFence.h"
#include "SceneRenderer.h"

#include <atomic>
#include <mutex>

#ifndef RENDERER_API
#define RENDERER_API
#endif

class FScene;
class FSceneInterface;

// The renderer: makes a render scene for every world (through FWorldDelegates) and runs the frame
// the engine loop describes. Installed as the engine's IRendererModule when the module loads.
// A frame on the rendering thread: clear, each queued world view (scene, sky, translucency), the canvas,
// an optional screenshot, present. At most one frame is in flight behind the game thread.
class RENDERER_API FRendererModule : public IRendererModule
{
public:
	static FRendererModule& Get();

	void BeginFrame() override;
	void RenderWorld(UWorld* World, const FSceneViewInitOptions& View) override;
	FCanvas& GetCanvas() override { return Canvas; }
	void EndFrame() override;
	FIntPoint GetViewportSize() const override { return ViewportSize; }

	// RenderWorld for a scene that belongs to no world (tests, benchmarks, tools).
	void RenderScene(FSceneInterface* Scene, const FSceneViewInitOptions& View, float WorldTime = 0.f);

	// Game thread: the size of the surface (the window's drawable size); resizes the RHI's target.
	void SetViewportSize(FIntPoint NewSize);
	// Game thread: writes a PNG of the next frame that ends. The result is known once that frame ran
	// (FlushRenderingCommands, or a later BeginFrame).
	void RequestScreenshot(const FString& Path);
	// Game thread: the outcome of the last requested screenshot: true when written; false with the
	// reason, or with an empty reason while still pending.
	bool GetScreenshotResult(FString& OutError) const;
	uint32 GetNumScreenshotsWritten() const { return NumScreenshotsWritten.load(); }

	// Statistics of the last frame the rendering thread finished.
	FSceneRenderStats GetLastFrameStats() const;
	uint32 GetFrameNumber() const { return FrameNumber; }

	// Drops what the renderer made for the current RHI (before RHIExit).
	void ReleaseRHIResources();

private:
	FRendererModule() = default;
	void ClearFrameIfNeeded_RenderThread(const FScene* Scene);

	FCanvas Canvas;
	FIntPoint ViewportSize = FIntPoint(1280, 720);
	FRenderCommandFence FrameFences[2];
	uint32 FrameNumber = 0;
	FString PendingScreenshotPath;

	// Rendering thread.
	FMeshElementCollector* Collector = nullptr;
	bool bFrameCleared = false;
	FSceneRenderStats FrameStats;

	mutable std::mutex ResultMutex;
	FSceneRenderStats LastFrameStats;
	bool bScreenshotWritten = false;
	FString ScreenshotError;
	std::atomic<uint32> NumScreenshotsWritten{0};
};
