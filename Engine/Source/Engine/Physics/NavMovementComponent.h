#pragma once

#include "EngineModule.h"
#include "Physics/MovementComponent.h"

// A movement component that path following can drive: each tick it asks for a velocity
// (RequestDirectMove) or hands an input vector (RequestPathMove).
UCLASS()
class ENGINE_API UNavMovementComponent : public UMovementComponent
{
	GENERATED_CLASS(UNavMovementComponent, UMovementComponent)
public:
	UNavMovementComponent();

	// Path following: move at MoveVelocity (cm/s) this tick; bForceMaxSpeed: at full speed along it.
	virtual void RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed);
	// Path following that goes through input instead of a velocity.
	virtual void RequestPathMove(const FVector& MoveInput);
	virtual bool CanStartPathFollowing() const { return true; }
	virtual bool CanStopPathFollowing() const { return true; }
	// Path following gave up or finished: forget the requested move.
	virtual void StopActiveMovement() {}

	virtual bool IsFalling() const { return false; }
	virtual bool IsMovingOnGround() const { return false; }
	// The point at the bottom of the updated component (its feet), in world space.
	virtual FVector GetActorFeetLocation() const;
};
