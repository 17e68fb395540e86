/*
 * Starts the engine on a null RHI, sets up one of three scenes and advances it in fixed steps. The
 * constructor brings up the viewport, then the engine, then the map; a failure at any step stores
 * Error and leaves bValid false, so callers check IsValid before calling Frame. Each mode finishes
 * by installing ProcessInputHook, the way the gunner, the walkers or the scripted timeline drive
 * the characters. The destructor takes things down in the opposite direction, with the viewport
 * after the engine and its assets.
 */
#include "FightScene.h"

#include "AICharacter.h"
#include "AIDirector.h"
#include "Assets/AssetLoader.h"
#include "BNGameMode.h"
#include "BNPlayerPawn.h"
#include "Canvas/Canvas.h"
#include "Config/ProjectPaths.h"
#include "Engine/Engine.h"
#include "Engine/EngineUtils.h"
#include "Engine/GameMapsSettings.h"
#include "Engine/World.h"
#include "FightMap.h"
#include "GameFramework/Character.h"
#include "GameFramework/PlayerController.h"
#include "Input/ScriptedInput.h"
#include "Math/CrtRandom.h"
#include "NearestEnemyGunner.h"
#include "Rendering/RendererInterface.h"
#include "TestObjectSystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Properties.h"
#include "UObject/UObjectGlobals.h"
#include "Weapons/BaseBullet.h"

#include <cmath>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace
{
constexpr float FrameStep = 1.f / 60.f;
// Health that no fight of a benchmark's length takes away.
constexpr float EndlessHealth = 1e9f;

// Sets a property by its reflected name, whatever its C++ access. The name must exist on the
// object's class and T must be the property's exact type, as neither is checked.
template <typename T>
void SetReflected(UObject* Object, const TCHAR* Name, const T& Value)
{
	*Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Object) = Value;
}

// The engine with the project's own start-up settings (its game instance), as the game starts.
UEngine* StartEngine(FString& OutError)
{
	StartObjectSystem();
	// The settings go into the config first and the default object reloads from it, so both are in
	// place before Init.
	SetStartupSettingsInConfig(true);
	GetMutableDefault<UGameMapsSettings>()->LoadConfig();
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
	if (!Engine->Init(OutError))
	{
		return nullptr;
	}
	return Engine;
}

std::string TempMapPath(int32 NumFighters)
{
	// The process id keeps parallel runs apart: process 4242 with 150 fighters uses
	// brenn-fight-4242-150.json. Scenes of the same size within one process share the file, so
	// they must live one after the other.
	return (
		std::filesystem::temp_directory_path() / ("brenn-fight-" + std::to_string(getpid()) + "-" + std::to_string(NumFighters) + ".json"))
		.string();
}
} // namespace

FFightScene::FFightScene(int32 NumFighters, EMode Mode)
{
	FGameViewportOptions Options;
	Options.bNullRHI = true;
	FString Reason;
	if (!Viewport.Initialize(Options, Reason))
	{
		Error = *Reason;
		return;
	}
	Engine = StartEngine(Reason);
	if (!Engine)
	{
		Error = *Reason;
		return;
	}
	Viewport.AttachToEngine(Engine);
	// As the game's loop draws the HUDs: into the frame's canvas.
	Engine->DrawHUDHook = [](AHUD* HUD) { UCanvas::DrawHUD(HUD, GetRendererModule()->GetCanvas()); };

	// The demo plays a shipped map, so MapPath stays empty and the destructor has no file to
	// remove.
	if (Mode == EMode::Demo)
	{
		bValid = StartDemo();
		return;
	}
	std::string BaseMap;
	std::vector<FVector> Spots;
	if (!LoadBaseMap(NumFighters, BaseMap, Spots))
	{
		return;
	}
	// A fight writes and loads a second map over the base map; a walk spawns into the base world
	// already loaded.
	bValid = Mode == EMode::Fight ? StartFight(BaseMap, Spots) : StartWalk(Spots);
}

FFightScene::~FFightScene()
{
	if (Engine)
	{
		// The hook holds a pointer to this scene or its feed, so it is dropped before the engine
		// and the gunner go.
		Engine->ProcessInputHook = nullptr;
		Engine->Shutdown();
	}
	Gunner.reset();
	// Everything the scene loaded goes with it, so that no render resource outlives its RHI.
	FAssetLoader::UnloadAllContentPackages();
	CollectGarbage(RF_NoFlags, true);
	Viewport.Shutdown();
	if (!MapPath.empty())
	{
		// The error_code overload does not throw on failure, which matters in a destructor, and a
		// file that was never written is no error.
		std::error_code Ignored;
		std::filesystem::remove(MapPath, Ignored);
	}
}

bool FFightScene::LoadBaseMap(int32 NumFighters, std::string& OutBaseMap, std::vector<FVector>& OutSpots)
{
	FString Reason;
	OutBaseMap = FFightMap::MakeBaseMap(Reason);
	// Set before the write, so the destructor also removes a file left by a failed one.
	MapPath = TempMapPath(NumFighters);
	if (OutBaseMap.empty() || !FFightMap::Write(MapPath, OutBaseMap, Reason) || !Engine->LoadMap(FString(MapPath.c_str()), Reason))
	{
		Error = *Reason;
		return false;
	}
	OutSpots = FFightMap::FindFreeSpots(Engine->GetWorld(), NumFighters);
	// A shortage is an error, because a run with fewer fighters would be reported under the wrong
	// N.
	if (int32(OutSpots.size()) < NumFighters)
	{
		Error = "the field has room for " + std::to_string(OutSpots.size()) + " fighters only";
		return false;
	}
	return true;
}

bool FFightScene::StartFight(const std::string& BaseMap, const std::vector<FVector>& Spots)
{
	FString Reason;
	if (!FFightMap::Write(MapPath, FFightMap::MakeFightMap(BaseMap, Spots), Reason))
	{
		Error = *Reason;
		return false;
	}
	// Seeded after the base map has loaded and just before the fight map does, so random draws
	// made by the first load do not shift the fight's sequence.
	FCrtRandom::Seed(1);
	if (!Engine->LoadMap(FString(MapPath.c_str()), Reason))
	{
		Error = *Reason;
		return false;
	}
	// Fetched after the second load; the world used to find the spots was the base map's.
	UWorld* World = Engine->GetWorld();
	APlayerController* Player = World->GetFirstPlayerController();
	ABNPlayerPawn* Pawn = Player ? Cast<ABNPlayerPawn>(Player->GetPawn()) : nullptr;
	ABNGameMode* GameMode = Cast<ABNGameMode>(World->GetAuthGameMode());
	AAIDirector* Director = GameMode ? GameMode->GetAIDirector() : nullptr;
	if (!Pawn || !Director)
	{
		Error = "the fight map gave no player pawn or no director";
		return false;
	}
	SetReflected<float>(Pawn, TEXT("MaxHealth"), EndlessHealth);
	SetReflected<float>(Pawn, TEXT("CurrentHealth"), EndlessHealth);
	SetReflected<int32>(Director, TEXT("ActorsLimit"), int32(Spots.size()));

	Feed.SetViewportSize(Viewport.GetSize().X, Viewport.GetSize().Y);
	Player->SetInputFeed(&Feed);
	Gunner = std::make_unique<FNearestEnemyGunner>(Player, Feed);
	// Captures this, which holds because the scene can be neither copied nor moved.
	Engine->ProcessInputHook = [this](UWorld* InWorld, float) { Gunner->Tick(InWorld); };
	return true;
}

bool FFightScene::StartWalk(const std::vector<FVector>& Spots)
{
	FCrtRandom::Seed(1);
	UWorld* World = Engine->GetWorld();
	// A generator of its own with a fixed seed: the headings repeat from run to run and take
	// nothing from the game's random sequence.
	std::mt19937 Random(99);
	std::uniform_real_distribution<float> Angle(0.f, 2.f * PI);
	for (const FVector& Spot : Spots)
	{
		ACharacter* Walker = World->SpawnActor<ACharacter>(ACharacter::StaticClass(), Spot, FRotator(0.f, 180.f, 0.f));
		if (!Walker)
		{
			Error = "a walker could not be spawned";
			return false;
		}
		// Walkers and Headings run in parallel, one entry each per spot; StepWalkers relies on
		// equal lengths.
		Walkers.push_back(Walker);
		Headings.push_back(Angle(Random));
	}
	Engine->ProcessInputHook = [this](UWorld*, float) { StepWalkers(); };
	return true;
}

bool FFightScene::StartDemo()
{
	FScriptedInput Timeline;
	FString Reason;
	if (!FScriptedInput::LoadFromFile(FProjectPaths::ProjectContentDir() + TEXT("/Input/DemoRun.txt"), Timeline, &Reason))
	{
		Error = *Reason;
		return false;
	}
	FCrtRandom::Seed(1);
	if (!Engine->LoadMap(TEXT("/Game/Maps/Demo"), Reason))
	{
		Error = *Reason;
		return false;
	}
	APlayerController* Player = Engine->GetWorld()->GetFirstPlayerController();
	if (!Player)
	{
		Error = "the demo map has no player";
		return false;
	}
	Feed.SetViewportSize(Viewport.GetSize().X, Viewport.GetSize().Y);
	Player->SetInputFeed(&Feed);
	Engine->ProcessInputHook = Timeline.MakeInputHook(&Feed);
	return true;
}

void FFightScene::StepWalkers()
{
	for (size_t Index = 0; Index < Walkers.size(); ++Index)
	{
		// At 60 frames a second this is 0.6 radians a second, a full circle in about 628 frames.
		Headings[Index] += 0.01f;
		// Back towards the middle of the field before they reach its walls, so that every one keeps walking.
		const FVector At = Walkers[Index]->GetActorLocation();
		const FVector Middle(2000.f, 0.f, At.Z);
		if (FMath::Abs(At.Y) > 1700.f || At.X < -1800.f || At.X > 5800.f)
		{
			// Replaces the heading outright for as long as the walker is outside the bounds. From
			// (5900, 1000) it becomes atan2(-1000, -3900), about -2.89 radians, pointing back down
			// the field.
			Headings[Index] = FMath::Atan2(Middle.Y - At.Y, Middle.X - At.X);
		}
		Walkers[Index]->AddMovementInput(FVector(FMath::Cos(Headings[Index]), FMath::Sin(Headings[Index]), 0.f));
	}
}

void FFightScene::Frame()
{
	Engine->Tick(FrameStep);
}

UWorld* FFightScene::GetWorld() const
{
	return Engine ? Engine->GetWorld() : nullptr;
}

int32 FFightScene::CountLivingFighters() const
{
	int32 Count = 0;
	for (TActorIterator<AAICharacter> It(GetWorld()); It; ++It)
	{
		// The conditional covers the whole test, so one is added only for a character that can
		// fight and is alive.
		Count += It->CanFight() && It->IsAlive() ? 1 : 0;
	}
	return Count;
}

int32 FFightScene::CountBullets() const
{
	int32 Count = 0;
	for (TActorIterator<ABaseBullet> It(GetWorld()); It; ++It)
	{
		++Count;
	}
	return Count;
}

bool FFightScene::WriteFightMap(int32 NumFighters, const std::string& Path, FString& OutError)
{
	// The scene writes the map it plays; a copy of it outlives the scene.
	FFightScene Scene(NumFighters, EMode::Fight);
	std::error_code CopyError;
	// The copy is made while Scene still lives, since its destructor deletes the source. An
	// invalid scene skips the copy, and the message then comes from the scene and not from the
	// file system.
	if (!Scene.IsValid() || !std::filesystem::copy_file(Scene.MapPath, Path, std::filesystem::copy_options::overwrite_existing, CopyError))
	{
		OutError = Scene.IsValid() ? FString::Printf(TEXT("cannot write %s"), Path.c_str()) : FString(Scene.GetError().c_str());
		return false;
	}
	return true;
}
