/*
 * Turns the game thread's calls for a frame into commands that the rendering thread runs in order:
 * reset, draw each scene view, then canvas, optional screenshot and present. Callers go through
 * BeginFrame, any number of RenderWorld or RenderScene calls, then EndFrame. Commands capture
 * per-frame game-thread data by value, because the game thread may already be on the next frame
 * when they run. Collector, FrameStats and bFrameCleared are touched only inside commands, while
 * finished statistics and screenshot results go back under ResultMutex.
 */
#include "RendererModule.h"
#include "CanvasRenderer.h"
#include "Engine/World.h"
#include "Engine/WorldDelegates.h"
#include "HAL/PlatformTime.h"
#include "ImageUtils.h"
#include "RHI/RHICommandList.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/RenderingLog.h"
#include "RendererPrograms.h"
#include "RenderingThread.h"
#include "RenderingThreadTimes.h"
#include "Scene.h"

namespace
{
// Hooks the renderer into the engine when the module loads.
struct FRendererModuleRegistration
{
	FRendererModuleRegistration()
	{
		SetRendererModule(&FRendererModule::Get());
		FCanvas::SetTextMeasure(&FCanvasRenderer::MeasureText);
		FWorldDelegates::OnPostWorldInitialization().Add(
			[](UWorld* World)
			{
				// A world that already has a scene keeps it.
				if (World && !World->Scene)
				{
					World->Scene = new FScene(World, GMaxRHIFeatureLevel);
				}
			});
		FWorldDelegates::OnWorldCleanup().Add(
			[](UWorld* World)
			{
				if (World && World->Scene)
				{
					World->Scene->Release();
					// Nulling the pointer makes a second cleanup do nothing and lets a later
					// initialization create a new scene.
					World->Scene = nullptr;
				}
			});
	}
};
FRendererModuleRegistration GRendererModuleRegistration;
} // namespace

FRendererModule& FRendererModule::Get()
{
	// Built on the first call, so the registration object above can use it during static
	// initialization.
	static FRendererModule Module;
	return Module;
}

void FRendererModule::BeginFrame()
{
	check(IsInGameThread());
	// The fence begun when frame N-2 ended: waiting on it leaves at most one frame in flight.
	FrameFences[FrameNumber % 2].Wait();
	if (!GDynamicRHI)
	{
		return;
	}
	ENQUEUE_RENDER_COMMAND(BeginFrameCommand)
	(
		[this]()
		{
			if (!Collector)
			{
				Collector = new FMeshElementCollector();
			}
			// Reset inside the command, so it runs after the previous frame's EndFrame command has
			// published its totals.
			FrameStats = FSceneRenderStats();
			bFrameCleared = false;
			GDynamicRHI->RHIBeginFrame();
		});
}

// Clears at most once per frame. The first view's fog colour wins, and later views draw over what
// is there; EndFrame passes null, which gives black when no view was drawn.
void FRendererModule::ClearFrameIfNeeded_RenderThread(const FScene* Scene)
{
	if (bFrameCleared)
	{
		return;
	}
	bFrameCleared = true;
	FRHIRenderPassInfo Pass;
	const FLinearColor Background = Scene ? Scene->GetLighting_RenderThread().FogColor : FLinearColor(0.f, 0.f, 0.f, 1.f);
	// The clear colour goes to the target as it is; the shaders write sRGB, so encode it the same way.
	const FColor Encoded = Background.ToFColor(true);
	Pass.ClearColor[0] = float(Encoded.R) / 255.f;
	Pass.ClearColor[1] = float(Encoded.G) / 255.f;
	Pass.ClearColor[2] = float(Encoded.B) / 255.f;
	Pass.ClearColor[3] = 1.f;
	FRHICommandListExecutor::GetImmediateCommandList().BeginRenderPass(Pass);
}

void FRendererModule::RenderWorld(UWorld* World, const FSceneViewInitOptions& View)
{
	if (World && World->Scene)
	{
		RenderScene(World->Scene, View, World->GetTimeSeconds());
	}
}

void FRendererModule::RenderScene(FSceneInterface* SceneInterface, const FSceneViewInitOptions& View, float WorldTime)
{
	check(IsInGameThread());
	if (!GDynamicRHI || !SceneInterface)
	{
		return;
	}
	// Unchecked cast: the scene passed in must be an FScene.
	FScene* Scene = static_cast<FScene*>(SceneInterface);
	const uint32 Frame = FrameNumber;
	ENQUEUE_RENDER_COMMAND(RenderWorldCommand)
	(
		[this, Scene, View, WorldTime, Frame](FRHICommandListImmediate& RHICmdList)
		{
			ClearFrameIfNeeded_RenderThread(Scene);
			// Covers a scene drawn without BeginFrame, or after ReleaseRHIResources deleted the
			// collector.
			if (!Collector)
			{
				Collector = new FMeshElementCollector();
			}
			TArray<FSceneViewInitOptions> Views;
			Views.Add(View);
			FSceneRenderer Renderer(*Scene, Views, WorldTime, Frame);
			Renderer.Render(RHICmdList, *Collector);
			const FSceneRenderStats& Stats = Renderer.GetStats();
			// Sums over the frame's views: two views with 100 and 40 draw calls report 140.
			FrameStats.NumPrimitives += Stats.NumPrimitives;
			FrameStats.NumVisiblePrimitives += Stats.NumVisiblePrimitives;
			FrameStats.NumMeshBatches += Stats.NumMeshBatches;
			FrameStats.NumDrawCalls += Stats.NumDrawCalls;
			FrameStats.NumTriangles += Stats.NumTriangles;
			// The batches reference this scene's proxies; the next view gathers its own.
			Collector->Reset();
		});
}

void FRendererModule::EndFrame()
{
	check(IsInGameThread());
	if (GDynamicRHI)
	{
		// A copy, because Canvas.Clear below may run before the command reads the items.
		TArray<FCanvasItem> Items = Canvas.GetItems();
		const FIntPoint Size = ViewportSize;
		FString ScreenshotPath = MoveTemp(PendingScreenshotPath);
		// Emptied so that one request yields one screenshot.
		PendingScreenshotPath = FString();
		ENQUEUE_RENDER_COMMAND(EndFrameCommand)
		(
			[this, Items = MoveTemp(Items), Size, ScreenshotPath](FRHICommandListImmediate& RHICmdList)
			{
				ClearFrameIfNeeded_RenderThread(nullptr);
				FCanvasRenderer::Draw(RHICmdList, Items, Size);
				if (!ScreenshotPath.IsEmpty())
				{
					TArray<FColor> Pixels;
					FIntPoint PixelSize;
					FString Error;
					bool bWritten = false;
					// Read after the canvas is drawn, so it is in the picture, and before
					// presenting, after which the back buffer's contents are no longer dependable.
					if (!GDynamicRHI->RHIReadViewportPixels(Pixels, PixelSize))
					{
						Error = FString::Printf(
							TEXT("%s: the %s RHI keeps no pixels (no screenshot with -nullrhi)"), *ScreenshotPath, GDynamicRHI->GetName());
					}
					else
					{
						bWritten = FImageUtils::WritePNG(ScreenshotPath, Pixels, PixelSize, Error);
					}
					{
						// Both fields change under one lock, so GetScreenshotResult never pairs a
						// new flag with an old error.
						std::lock_guard<std::mutex> Lock(ResultMutex);
						bScreenshotWritten = bWritten;
						ScreenshotError = Error;
					}
					if (bWritten)
					{
						++NumScreenshotsWritten;
						UE_LOG(LogRendering, Display, TEXT("screenshot written to %s (%dx%d)"), *ScreenshotPath, PixelSize.X, PixelSize.Y);
					}
					else
					{
						UE_LOG(LogRendering, Error, TEXT("screenshot failed: %s"), *Error);
					}
				}
				// Presenting and the fence of the frame before are where the driver holds the thread.
				const double EndFrameStart = FPlatformTime::Seconds();
				GDynamicRHI->RHIEndFrame(true);
				FRenderingThreadTimes::AddGPUWait(FPlatformTime::Seconds() - EndFrameStart);
				{
					std::lock_guard<std::mutex> Lock(ResultMutex);
					LastFrameStats = FrameStats;
				}
			});
	}
	// Queued behind this frame's commands, so it completes after them. Frame 4 uses slot 0, which
	// frame 6 waits on in BeginFrame while frame 5 may still be running.
	FrameFences[FrameNumber % 2].BeginFence();
	++FrameNumber;
	Canvas.Clear();
	Canvas.SetViewSize(ViewportSize);
}

void FRendererModule::SetViewportSize(FIntPoint NewSize)
{
	// Keeps each side at least 1, so a 0x720 surface becomes 1x720.
	NewSize = FIntPoint(FMath::Max(NewSize.X, 1), FMath::Max(NewSize.Y, 1));
	if (NewSize == ViewportSize)
	{
		return;
	}
	ViewportSize = NewSize;
	Canvas.SetViewSize(NewSize);
	if (GDynamicRHI)
	{
		ENQUEUE_RENDER_COMMAND(ResizeViewportCommand)
		([NewSize]() { GDynamicRHI->RHIResizeViewport(uint32(NewSize.X), uint32(NewSize.Y)); });
	}
}

void FRendererModule::RequestScreenshot(const FString& Path)
{
	// A second request before EndFrame replaces the first path.
	PendingScreenshotPath = Path;
	std::lock_guard<std::mutex> Lock(ResultMutex);
	bScreenshotWritten = false;
	ScreenshotError = FString();
}

bool FRendererModule::GetScreenshotResult(FString& OutError) const
{
	std::lock_guard<std::mutex> Lock(ResultMutex);
	OutError = ScreenshotError;
	return bScreenshotWritten;
}

FSceneRenderStats FRendererModule::GetLastFrameStats() const
{
	std::lock_guard<std::mutex> Lock(ResultMutex);
	return LastFrameStats;
}

void FRendererModule::ReleaseRHIResources()
{
	ENQUEUE_RENDER_COMMAND(ReleaseRendererResources)
	(
		[this]()
		{
			delete Collector;
			Collector = nullptr;
			FRendererPrograms::Release();
		});
	// Blocks until the deletion has run, so the caller can shut down the RHI afterwards.
	FlushRenderingCommands();
}
