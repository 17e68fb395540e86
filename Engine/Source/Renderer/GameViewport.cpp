/*
 * Picks a way to show frames, trying a window, then offscreen OpenGL, then the null RHI, and runs
 * the frame loop's input and drawing on the result. Initialize sets up the RHI before it starts
 * the rendering thread, and Shutdown takes things down in the opposite direction. AttachToEngine
 * hooks PumpEvents and DrawWorld into the engine's frame. Size links the two: a resize event
 * writes it and the next DrawWorld builds its view from it.
 */
#include "GameViewport.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Camera/CameraTypes.h"
#include "GameFramework/PlayerCameraManager.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Input/InputFeed.h"
#include "OpenGL/EGLOffscreenContext.h"
#include "OpenGL/OpenGLDynamicRHI.h"
#include "RHI/NullRHI.h"
#include "Rendering/RenderingLog.h"
#include "RendererModule.h"
#include "RenderingThread.h"
#include "Window/ViewportInputHandler.h"

#include <cstdlib>

namespace
{
// Passes window events on, keeping the viewport's size up to date.
class FViewportEventForwarder : public IViewportInputHandler
{
public:
	// Holds a reference to the viewport's size and a target it does not own, so it must not
	// outlive either. The target may be null.
	FViewportEventForwarder(IViewportInputHandler* InTarget, FIntPoint& InSize) : Target(InTarget), Size(InSize) {}

	void OnKey(FName Key, EViewportKeyAction Action) override
	{
		if (Target)
		{
			Target->OnKey(Key, Action);
		}
	}
	void OnMouseMove(FVector2D Position, FVector2D Delta) override
	{
		if (Target)
		{
			Target->OnMouseMove(Position, Delta);
		}
	}
	void OnMouseWheel(float Delta) override
	{
		if (Target)
		{
			Target->OnMouseWheel(Delta);
		}
	}
	void OnFocusChanged(bool bFocused) override
	{
		if (Target)
		{
			Target->OnFocusChanged(bFocused);
		}
	}
	void OnResize(FIntPoint NewSize) override
	{
		// The size is stored and passed to the renderer even without a target, and before the
		// target hears of it, so a handler that asks for the size gets the new one.
		Size = NewSize;
		FRendererModule::Get().SetViewportSize(NewSize);
		if (Target)
		{
			Target->OnResize(NewSize);
		}
	}

private:
	IViewportInputHandler* Target;
	FIntPoint& Size;
};

bool HasDisplay()
{
	const char* Variables[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
	for (const char* Variable : Variables)
	{
		const char* Value = std::getenv(Variable);
		// A variable that is set but empty counts as unset. SDL_VIDEODRIVER alone is enough for a
		// window to be tried.
		if (Value && *Value)
		{
			return true;
		}
	}
	return false;
}

} // namespace

FGameViewport::~FGameViewport()
{
	// Does nothing when Shutdown was already called or Initialize never succeeded.
	Shutdown();
}

// False, with the message, when the driver cannot make a target of the size asked for: checked before
// any target or read-back buffer of that size is allocated.
static bool CheckDriverCanDraw(const FOpenGLDynamicRHI& RHI, FIntPoint Size, FString& OutError)
{
	const FIntPoint Max = RHI.GetMaxViewportSize();
	// Both sides must fit, and a size equal to the limit passes: with a limit of 16384x16384,
	// 20000x100 is refused.
	if (Size.X <= Max.X && Size.Y <= Max.Y)
	{
		return true;
	}
	OutError = FString::Printf(TEXT("-res %dx%d: larger than the OpenGL driver can draw (at most %dx%d, its largest viewport and "
									"renderbuffer)"),
		Size.X, Size.Y, Max.X, Max.Y);
	return false;
}

// The two strings steer the caller: with only OutReason set it goes on to the null RHI, while a
// non-empty OutRefusal makes Initialize fail.
bool FGameViewport::InitializeHeadless(FString& OutReason, FString& OutRefusal)
{
	std::unique_ptr<FEGLOffscreenContext> Context = FEGLOffscreenContext::Create(Options.Resolution, OutReason);
	if (!Context)
	{
		return false;
	}
	FOpenGLDynamicRHI* RHI = new FOpenGLDynamicRHI(std::move(Context));
	RHIInit(RHI);
	if (!RHI->IsValid())
	{
		OutReason = TEXT("the offscreen OpenGL context does not offer OpenGL 3.3");
		RHIExit();
		return false;
	}
	if (!CheckDriverCanDraw(*RHI, Options.Resolution, OutRefusal))
	{
		RHIExit();
		return false;
	}
	Mode = EViewportMode::Headless;
	Size = Options.Resolution;
	UE_LOG(LogRendering, Display, TEXT("rendering headless: %s, %dx%d"), *RHI->GetRendererDescription(), Size.X, Size.Y);
	return true;
}

bool FGameViewport::Initialize(const FGameViewportOptions& InOptions, FString& OutError)
{
	check(IsInGameThread());
	// A repeated call succeeds without looking at the new options.
	if (bInitialized)
	{
		return true;
	}
	if (GDynamicRHI)
	{
		OutError = FString::Printf(TEXT("an RHI (%s) is already running"), GDynamicRHI->GetName());
		return false;
	}
	// Stored before any set-up, since InitializeHeadless reads Options and takes no copy of its
	// own.
	Options = InOptions;
	FString Reason;
	bool bHaveRHI = false;
	if (!Options.bNullRHI && !Options.bHeadless)
	{
		if (!HasDisplay())
		{
			UE_LOG(LogRendering, Display, TEXT("no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless"));
		}
		else if (!Window.Create(Options.Title, Options.Resolution, Reason))
		{
			UE_LOG(LogRendering, Display, TEXT("no window (%s): running headless"), *Reason);
		}
		else
		{
			FOpenGLDynamicRHI* RHI = new FOpenGLDynamicRHI(Window.TakeContext());
			RHIInit(RHI);
			// Validity is tested first because the driver's limits are read only once the context
			// has proved usable. An invalid one takes the headless path below instead of being
			// refused for its size.
			if (RHI->IsValid() && !CheckDriverCanDraw(*RHI, Options.Resolution, OutError))
			{
				// The RHI goes before the window, as it holds the GL context taken from that
				// window.
				RHIExit();
				Window.Destroy();
				return false;
			}
			if (RHI->IsValid())
			{
				bHaveRHI = true;
				Mode = EViewportMode::Windowed;
				// The drawable size in pixels can differ from the resolution asked for, for
				// example on a high-DPI display.
				Size = Window.GetDrawableSize();
				UE_LOG(LogRendering, Display, TEXT("window %dx%d: %s"), Size.X, Size.Y, *RHI->GetRendererDescription());
			}
			else
			{
				RHIExit();
				Window.Destroy();
				UE_LOG(LogRendering, Display, TEXT("the window's OpenGL context is unusable: running headless"));
			}
		}
	}
	// Reached with bHeadless, without a display, or after the window or its context failed.
	if (!bHaveRHI && !Options.bNullRHI)
	{
		FString Refusal;
		bHaveRHI = InitializeHeadless(Reason, Refusal);
		if (!Refusal.IsEmpty())
		{
			OutError = Refusal; // asked for more than the driver can do: no fallback hides that
			return false;
		}
		if (!bHaveRHI)
		{
			UE_LOG(LogRendering, Display, TEXT("no offscreen OpenGL (%s): nothing will be drawn (null RHI)"), *Reason);
		}
	}
	if (!bHaveRHI)
	{
		RHIInit(new FNullDynamicRHI());
		Mode = EViewportMode::NullRHI;
		Size = Options.Resolution;
		GDynamicRHI->RHIResizeViewport(uint32(Size.X), uint32(Size.Y));
		if (!Options.ScreenshotPath.IsEmpty())
		{
			UE_LOG(LogRendering, Warning, TEXT("-screenshot %s: the null RHI draws nothing, so no screenshot will be written"),
				*Options.ScreenshotPath);
		}
	}
	FRendererModule::Get().SetViewportSize(Size);
	FInputFeed::Get().SetViewportSize(Size.X, Size.Y);
	if (!Options.bSingleThreaded)
	{
		// Started last, so the choice of RHI and its fallbacks run on the game thread alone.
		StartRenderingThread();
	}
	bInitialized = true;
	// Starts the first frame-rate interval here, leaving the set-up time out of it.
	TitleTimerStart = FPlatformTime::Seconds();
	return true;
}

void FGameViewport::Shutdown()
{
	if (!bInitialized)
	{
		return;
	}
	// Queued frames must have run before the screenshot result below is read.
	FlushRenderingCommands();
	FString ScreenshotError;
	if (!Options.ScreenshotPath.IsEmpty() && Mode != EViewportMode::NullRHI &&
		!FRendererModule::Get().GetScreenshotResult(ScreenshotError) && ScreenshotError.IsEmpty())
	{
		UE_LOG(LogRendering, Warning, TEXT("-screenshot %s: the run ended before frame %d was drawn"), *Options.ScreenshotPath,
			Options.NumFrames);
	}
	// Order matters: the renderer lets go of its resources while the RHI still exists, the thread
	// stops before the RHI is torn down, and the window goes last.
	FRendererModule::Get().ReleaseRHIResources();
	StopRenderingThread();
	RHIExit();
	Window.Destroy();
	bInitialized = false;
}

bool FGameViewport::PumpEvents(IViewportInputHandler* Handler)
{
	if (!Window.IsOpen())
	{
		return true;
	}
	// Built anew for each call, so Handler may differ from one call to the next.
	FViewportEventForwarder Forwarder(Handler, Size);
	if (!Window.PumpEvents(&Forwarder))
	{
		// Stays set: later calls with the window open keep returning false.
		bQuitRequested = true;
	}
	return !bQuitRequested;
}

void FGameViewport::AttachToEngine(UEngine* Engine, IViewportInputHandler* Handler)
{
	if (!Engine)
	{
		return;
	}
	IViewportInputHandler* Target = Handler ? Handler : &InputFeedHandler;
	// The hooks keep plain pointers, so the viewport and Handler must outlive their use by the
	// engine. The result of PumpEvents is dropped here, so the caller has to ask IsQuitRequested.
	Engine->ProcessInputHook = [this, Target](UWorld*, float) { PumpEvents(Target); };
	Engine->RenderFrameHook = [this](UWorld* World) { DrawWorld(World); };
}

bool FGameViewport::GetPlayerView(UWorld* World, FIntPoint ViewSize, FSceneViewInitOptions& OutView)
{
	APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	if (!Controller)
	{
		// OutView is untouched in this case, which lets DrawWorld keep its fallback view.
		return false;
	}
	OutView.ViewRectMin = FIntPoint(0, 0);
	OutView.ViewRectSize = ViewSize;
	if (APlayerCameraManager* Camera = Controller->PlayerCameraManager)
	{
		// The camera's view of this frame, letterboxed when it constrains its aspect ratio.
		const FMinimalViewInfo& POV = Camera->GetCameraCachePOV();
		OutView.ViewLocation = POV.Location;
		OutView.ViewRotation = POV.Rotation;
		OutView.FOV = POV.FOV;
		OutView.NearClippingPlane = FMinimalViewInfo::NearClippingPlane;
		POV.CalcViewRect(ViewSize, OutView.ViewRectMin, OutView.ViewRectSize);
	}
	else
	{
		// Without a camera manager the field of view and near plane stay as the caller set them.
		Controller->GetPlayerViewPoint(OutView.ViewLocation, OutView.ViewRotation);
	}
	OutView.ViewActor = Controller->GetPawn();
	return true;
}

void FGameViewport::DrawWorld(UWorld* World)
{
	if (!bInitialized)
	{
		return;
	}
	FRendererModule& Renderer = FRendererModule::Get();
	Renderer.BeginFrame();
	// A copy, so the player's view does not overwrite the fallback.
	FSceneViewInitOptions View = FallbackView;
	View.ViewRectSize = Size;
	GetPlayerView(World, Size, View);
	Renderer.RenderWorld(World, View);
	// With NumFrames 10 this holds once 9 frames are done, and the request goes in before EndFrame
	// closes the tenth.
	if (!Options.ScreenshotPath.IsEmpty() && Mode != EViewportMode::NullRHI && NumFramesDrawn + 1 == uint32(Options.NumFrames))
	{
		Renderer.RequestScreenshot(Options.ScreenshotPath);
	}
	Renderer.EndFrame();
	++NumFramesDrawn;
	UpdateTitle();
}

void FGameViewport::UpdateTitle()
{
	++TitleFrames;
	const double Now = FPlatformTime::Seconds();
	const double Elapsed = Now - TitleTimerStart;
	// Averages over at least half a second: 30 frames in 0.5 s show as 60.0 fps and 16.7 ms.
	// TitleFrames is at least 1 here, so the division by the rate below is never by zero.
	if (Elapsed < 0.5)
	{
		return;
	}
	const double FramesPerSecond = double(TitleFrames) / Elapsed;
	TitleFrames = 0;
	TitleTimerStart = Now;
	if (Window.IsOpen())
	{
		Window.SetTitle(FString::Printf(TEXT("%s - %.1f fps (%.1f ms)"), *Options.Title, FramesPerSecond, 1000.0 / FramesPerSecond));
	}
}
