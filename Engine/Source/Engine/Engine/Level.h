#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

class AActor;
class AWorldSettings;
class UWorld;

// The actors of a world, in the order they were spawned or loaded. Its outer is its world.
UCLASS()
class ENGINE_API ULevel : public UObject
{
	GENERATED_CLASS(ULevel, UObject)
public:
	ULevel();

	// NOTE: a destroyed actor leaves a null slot until the end of the frame, so that indices held by
	// iterators stay valid; use TActorIterator to skip them.
	UPROPERTY() TArray<AActor*> Actors;

	UPROPERTY() UWorld* OwningWorld = nullptr;

	UPROPERTY() AWorldSettings* WorldSettings = nullptr;

	// Where the level was loaded from ("/Game/Maps/Name"), or empty for a level built in code.
	UPROPERTY() FString MapName;

	AWorldSettings* GetWorldSettings() const { return WorldSettings; }
	void SetWorldSettings(AWorldSettings* NewWorldSettings) { WorldSettings = NewWorldSettings; }

	// Appends a new actor (spawned or loaded).
	void AddActor(AActor* Actor);
	// The actor's index in Actors, INDEX_NONE when it is not there; no search for actors added by AddActor.
	int32 FindActorSlot(const AActor* Actor) const;
	// Drops the null slots left by destroyed actors.
	void CompactActors();
};
