#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

class UEngine;
class UWorld;
class APlayerController;

// Lives for the whole run: created once by the engine from the project settings' game instance class,
// before the first map, and kept across map loads. Its world is the engine's current world.
UCLASS()
class ENGINE_API UGameInstance : public UObject
{
	GENERATED_CLASS(UGameInstance, UObject)
public:
	UGameInstance();
	explicit UGameInstance(const FObjectInitializer& ObjectInitializer);

	virtual void Init() {}
	virtual void Shutdown() {}
	// Called after each map has loaded and begun play.
	virtual void OnWorldChanged(UWorld* OldWorld, UWorld* NewWorld)
	{
		(void)OldWorld;
		(void)NewWorld;
	}

	virtual UWorld* GetWorld() const override { return World; }
	void SetWorld(UWorld* NewWorld) { World = NewWorld; }
	UEngine* GetEngine() const;
	APlayerController* GetFirstLocalPlayerController() const;

private:
	UWorld* World = nullptr; // not owned: the engine keeps the world alive
};
