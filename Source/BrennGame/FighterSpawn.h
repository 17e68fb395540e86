#pragma once

#include "BrennGameModule.h"
#include "GameFramework/Actor.h"

// A place where the AI director spawns fighters: they appear at its root's world transform.
UCLASS()
class AFighterSpawn : public AActor
{
	GENERATED_CLASS(AFighterSpawn, AActor)

public:
	AFighterSpawn();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};

// Every fighter spawn between its BeginPlay and its EndPlay, in every world, in the order they joined
// (a later marker may take the slot of one that left). Non-owning.
extern TSet<AFighterSpawn*> AllFighterSpawns;
