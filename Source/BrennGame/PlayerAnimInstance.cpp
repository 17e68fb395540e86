/*
 * Derives an animation state afresh on each request from the owning pawn's velocity, model facing
 * and trigger, then looks it up in the table; no state is kept between requests.
 */
#include "PlayerAnimInstance.h"

#include "BNPlayerPawn.h"
#include "UObject/Reflection.h"
#include "VoxelAnimation.h"
#include "VoxelMeshComponent.h"

REGISTER_CLASS(UPlayerAnimInstance, "/Script/BrennGame", CLASS_RequiredAPI)
{
	Builder.Property(TEXT("Animations"), &UPlayerAnimInstance::Animations, CPF_Edit | CPF_Protected);
}

UVoxelAnimation* UPlayerAnimInstance::GetAnimationToPlay(float DeltaTime)
{
	(void)DeltaTime;
	return Animations.FindRef(GetAnimationState());
}

EAnimation UPlayerAnimInstance::GetAnimationState()
{
	ABNPlayerPawn* Pawn = GetPlayerPawn();
	if (!Pawn)
	{
		return EAnimation::None;
	}
	const FVector Forward = Pawn->GetCharacterVoxelMesh()->GetForwardVector();
	const FVector Velocity = Pawn->GetVelocity();
	if (Velocity.Size() < 1.f)
	{
		return EAnimation::Idle;
	}
	const float Alignment = FMath::Abs(Forward | Velocity.GetSafeNormal());
	// The absolute value treats backward movement like forward. Facing X with velocity (300, 100,
	// 0) gives 0.95, so Orbiting; velocity (100, 300, 0) gives 0.32, so Running.
	if (Alignment > 0.70710677f)
	{
		return Pawn->IsShooting() ? EAnimation::Orbiting_Shooting : EAnimation::Orbiting;
	}
	return Pawn->IsShooting() ? EAnimation::Shooting_Run : EAnimation::Running;
}

ABNPlayerPawn* UPlayerAnimInstance::GetPlayerPawn()
{
	const UVoxelMeshComponent* Mesh = GetMeshComponent();
	return Mesh ? Cast<ABNPlayerPawn>(Mesh->GetOwner()) : nullptr;
}
