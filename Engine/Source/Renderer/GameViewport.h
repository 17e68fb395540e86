#pragma once

#include "CoreMinimal.h"
#include "Math/IntPoint.h"
#include "Rendering/SceneView.h"
#include "Window/GameWindow.h"
#include "Window/InputFeedViewportHandler.h"

class IViewportInputHandler;
class UEngine;
class UWorld;

enum class EViewportMode : uint8
{
	Windowed, // SDL window, OpenGL
	Headless, // OpenGL through EGL into an offscreen target
	NullRHI,  // nothing is drawn
};

// How the game shows its frames (the game's command line fills these).
struct FGameViewportOptions
{
	bool bNullRHI = false;                       // nothing is drawn
	bool bHeadless = false;                      // no window (also chosen when there is no display)
	bool bSingleThreaded = false;                // render commands run inline on the game thread
	FIntPoint Resolution = FIntPoint(1280, 720); // of the window or the headless target
	FString ScreenshotPath;                      // a PNG of the last frame, when set
	int32 NumFrames = 0;                         // frames to run, 0 for no limit; the screenshot is of the last one
	FString Title = TEXT("BrennGame");
};

// The game's viewport: picks the window, headless or null RHI, starts the rendering thread, and draws
// a world each frame from its first player's camera. Game thread only.
class FGameViewport
{
public:
	FGameViewport() = default;
	FGameViewport(const FGameViewport&) = delete;
	FGameViewport& operator=(const FGameViewport&) = delete;
	~FGameViewport();

	// Opens the window (or the headless target) and the RHI. Without a display the viewport goes
	// headless by itself and says so; without EGL it falls back to the null RHI. False, with the reason,
	// when nothing at all can run or when the resolution is larger than the OpenGL driver can draw.
	// NOTE: call it before the engine loads a map: the first render resource made without an RHI
	// installs the null RHI, and an RHI cannot be replaced while resources live on it.
	bool Initialize(const FGameViewportOptions& InOptions, FString& OutError);
	// Waits for the rendering thread, writes out a pending screenshot, stops the thread and frees the RHI
	// and the window. Worlds must be gone before.
	void Shutdown();

	// Window events to Handler (may be none); false once the player closed the window or pressed
	// Escape. Headless and null viewports never ask to quit.
	bool PumpEvents(IViewportInputHandler* Handler);
	// One frame: the world seen from its first player controller's camera (or from FallbackView when
	// it has none), then the canvas the HUDs drew into this frame. Takes the screenshot on the last frame.
	void DrawWorld(UWorld* World);
	// Installs the viewport in the engine's frame: ProcessInputHook pumps the window's events to Handler
	// (none: to the engine's input feed, FInputFeed), RenderFrameHook draws the world and the frame's
	// canvas. The HUD hook is left to the caller: HUDs draw into GetRendererModule()->GetCanvas()
	// before RenderFrameHook runs.
	void AttachToEngine(UEngine* Engine, IViewportInputHandler* Handler = nullptr);
	// The player closed the window or pressed Escape.
	bool IsQuitRequested() const { return bQuitRequested; }
	// True once the frame count asked for by -frames was drawn.
	bool HasDrawnAllFrames() const { return Options.NumFrames > 0 && NumFramesDrawn >= uint32(Options.NumFrames); }

	// The view of a world's first player (camera manager location, rotation, field of view).
	static bool GetPlayerView(UWorld* World, FIntPoint ViewSize, FSceneViewInitOptions& OutView);

	EViewportMode GetMode() const { return Mode; }
	const FGameViewportOptions& GetOptions() const { return Options; }
	FGameWindow* GetWindow() { return Window.IsOpen() ? &Window : nullptr; }
	FIntPoint GetSize() const { return Size; }
	uint32 GetNumFramesDrawn() const { return NumFramesDrawn; }
	// Seen when the world has no player: a view over the origin.
	FSceneViewInitOptions FallbackView;

private:
	// False with OutReason when there is no offscreen OpenGL, or with OutRefusal when there is but it
	// cannot draw the size asked for.
	bool InitializeHeadless(FString& OutReason, FString& OutRefusal);
	void UpdateTitle();

	FGameViewportOptions Options;
	EViewportMode Mode = EViewportMode::NullRHI;
	FGameWindow Window;
	FIntPoint Size = FIntPoint(1280, 720);
	bool bInitialized = false;
	bool bQuitRequested = false;
	FInputFeedViewportHandler InputFeedHandler;
	uint32 NumFramesDrawn = 0;
	double TitleTimerStart = 0.0;
	uint32 TitleFrames = 0;
};
