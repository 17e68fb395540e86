#pragma once

#include "BrennGameModule.h"
#include "GameFramework/GameModeBase.h"
#include "UObject/SubclassOf.h"

class AAIDirector;

// The game mode of the game's levels: the debug HUD, and the AI director of AIDirectorClass (set by a
// script subclass), spawned after the game mode's own begin play and destroyed after its end play.
// Without a director class there is no director.
UCLASS()
class BRENNGAME_API ABNGameMode : public AGameModeBase
{
	GENERATED_CLASS(ABNGameMode, AGameModeBase)

public:
	ABNGameMode();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	// Spawns the director unless there is one or no director class; a refused spawn is not retried.
	virtual void SpawnAIDirector();
	virtual void DestroyAIDirector();

	// For the game's classes; scripts do not see it.
	AAIDirector* GetAIDirector() const { return AIDirector; }

protected:
	UPROPERTY() TSubclassOf<AAIDirector> AIDirectorClass;
	UPROPERTY() AAIDirector* AIDirector = nullptr;
};
