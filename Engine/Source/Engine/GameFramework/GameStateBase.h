#pragma once

#include "EngineModule.h"
#include "GameFramework/Info.h"
#include "UObject/SubclassOf.h"

class AGameModeBase;

// The state of the game that every player may know; spawned by the game mode. It starts play in the
// world when the game mode asks.
UCLASS()
class ENGINE_API AGameStateBase : public AInfo
{
	GENERATED_CLASS(AGameStateBase, AInfo)
public:
	AGameStateBase();
	explicit AGameStateBase(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() TSubclassOf<AGameModeBase> GameModeClass;
	UPROPERTY() AGameModeBase* AuthorityGameMode = nullptr;

	// Dispatches BeginPlay to every actor of the world, in world order.
	virtual void HandleBeginPlay();
	virtual bool HasBegunPlay() const;
	virtual float GetServerWorldTimeSeconds() const;
};
