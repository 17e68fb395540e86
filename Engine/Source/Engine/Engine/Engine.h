#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Engine/EngineLog.h"

#include <functional>

class AHUD;
class UGameInstance;
class UWorld;

// The running game: project settings, the game instance, the current world, and the frame.
//
// One frame (Tick): the input hook, the world tick (tick groups, life spans), the end-of-frame render
// updates, the HUDs, the render hook; garbage collection every TimeBetweenPurgingPendingKillObjects
// seconds of game time and at every map change. A map asked for with OpenLevel loads at the start of
// the next frame.
UCLASS()
class ENGINE_API UEngine : public UObject
{
	GENERATED_CLASS(UEngine, UObject)
public:
	UEngine();

	// Seconds of frame time between two garbage collections ([/Script/Engine.Engine] in the Engine config).
	UPROPERTY() float TimeBetweenPurgingPendingKillObjects = 60.f;

	// Reads the project settings and creates the game instance. Becomes GEngine. False with a message
	// (naming the config file and key) when a configured class is missing.
	virtual bool Init(FString& OutError);
	// Ends play (EEndPlayReason::Quit), destroys the world and the game instance.
	virtual void Shutdown();

	// Loads the project's default map (GameDefaultMap).
	bool Start(FString& OutError);
	// Replaces the current world with the map: "/Game/Maps/Name", a name in Content/Maps, or a file
	// path ending in ".json". An empty name makes an empty world (a game mode, no player). A map that
	// fails to load is refused
	// with a message naming the file and the field; the current world is kept.
	bool LoadMap(const FString& MapName, FString& OutError);
	// Asks for a map change at the start of the next frame (safe from inside a tick).
	void OpenLevel(const FString& MapName)
	{
		PendingMapName = MapName;
		bHasPendingMap = true;
	}
	const FString& GetLastMapError() const { return LastMapError; }

	// One frame of DeltaSeconds (seconds of game time before dilation).
	virtual void Tick(float DeltaSeconds);

	virtual UWorld* GetWorld() const override { return CurrentWorld; }
	UGameInstance* GetGameInstance() const { return GameInstance; }
	UClass* GetGlobalDefaultGameModeClass() const { return GlobalDefaultGameModeClass; }
	// Collects garbage at the end of this frame.
	void ForceGarbageCollection() { bForceGarbageCollection = true; }
	uint64 GetFrameCount() const { return FrameCount; }
	int32 GetNumGarbageCollections() const { return NumGarbageCollections; }
	// Live objects right after the last collection: what the running game keeps (0 before the first).
	int32 GetNumObjectsAfterLastGarbageCollection() const { return NumObjectsAfterLastGarbageCollection; }

	// Hooks of the parts above the engine (window, input, renderer). Unset hooks are skipped.
	std::function<void(UWorld*, float)> ProcessInputHook; // first in a frame: read devices, dispatch to controllers
	std::function<void(AHUD*)> DrawHUDHook;               // per HUD: set its canvas and call PostRender
	std::function<void(UWorld*)> RenderFrameHook;         // last in a frame: draw what the game thread described

private:
	void CollectGarbageNow();
	void DrawHUDs();

	UPROPERTY() UGameInstance* GameInstance = nullptr;
	UPROPERTY() UWorld* CurrentWorld = nullptr;
	UPROPERTY() UClass* GlobalDefaultGameModeClass = nullptr;
	FString PendingMapName;
	FString LastMapError;
	float TimeSinceLastGarbageCollection = 0.f;
	uint64 FrameCount = 0;
	int32 NumGarbageCollections = 0;
	int32 NumObjectsAfterLastGarbageCollection = 0;
	bool bHasPendingMap = false;
	bool bForceGarbageCollection = false;
};

// The engine of the running program; none before Init and after Shutdown.
extern ENGINE_API UEngine* GEngine;
