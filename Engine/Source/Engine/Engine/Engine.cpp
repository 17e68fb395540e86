/*
 * Owns the game instance and the current world, and drives both from startup to shutdown. Init
 * must succeed before a map is loaded, since it resolves the classes that worlds are given.
 * LoadMap builds a replacement world beside the running one and swaps it in once its game mode
 * exists. Tick then runs each frame in a fixed order: pending map, input, world, HUDs, rendering
 * and garbage collection.
 */
#include "Engine/Engine.h"

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Engine/GameInstance.h"
#include "Engine/GameMapsSettings.h"
#include "Engine/Level.h"
#include "Engine/MapLoader.h"
#include "Engine/World.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Reflection.h"

DEFINE_LOG_CATEGORY(LogEngine);

UEngine* GEngine = nullptr;

REGISTER_CLASS(UEngine, "/Script/Engine", CLASS_Transient)
{
	Builder.Config("Engine");
	Builder.Property("TimeBetweenPurgingPendingKillObjects", &UEngine::TimeBetweenPurgingPendingKillObjects, CPF_Config);
	Builder.Property("GameInstance", &UEngine::GameInstance, CPF_Transient | CPF_Private);
	Builder.Property("CurrentWorld", &UEngine::CurrentWorld, CPF_Transient | CPF_Private);
	Builder.Property("GlobalDefaultGameModeClass", &UEngine::GlobalDefaultGameModeClass, CPF_Transient | CPF_Private);
}

UEngine::UEngine() = default;

// A class named by the project settings; an empty value means the engine's own class.
static UClass* ResolveSettingsClass(const FString& Path, UClass* BaseClass, const TCHAR* Key, FString& OutError)
{
	// An empty path is no error. A null result means the class failed to load, and OutError then
	// names the setting at fault.
	if (Path.IsEmpty())
	{
		return BaseClass;
	}
	FString Error;
	UClass* Class = FAssetLoader::LoadClass(BaseClass, Path, &Error);
	if (!Class)
	{
		OutError = FString::Printf(TEXT("Project settings (Config/DefaultEngine.ini, [/Script/Engine.GameMapsSettings]): "
										"%s '%s': %s"),
			Key, *Path, *Error);
	}
	return Class;
}

bool UEngine::Init(FString& OutError)
{
	// Both steps come before the settings are read, so they stand even when Init returns false;
	// Shutdown undoes them.
	GEngine = this;
	AddToRoot();

	const UGameMapsSettings* Settings = UGameMapsSettings::Get();
	UClass* GameInstanceClass = ResolveSettingsClass(
		Settings->GameInstanceClass, UGameInstance::StaticClass(), TEXT("GameInstanceClass"), OutError);
	if (!GameInstanceClass)
	{
		UE_LOG(LogEngine, Error, TEXT("%s"), *OutError);
		return false;
	}
	GlobalDefaultGameModeClass = ResolveSettingsClass(
		Settings->GlobalDefaultGameMode, AGameModeBase::StaticClass(), TEXT("GlobalDefaultGameMode"), OutError);
	if (!GlobalDefaultGameModeClass)
	{
		UE_LOG(LogEngine, Error, TEXT("%s"), *OutError);
		return false;
	}
	GameInstance = NewObject<UGameInstance>(this, GameInstanceClass);
	GameInstance->Init();
	return true;
}

void UEngine::Shutdown()
{
	if (CurrentWorld)
	{
		// The world ends first, while the game instance still exists for actors that are ending
		// play.
		CurrentWorld->DestroyWorld(EEndPlayReason::Quit);
		CurrentWorld = nullptr;
	}
	if (GameInstance)
	{
		GameInstance->SetWorld(nullptr);
		GameInstance->Shutdown();
		GameInstance = nullptr;
	}
	// Runs after the world and game instance are let go, and while the engine itself is still
	// rooted.
	CollectGarbageNow();
	RemoveFromRoot();
	if (GEngine == this)
	{
		GEngine = nullptr;
	}
}

bool UEngine::Start(FString& OutError)
{
	return LoadMap(UGameMapsSettings::Get()->GameDefaultMap, OutError);
}

bool UEngine::LoadMap(const FString& MapName, FString& OutError)
{
	FString ShortName = MapName.IsEmpty() ? FString(TEXT("Untitled")) : FPackageName::GetShortName(MapName);
	// The world's name carries no extension: Arena.json becomes Arena.
	if (ShortName.EndsWith(TEXT(".json")))
	{
		ShortName = ShortName.LeftChop(5);
	}
	UWorld* NewWorld = UWorld::CreateWorld(EWorldType::Game, FName(*ShortName));
	// Set before loading, so the game instance is already in place while the map's contents are
	// created.
	NewWorld->SetGameInstance(GameInstance);

	// The new world is built whole before the current one ends, so a map that fails changes nothing.
	if (!MapName.IsEmpty() && !FMapLoader::LoadInto(MapName, NewWorld, OutError))
	{
		NewWorld->DestroyWorld(EEndPlayReason::RemovedFromWorld);
		LastMapError = OutError;
		UE_LOG(LogEngine, Error, TEXT("%s"), *OutError);
		return false;
	}
	// From here on a failure still costs only the new world; CurrentWorld is untouched until the
	// game mode exists.
	if (!NewWorld->SetGameMode(GlobalDefaultGameModeClass))
	{
		OutError = FString::Printf(TEXT("Map '%s': its game mode could not be spawned"), *MapName);
		NewWorld->DestroyWorld(EEndPlayReason::RemovedFromWorld);
		LastMapError = OutError;
		UE_LOG(LogEngine, Error, TEXT("%s"), *OutError);
		return false;
	}

	UWorld* OldWorld = CurrentWorld;
	if (OldWorld)
	{
		OldWorld->DestroyWorld(EEndPlayReason::LevelTransition);
	}
	CurrentWorld = NewWorld;
	if (GameInstance)
	{
		GameInstance->SetWorld(NewWorld);
	}
	// CurrentWorld must already hold the new world here, as that registered property keeps it
	// reachable during the collection.
	CollectGarbageNow();

	// Actors are initialized before the player logs in, and play begins after the login, so the
	// player's controller is there when it does.
	NewWorld->InitializeActorsForPlay();
	// The local player joins every map; an empty world (tests) starts with nobody in it.
	AGameModeBase* GameMode = MapName.IsEmpty() ? nullptr : NewWorld->GetAuthGameMode();
	if (GameMode)
	{
		FString LoginError;
		APlayerController* Player = GameMode->Login(FString(), LoginError);
		if (Player)
		{
			GameMode->PostLogin(Player);
		}
		else
		{
			// A refused login is logged, but the map still counts as loaded and runs without a
			// local player.
			UE_LOG(LogEngine, Error, TEXT("%s"), *LoginError);
		}
	}
	NewWorld->BeginPlay();
	LastMapError.Empty();
	if (GameInstance)
	{
		GameInstance->OnWorldChanged(OldWorld, NewWorld);
	}
	UE_LOG(LogEngine, Log, TEXT("Map '%s' loaded: %d actors"), MapName.IsEmpty() ? TEXT("(empty)") : *MapName, NewWorld->GetNumActors());
	return true;
}

void UEngine::Tick(float DeltaSeconds)
{
	// A requested map is loaded between frames, so no world is replaced in the middle of its own
	// tick. The flag is cleared first, which lets a request made during the load wait for the next
	// tick. A failed load keeps the current world running, with the reason in LastMapError.
	if (bHasPendingMap)
	{
		bHasPendingMap = false;
		FString Error;
		LoadMap(PendingMapName, Error);
	}
	++FrameCount;
	// Read after the pending load, so a new map ticks in this same frame.
	UWorld* World = CurrentWorld;
	if (!World)
	{
		return;
	}
	if (ProcessInputHook)
	{
		ProcessInputHook(World, DeltaSeconds);
	}
	World->Tick(LEVELTICK_All, DeltaSeconds);
	// Sent after the tick and before any drawing, so that HUDs and the frame follow this tick's
	// changes.
	World->SendAllEndOfFrameUpdates();
	DrawHUDs();
	if (RenderFrameHook)
	{
		RenderFrameHook(World);
	}

	TimeSinceLastGarbageCollection += DeltaSeconds;
	// With an interval of 60, a collection runs once 60 seconds of ticks have gathered. An
	// interval of 0 or less turns the timer off, but a forced collection still runs.
	if (bForceGarbageCollection ||
		(TimeBetweenPurgingPendingKillObjects > 0.f && TimeSinceLastGarbageCollection >= TimeBetweenPurgingPendingKillObjects))
	{
		CollectGarbageNow();
	}
}

void UEngine::DrawHUDs()
{
	// Needs a current world; Tick returns early without one.
	for (APlayerController* Player : CurrentWorld->GetPlayerControllers())
	{
		if (AHUD* HUD = Player->GetHUD())
		{
			// A set hook takes over the drawing and must call PostRender itself if it wants it.
			if (DrawHUDHook)
			{
				DrawHUDHook(HUD);
			}
			else
			{
				HUD->PostRender();
			}
		}
	}
}

void UEngine::CollectGarbageNow()
{
	CollectGarbage(RF_NoFlags, true);
	++NumGarbageCollections;
	NumObjectsAfterLastGarbageCollection = GetNumLiveObjects();
	// Each collection restarts the interval and settles a forced request, including those made by
	// LoadMap.
	TimeSinceLastGarbageCollection = 0.f;
	bForceGarbageCollection = false;
}
