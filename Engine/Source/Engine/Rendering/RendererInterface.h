#pragma once

#include "EngineModule.h"
#include "Math/IntPoint.h"

class UWorld;
class FCanvas;
struct FSceneViewInitOptions;

// The frame hooks of the renderer, for the engine loop. The renderer module installs its
// implementation when it loads; without it (tests of the world alone) GetRendererModule is none.
// Every call is made on the game thread, once per frame in this order:
//   BeginFrame, RenderWorld (once per view), the HUD draws into GetCanvas(), EndFrame.
class ENGINE_API IRendererModule
{
public:
	virtual ~IRendererModule() = default;

	// Waits until at most one earlier frame is still being drawn, then starts a frame; clears the canvas.
	virtual void BeginFrame() = 0;
	// Queues a view of the world's render scene (its camera, field of view and pixel rectangle).
	virtual void RenderWorld(UWorld* World, const FSceneViewInitOptions& View) = 0;
	// The canvas of the frame being built, sized to the viewport.
	virtual FCanvas& GetCanvas() = 0;
	// Queues the canvas and the presentation of the frame (and a requested screenshot).
	virtual void EndFrame() = 0;
	// Pixels of the surface frames are drawn into.
	virtual FIntPoint GetViewportSize() const = 0;
};

ENGINE_API IRendererModule* GetRendererModule();
ENGINE_API void SetRendererModule(IRendererModule* Module);
