#pragma once

#include "BrennGameModule.h"
#include "GameFramework/Actor.h"

// A destination for fleeing characters: they run to its location.
UCLASS()
class AFleeLocation : public AActor
{
	GENERATED_CLASS(AFleeLocation, AActor)

public:
	AFleeLocation();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
};

// Every flee location between its BeginPlay and its EndPlay, in every world, in the order they joined
// (a later marker may take the slot of one that left). Non-owning.
extern TSet<AFleeLocation*> AllFleeLocations;
