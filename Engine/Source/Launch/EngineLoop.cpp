#include "EngineLoop.h"

#include "Engine/Engine.h"
#include "Engine/GameMapsSettings.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "HAL/PlatformTime.h"
#include "Math/CrtRandom.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

#include <cstdio>

static constexpr int32 DefaultHeadlessFrames = 300;
static constexpr float DefaultHeadlessStep = 1.f / 60.f;

bool FEngineLoop::Init(const FLaunchOptions& InOptions)
{
	Options = InOptions;
	if (!Options.bHeadless)
	{
		// The window comes with the renderer; until then every run is headless.
		std::printf("BrennGame: no window yet, running headless\n");
		Options.bHeadless = true;
	}
	if (Options.Frames < 0)
	{
		Options.Frames = DefaultHeadlessFrames;
	}
	if (Options.FixedStep <= 0.f)
	{
		Options.FixedStep = DefaultHeadlessStep;
	}
	if (Options.bHasSeed)
	{
		FCrtRandom::Seed(Options.Seed);
	}

	GConfig->InitializeConfigSystem();
	FModuleManager::Get().LoadAllStaticallyLinkedModules();
	ProcessNewlyLoadedUObjects();

	Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass(), FName(TEXT("GameEngine")));
	// Both report their failure to the log themselves.
	FString Error;
	if (!Engine->Init(Error))
	{
		return false;
	}
	MapName = Options.MapName.IsEmpty() ? UGameMapsSettings::Get()->GameDefaultMap : Options.MapName;
	return Engine->LoadMap(MapName, Error);
}

void FEngineLoop::Run()
{
	const double Start = FPlatformTime::Seconds();
	for (FramesRun = 0; FramesRun < Options.Frames; ++FramesRun)
	{
		Engine->Tick(Options.FixedStep);
		GameSeconds += Options.FixedStep;
	}
	WallSeconds = FPlatformTime::Seconds() - Start;
	PrintReport();
}

void FEngineLoop::PrintReport() const
{
	const UWorld* World = Engine ? Engine->GetWorld() : nullptr;
	if (!World)
	{
		return;
	}
	const TArray<AActor*> Actors = World->GetActors();
	std::printf("BrennGame: ran map '%s' headless: %d frames of %.4f s (%.2f s of game time) in %.2f s\n",
		MapName.IsEmpty() ? "(empty)" : *MapName, FramesRun, double(Options.FixedStep), GameSeconds, WallSeconds);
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
			std::printf("  player %s possesses %s at (%.1f, %.1f, %.1f)\n", *Player->GetName(), *Pawn->GetName(),
				double(Location.X), double(Location.Y), double(Location.Z));
		}
		else
		{
			std::printf("  player %s has no pawn\n", *Player->GetName());
		}
	}
	// Actors by class, in the order each class first appears in the world.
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
	std::printf("  %d actors: %s\n", Actors.Num(), *Summary);
	std::printf("  %llu actor and component ticks\n",
		static_cast<unsigned long long>(World->GetTickTaskManager().GetNumTicksExecuted()));
	std::printf("  %d garbage collections\n", Engine->GetNumGarbageCollections());
}

void FEngineLoop::Exit()
{
	if (Engine)
	{
		Engine->Shutdown();
		Engine = nullptr;
	}
	FModuleManager::Get().UnloadModulesAtShutdown();
}
