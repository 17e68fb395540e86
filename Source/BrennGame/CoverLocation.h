#pragma once

#include "BrennGameModule.h"
#include "GameFramework/Actor.h"

// A cover spot placed in a level. It protects against threats whose direction from it lies more than
// half of MaxCoverAngle away from its forward axis; the goals mark it occupied while they use it.
UCLASS()
class ACoverLocation : public AActor
{
	GENERATED_CLASS(ACoverLocation, AActor)

public:
	ACoverLocation();

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	// HalfAngle = MaxCoverAngle / 2 in radians.
	void UpdateHalfAngle();
	// True when the direction to ThreatLocation is strictly outside the cone around the forward axis. A
	// cover without a root judges with the X axis from the origin.
	bool IsCoverValid(const FVector& ThreatLocation) const;

	float HalfAngle = 0.f;  // radians; 0 until BeginPlay or the director computes it
	bool bOccupied = false; // set and cleared by the goals only

protected:
	UPROPERTY() float MaxCoverAngle = 60.f; // degrees: the full opening of the cone
};

// Every cover marker between its BeginPlay and its EndPlay, in every world, in the order they joined
// (a later marker may take the slot of one that left). Non-owning.
extern TSet<ACoverLocation*> AllCoverLocations;
