/*
 * Base answers to path following: a requested velocity replaces Velocity without moving anything
 * yet, and path input is dropped.
 */
#include "Physics/NavMovementComponent.h"
#include "UObject/Reflection.h"

#include "Components/SceneComponent.h"

REGISTER_CLASS(UNavMovementComponent, "/Script/Engine", CLASS_Abstract)
{
}

UNavMovementComponent::UNavMovementComponent()
{
}

void UNavMovementComponent::RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed)
{
	(void)bForceMaxSpeed;
	Velocity = MoveVelocity;
}

void UNavMovementComponent::RequestPathMove(const FVector& MoveInput)
{
	(void)MoveInput;
}

FVector UNavMovementComponent::GetActorFeetLocation() const
{
	// BoxExtent.Z is half the box's height: location Z 100 and extent 88 give feet at 12.
	return UpdatedComponent ? UpdatedComponent->GetComponentLocation() - FVector(0.f, 0.f, UpdatedComponent->Bounds.BoxExtent.Z)
							: FVector(0.f, 0.f, 0.f);
}
