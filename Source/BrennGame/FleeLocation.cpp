#include "FleeLocation.h"

#include "Components/SceneComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AFleeLocation, "/Script/BrennGame")
{
}

TSet<AFleeLocation*> AllFleeLocations;

AFleeLocation::AFleeLocation()
{
	PrimaryActorTick.bCanEverTick = false;
	// A transform to place the marker by, as the level designers' marker classes have.
	RootComponent = CreateDefaultSubobject<USceneComponent>(TEXT("DefaultSceneRoot"));
}

void AFleeLocation::BeginPlay()
{
	Super::BeginPlay();
	AllFleeLocations.Add(this);
}

void AFleeLocation::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	AllFleeLocations.Remove(this);
}
