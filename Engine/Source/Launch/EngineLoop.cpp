#include "EngineLoop.h"

#include "Canvas/Canvas.h"
#include "Engine/Engine.h"
#include "Engine/GameMapsSettings.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Input/ScriptedInput.h"
#include "Math/CrtRandom.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "OpenGL/OpenGLDynamicRHI.h"
#include "RHI/DynamicRHI.h"
#include "Rendering/RendererInterface.h"
#include "RendererModule.h"
#include "RenderingThread.h"
#include "RenderingThreadTimes.h"
#include "Sound/AudioDevice.h"
#include "Sound/NullAudioDevice.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>
#include <cstdlib>

static constexpr int32 DefaultHeadlessFrames = 300;
static constexpr float DefaultHeadlessStep = 1.f / 60.f;
// A windowed frame never advances the game by more than this, however long it took (a dragged
// window, a debugger stop): physics and movement stay stable.
static constexpr float MaxWindowedStep = 0.1f;

// The viewport decides in the end; this only says whether trying a window makes sense.
static bool MayOpenWindow()
{
	for (const char* Variable : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
	{
		const char* Value = std::getenv(Variable);
		if (Value && *Value)
		{
			return true;
		}
	}
	return false;
}

bool FEngineLoop::Init(const FLaunchOptions& InOptions)
{
	Options = InOptions;
	FGameViewportOptions& ViewportOptions = Options.Viewport;
	if (Options.bHasSeed)
	{
		FCrtRandom::Seed(Options.Seed);
	}

	GConfig->InitializeConfigSystem();
	FModuleManager::Get().LoadAllStaticallyLinkedModules();
	ProcessNewlyLoadedUObjects();

	// A bad timeline stops the run before a window opens.
	FScriptedInput Script;
	if (!Options.InputPath.IsEmpty() && !FScriptedInput::LoadFromFile(Options.InputPath, Script))
	{
		return false; // LoadFromFile logged what is wrong, naming the file, the line and the field
	}

	// The sound card is opened before the rendering thread starts (see FSDLMixerAudioDevice::Initialize);
	// a run that turns out headless drops it again. Without a sound card: the null device, one warning.
	if (!ViewportOptions.bHeadless && !ViewportOptions.bNullRHI && MayOpenWindow())
	{
		FAudioDevice::SetMainDevice(FAudioDevice::Create(EAudioDeviceType::SDLMixer));
	}

	// NOTE: before anything makes a render resource; the first one made without an RHI installs the null RHI.
	if (Options.Frames > 0)
	{
		ViewportOptions.NumFrames = Options.Frames;
	}
	FString Error;
	if (!Viewport.Initialize(ViewportOptions, Error))
	{
		std::fprintf(stderr, "BrennGame: %s\n", *Error);
		return false;
	}
	bHeadless = Viewport.GetMode() != EViewportMode::Windowed;
	RHIName = GDynamicRHI ? FString(GDynamicRHI->GetName()) : FString(TEXT("none"));
	if (const FOpenGLDynamicRHI* OpenGL = dynamic_cast<const FOpenGLDynamicRHI*>(GDynamicRHI))
	{
		RHIName += FString::Printf(TEXT(" (%s)"), *OpenGL->GetRendererDescription());
	}
	if (bHeadless)
	{
		if (Options.Frames < 0)
		{
			Options.Frames = DefaultHeadlessFrames;
		}
		if (Options.FixedStep <= 0.f)
		{
			Options.FixedStep = DefaultHeadlessStep;
		}
		FAudioDevice::UseNullDevice();
	}
	// Headless, without a sound card or with the null RHI: sounds go to a null device, whose record of
	// them nothing here reads.
	if (FNullAudioDevice* NullDevice = dynamic_cast<FNullAudioDevice*>(&FAudioDevice::GetMainDevice()))
	{
		NullDevice->SetRecordsRequests(false);
	}

	Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("GameEngine")));
	// Both report their failure to the log themselves.
	if (!Engine->Init(Error))
	{
		return false;
	}
	Viewport.AttachToEngine(Engine);
	Engine->DrawHUDHook = [](AHUD* HUD)
	{
		if (IRendererModule* Renderer = GetRendererModule())
		{
			UCanvas::DrawHUD(HUD, Renderer->GetCanvas());
		}
		else
		{
			HUD->PostRender();
		}
	};
	if (!Script.IsEmpty())
	{
		// The window's events first (so closing it still works), then the frame's scripted events.
		std::function<void(UWorld*, float)> WindowInput = MoveTemp(Engine->ProcessInputHook);
		std::function<void(UWorld*, float)> ScriptInput = Script.MakeInputHook();
		Engine->ProcessInputHook = [WindowInput, ScriptInput](UWorld* World, float DeltaSeconds)
		{
			if (WindowInput)
			{
				WindowInput(World, DeltaSeconds);
			}
			ScriptInput(World, DeltaSeconds);
		};
	}
	MapName = Options.MapName.IsEmpty() ? UGameMapsSettings::Get()->GameDefaultMap : Options.MapName;
	return Engine->LoadMap(MapName, Error);
}

bool FEngineLoop::Run()
{
	const double Start = FPlatformTime::Seconds();
	double LastFrame = Start;
	double NextStatsSeconds = Options.StatsInterval;
	GameThreadSeconds = 0.0;
	FRenderingThreadTimes::Reset();
	for (FramesRun = 0; (Options.Frames < 0 || FramesRun < Options.Frames) && !Viewport.IsQuitRequested(); ++FramesRun)
	{
		float Step = Options.FixedStep;
		if (Step <= 0.f)
		{
			const double Now = FPlatformTime::Seconds();
			Step = FMath::Clamp(float(Now - LastFrame), 0.f, MaxWindowedStep);
			LastFrame = Now;
		}
		const double TickStart = FPlatformTime::Seconds();
		Engine->Tick(Step);
		GameThreadSeconds += FPlatformTime::Seconds() - TickStart;
		GameSeconds += Step;
		// The frame nearest to each multiple of the interval: float steps rarely add up to it exactly.
		if (Options.StatsInterval > 0.0 && GameSeconds >= NextStatsSeconds - 0.5 * Step)
		{
			PrintStats(FramesRun + 1, FPlatformTime::Seconds() - Start);
			NextStatsSeconds += Options.StatsInterval;
		}
	}
	// The game thread's waits count only inside frames; the frames' rendering counts once it is done.
	FrameTimes = FRenderingThreadTimes::Get();
	// The last frame (and its screenshot) is drawn before the report says what was written and how long
	// the run took: the rendering thread has run every command, and the driver has drawn them.
	FlushRenderingCommands();
	ENQUEUE_RENDER_COMMAND(WaitForLastFrame)
	(
		[]()
		{
			if (GDynamicRHI)
			{
				const double WaitStart = FPlatformTime::Seconds();
				GDynamicRHI->RHIBlockUntilGPUIdle();
				FRenderingThreadTimes::AddGPUWait(FPlatformTime::Seconds() - WaitStart);
			}
		});
	FlushRenderingCommands();
	WallSeconds = FPlatformTime::Seconds() - Start;
	if (!Options.Viewport.bSingleThreaded)
	{
		const FRenderingThreadTimes AtEnd = FRenderingThreadTimes::Get();
		FrameTimes.RenderThreadSeconds = AtEnd.RenderThreadSeconds;
		FrameTimes.GPUWaitSeconds = AtEnd.GPUWaitSeconds;
	}
	return PrintReport();
}

// Actors by class, in the order each class first appears in the world: "Name x3, Other x1".
static FString DescribeActors(const TArray<AActor*>& Actors)
{
	TArray<UClass*> Classes;
	TArray<int32> Counts;
	for (const AActor* Actor : Actors)
	{
		const int32 Index = Classes.Find(Actor->GetClass());
		if (Index == INDEX_NONE)
		{
			Classes.Add(Actor->GetClass());
			Counts.Add(1);
		}
		else
		{
			++Counts[Index];
		}
	}
	FString Summary;
	for (int32 Index = 0; Index < Classes.Num(); ++Index)
	{
		Summary += FString::Printf(TEXT("%s%s x%d"), Index ? TEXT(", ") : TEXT(""), *Classes[Index]->GetName(), Counts[Index]);
	}
	return Summary;
}

void FEngineLoop::PrintStats(int32 FramesDone, double WallSecondsSoFar) const
{
	const UWorld* World = Engine->GetWorld();
	const TArray<AActor*> Actors = World ? World->GetActors() : TArray<AActor*>();
	std::printf("BrennGame: stats at %.1f s of game time (frame %d, %.1f s): %d objects, %d after the last of %d collections; "
				"%d actors: %s\n",
		GameSeconds, FramesDone, WallSecondsSoFar, GetNumLiveObjects(), Engine->GetNumObjectsAfterLastGarbageCollection(),
		Engine->GetNumGarbageCollections(), Actors.Num(), *DescribeActors(Actors));
	// A script reading the output while the game runs sees every line when it is written.
	std::fflush(stdout);
}

bool FEngineLoop::PrintReport() const
{
	const UWorld* World = Engine ? Engine->GetWorld() : nullptr;
	if (!World)
	{
		return true;
	}
	const FGameViewportOptions& ViewportOptions = Options.Viewport;
	bool bGaveWhatWasAsked = true;
	const TArray<AActor*> Actors = World->GetActors();
	const double MeanStep = FramesRun > 0 ? GameSeconds / FramesRun : 0.0;
	std::printf("BrennGame: ran map '%s' %s: %d frames of %s%.4f s (%.2f s of game time) in %.2f s\n",
		MapName.IsEmpty() ? "(empty)" : *MapName, bHeadless ? "headless" : "windowed", FramesRun,
		Options.FixedStep > 0.f ? "" : "on average ", MeanStep, GameSeconds, WallSeconds);
	std::printf("  %s RHI, %dx%d, %d frames drawn%s; sound: %s\n", *RHIName, Viewport.GetSize().X, Viewport.GetSize().Y,
		int32(Viewport.GetNumFramesDrawn()), Viewport.IsQuitRequested() ? ", stopped by the player" : "",
		FAudioDevice::GetMainDevice().GetDeviceName());
	if (!ViewportOptions.ScreenshotPath.IsEmpty())
	{
		FString ScreenshotError;
		if (Viewport.GetMode() == EViewportMode::NullRHI)
		{
			std::printf("  no screenshot: the null RHI draws nothing\n");
		}
		else if (FRendererModule::Get().GetScreenshotResult(ScreenshotError))
		{
			std::printf("  screenshot %s\n", *ViewportOptions.ScreenshotPath);
		}
		else if (ScreenshotError.IsEmpty())
		{
			std::printf("  no screenshot: the run ended before frame %d\n", ViewportOptions.NumFrames);
		}
		else
		{
			std::fprintf(stderr, "BrennGame: -screenshot %s: %s\n", *ViewportOptions.ScreenshotPath, *ScreenshotError);
			bGaveWhatWasAsked = false;
		}
	}
	if (const AGameModeBase* GameMode = World->GetAuthGameMode())
	{
		std::printf("  game mode %s\n", *GameMode->GetClass()->GetName());
	}
	if (const APlayerController* Player = World->GetFirstPlayerController())
	{
		const APawn* Pawn = Player->GetPawn();
		if (Pawn)
		{
			const FVector Location = Pawn->GetActorLocation();
			std::printf("  player %s possesses %s at (%.1f, %.1f, %.1f)\n", *Player->GetName(), *Pawn->GetName(), double(Location.X),
				double(Location.Y), double(Location.Z));
		}
		else
		{
			std::printf("  player %s has no pawn\n", *Player->GetName());
		}
	}
	std::printf("  %d actors: %s\n", Actors.Num(), *DescribeActors(Actors));
	// What came into the world and what left it while it played: spawned fighters, fired bullets, the
	// characters that died or fled.
	for (const bool bCame : {true, false})
	{
		FString Tallies;
		for (const UWorld::FActorTally& Tally : World->GetActorTallies())
		{
			const int32 Count = bCame ? Tally.Spawned : Tally.Destroyed;
			if (Count > 0)
			{
				Tallies += FString::Printf(TEXT("%s%s x%d"), Tallies.IsEmpty() ? TEXT("") : TEXT(", "), *Tally.ClassName.ToString(), Count);
			}
		}
		std::printf("  %s during the run: %s\n", bCame ? "came" : "left", Tallies.IsEmpty() ? "nothing" : *Tallies);
	}
	std::printf("  %llu actor and component ticks\n", static_cast<unsigned long long>(World->GetTickTaskManager().GetNumTicksExecuted()));
	std::printf("  %d garbage collections; %d objects, %d after the last collection\n", Engine->GetNumGarbageCollections(),
		GetNumLiveObjects(), Engine->GetNumObjectsAfterLastGarbageCollection());
	PrintFrameTimes();
	return bGaveWhatWasAsked;
}

void FEngineLoop::PrintFrameTimes() const
{
	if (FramesRun <= 0)
	{
		return;
	}
	// Milliseconds per frame. Each thread's parts fit in the frame time; the two threads run side by side.
	const double PerFrame = 1000.0 / FramesRun;
	const double GPUWait = FrameTimes.GPUWaitSeconds * PerFrame;
	const double Rendering = FMath::Max(FrameTimes.RenderThreadSeconds - FrameTimes.GPUWaitSeconds, 0.0) * PerFrame;
	const double GameWait = FrameTimes.GameThreadWaitSeconds * PerFrame;
	if (Options.Viewport.bSingleThreaded)
	{
		// The render commands ran inside the game thread's frames.
		const double Game = FMath::Max(GameThreadSeconds - FrameTimes.RenderThreadSeconds, 0.0) * PerFrame;
		std::printf("  per frame %.2f ms: game thread %.2f ms; rendering %.2f ms on the game thread and %.2f ms waiting for the GPU\n",
			WallSeconds * PerFrame, Game, Rendering, GPUWait);
		return;
	}
	const double Game = FMath::Max(GameThreadSeconds - FrameTimes.GameThreadWaitSeconds, 0.0) * PerFrame;
	std::printf("  per frame %.2f ms: game thread %.2f ms and %.2f ms waiting for the render thread; render thread %.2f ms and "
				"%.2f ms waiting for the GPU\n",
		WallSeconds * PerFrame, Game, GameWait, Rendering, GPUWait);
}

void FEngineLoop::Exit()
{
	if (Engine)
	{
		Engine->Shutdown();
		Engine = nullptr;
	}
	// The worlds are gone: their render resources can go with the RHI.
	Viewport.Shutdown();
	FAudioDevice::SetMainDevice(nullptr);
	FModuleManager::Get().UnloadModulesAtShutdown();
}
