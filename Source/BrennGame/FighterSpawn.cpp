#include "FighterSpawn.h"

#include "Components/SceneComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AFighterSpawn, "/Script/BrennGame")
{
}

TSet<AFighterSpawn*> AllFighterSpawns;

AFighterSpawn::AFighterSpawn()
{
	PrimaryActorTick.bCanEverTick = false;
	// A transform to place the marker by, as the level designers' marker classes have.
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("DefaultSceneRoot"));
}

void AFighterSpawn::BeginPlay()
{
	Super::BeginPlay();
	AllFighterSpawns.Add(this);
}

void AFighterSpawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	AllFighterSpawns.Remove(this);
}
