/*
 * Hands movement input through to the pawn that owns the updated component, and keeps only a
 * pointer to that pawn. SetUpdatedComponent sets the pointer; while it is null, added input is
 * dropped and the vector getters return zero.
 */
#include "Physics/PawnMovementComponent.h"
#include "UObject/Reflection.h"

#include "Components/SceneComponent.h"
#include "GameFramework/Pawn.h"

REGISTER_CLASS(UPawnMovementComponent, "/Script/Engine", CLASS_Abstract)
{
	Builder.Property("PawnOwner", &UPawnMovementComponent::PawnOwner, CPF_Transient);
}

UPawnMovementComponent::UPawnMovementComponent()
{
}

void UPawnMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// A null component, or an owner that is not a pawn, clears the pointer, so no earlier pawn
	// goes on receiving input.
	PawnOwner = NewUpdatedComponent ? Cast<APawn>(NewUpdatedComponent->GetOwner()) : nullptr;
}

void UPawnMovementComponent::AddInputVector(FVector WorldVector, bool bForce)
{
	if (PawnOwner)
	{
		PawnOwner->Internal_AddMovementInput(WorldVector, bForce);
	}
}

FVector UPawnMovementComponent::GetPendingInputVector() const
{
	return PawnOwner ? PawnOwner->GetPendingMovementInputVector() : FVector(0.f, 0.f, 0.f);
}

FVector UPawnMovementComponent::GetLastInputVector() const
{
	return PawnOwner ? PawnOwner->GetLastMovementInputVector() : FVector(0.f, 0.f, 0.f);
}

FVector UPawnMovementComponent::ConsumeInputVector()
{
	return PawnOwner ? PawnOwner->ConsumeMovementInputVector() : FVector(0.f, 0.f, 0.f);
}

bool UPawnMovementComponent::IsMoveInputIgnored() const
{
	// With no pawn to take input, it counts as ignored.
	return !PawnOwner || PawnOwner->IsMoveInputIgnored();
}

void UPawnMovementComponent::RequestPathMove(const FVector& MoveInput)
{
	if (PawnOwner)
	{
		PawnOwner->Internal_AddMovementInput(MoveInput);
	}
}
