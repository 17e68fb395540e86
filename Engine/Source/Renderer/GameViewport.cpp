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
#include <cstring>

namespace
{
// Passes window events on, keeping the viewport's size up to date.
class FViewportEventForwarder : public IViewportInputHandler
{
public:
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
		if (Value && *Value)
		{
			return true;
		}
	}
	return false;
}

// "-Name=Value", or "-Name Value" (consuming the next argument). Names compare without case.
bool ReadValue(int32 ArgC, const char* const* ArgV, int32& Index, const char* Name, FString& OutValue, bool& bOutFound)
{
	const char* Arg = ArgV[Index];
	const size_t NameLength = std::strlen(Name);
	if (Arg[0] != '-' || strncasecmp(Arg + 1, Name, NameLength) != 0)
	{
		bOutFound = false;
		return true;
	}
	const char* Rest = Arg + 1 + NameLength;
	if (*Rest == '=')
	{
		bOutFound = true;
		OutValue = FString(Rest + 1);
		return !OutValue.IsEmpty();
	}
	if (*Rest != 0)
	{
		bOutFound = false; // a longer argument that only starts with Name
		return true;
	}
	bOutFound = true;
	if (Index + 1 >= ArgC)
	{
		return false;
	}
	OutValue = FString(ArgV[++Index]);
	return true;
}

bool ParsePositive(const FString& Text, int32& OutValue)
{
	if (Text.IsEmpty() || !Text.IsNumeric())
	{
		return false;
	}
	OutValue = FCString::Atoi(*Text);
	return OutValue > 0;
}
} // namespace

bool FGameViewportOptions::Parse(int32 ArgC, const char* const* ArgV, FGameViewportOptions& Out, FString& OutError)
{
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		const char* Arg = ArgV[Index];
		if (strcasecmp(Arg, "-nullrhi") == 0)
		{
			Out.bNullRHI = true;
			continue;
		}
		if (strcasecmp(Arg, "-headless") == 0)
		{
			Out.bHeadless = true;
			continue;
		}
		if (strcasecmp(Arg, "-onethread") == 0)
		{
			Out.bSingleThreaded = true;
			continue;
		}
		FString Value;
		bool bFound = false;
		if (!ReadValue(ArgC, ArgV, Index, "screenshot", Value, bFound) || (bFound && Value.IsEmpty()))
		{
			OutError = TEXT("-screenshot: a file path must follow");
			return false;
		}
		if (bFound)
		{
			Out.ScreenshotPath = Value;
			continue;
		}
		if (!ReadValue(ArgC, ArgV, Index, "frames", Value, bFound) || (bFound && !ParsePositive(Value, Out.NumFrames)))
		{
			OutError = FString::Printf(TEXT("-frames: a positive frame count must follow (got \"%s\")"), *Value);
			return false;
		}
		if (bFound)
		{
			continue;
		}
		const char* const SizeNames[2] = {"ResX", "ResY"};
		bool bSizeArgument = false;
		for (int32 Axis = 0; Axis < 2 && !bSizeArgument; ++Axis)
		{
			int32 Pixels = 0;
			if (!ReadValue(ArgC, ArgV, Index, SizeNames[Axis], Value, bFound) || (bFound && !ParsePositive(Value, Pixels)))
			{
				OutError = FString::Printf(TEXT("-%s: a positive number of pixels must follow (got \"%s\")"), SizeNames[Axis], *Value);
				return false;
			}
			if (bFound)
			{
				(Axis == 0 ? Out.Resolution.X : Out.Resolution.Y) = Pixels;
				bSizeArgument = true;
			}
		}
		if (bSizeArgument)
		{
			continue;
		}
		if (!ReadValue(ArgC, ArgV, Index, "res", Value, bFound))
		{
			OutError = TEXT("-res: a size like 1280x720 must follow");
			return false;
		}
		if (bFound)
		{
			FString Width;
			FString Height;
			int32 X = 0;
			int32 Y = 0;
			if (!Value.Split(TEXT("x"), &Width, &Height) || !ParsePositive(Width, X) || !ParsePositive(Height, Y))
			{
				OutError = FString::Printf(TEXT("-res: \"%s\" is not a size like 1280x720"), *Value);
				return false;
			}
			Out.Resolution = FIntPoint(X, Y);
		}
	}
	if (!Out.ScreenshotPath.IsEmpty() && Out.NumFrames == 0)
	{
		Out.NumFrames = 1;
	}
	return true;
}

int32 FGameViewportOptions::CountViewportArguments(int32 ArgC, const char* const* ArgV, int32 Index)
{
	if (Index < 0 || Index >= ArgC)
	{
		return 0;
	}
	const char* Arg = ArgV[Index];
	for (const char* Flag : {"-nullrhi", "-headless", "-onethread"})
	{
		if (strcasecmp(Arg, Flag) == 0)
		{
			return 1;
		}
	}
	for (const char* Name : {"screenshot", "frames", "ResX", "ResY", "res"})
	{
		FString Value;
		bool bFound = false;
		int32 Cursor = Index;
		ReadValue(ArgC, ArgV, Cursor, Name, Value, bFound);
		if (bFound)
		{
			return Cursor - Index + 1;
		}
	}
	return 0;
}

FGameViewport::~FGameViewport()
{
	Shutdown();
}

bool FGameViewport::InitializeHeadless(FString& OutReason)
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
	Mode = EViewportMode::Headless;
	Size = Options.Resolution;
	UE_LOG(LogRendering, Display, TEXT("rendering headless: %s, %dx%d"), *RHI->GetRendererDescription(), Size.X, Size.Y);
	return true;
}

bool FGameViewport::Initialize(const FGameViewportOptions& InOptions, FString& OutError)
{
	check(IsInGameThread());
	if (bInitialized)
	{
		return true;
	}
	if (GDynamicRHI)
	{
		OutError = FString::Printf(TEXT("an RHI (%s) is already running"), GDynamicRHI->GetName());
		return false;
	}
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
			if (RHI->IsValid())
			{
				bHaveRHI = true;
				Mode = EViewportMode::Windowed;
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
	if (!bHaveRHI && !Options.bNullRHI)
	{
		bHaveRHI = InitializeHeadless(Reason);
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
		StartRenderingThread();
	}
	bInitialized = true;
	TitleTimerStart = FPlatformTime::Seconds();
	return true;
}

void FGameViewport::Shutdown()
{
	if (!bInitialized)
	{
		return;
	}
	FlushRenderingCommands();
	FString ScreenshotError;
	if (!Options.ScreenshotPath.IsEmpty() && Mode != EViewportMode::NullRHI &&
		!FRendererModule::Get().GetScreenshotResult(ScreenshotError) && ScreenshotError.IsEmpty())
	{
		UE_LOG(LogRendering, Warning, TEXT("-screenshot %s: the run ended before frame %d was drawn"), *Options.ScreenshotPath,
			Options.NumFrames);
	}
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
	FViewportEventForwarder Forwarder(Handler, Size);
	if (!Window.PumpEvents(&Forwarder))
	{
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
	Engine->ProcessInputHook = [this, Target](UWorld*, float) { PumpEvents(Target); };
	Engine->RenderFrameHook = [this](UWorld* World) { DrawWorld(World); };
}

bool FGameViewport::GetPlayerView(UWorld* World, FIntPoint ViewSize, FSceneViewInitOptions& OutView)
{
	APlayerController* Controller = World ? World->GetFirstPlayerController() : nullptr;
	if (!Controller)
	{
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
	FSceneViewInitOptions View = FallbackView;
	View.ViewRectSize = Size;
	GetPlayerView(World, Size, View);
	Renderer.RenderWorld(World, View);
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
