/*
 * Chooses a character's animation from a table keyed by animation state. The regular choice
 * follows the current goal on each call, while a request by state goes out as a montage.
 */
#include "AIAnimInstance.h"

#include "AICharacter.h"
#include "UObject/Reflection.h"
#include "VoxelAnimation.h"
#include "VoxelMeshComponent.h"
#include "goals/AIGoal.h"

REGISTER_CLASS(UAIAnimInstance, "/Script/BrennGame", CLASS_RequiredAPI)
{
	Builder.Property(TEXT("Animations"), &UAIAnimInstance::Animations, CPF_Edit | CPF_Private);
}

UVoxelAnimation* UAIAnimInstance::GetAnimationToPlay(float DeltaTime)
{
	(void)DeltaTime;
	const UVoxelMeshComponent* Mesh = GetMeshComponent();
	AAICharacter* Character = Mesh ? Cast<AAICharacter>(Mesh->GetOwner()) : nullptr;
	UAIGoal* Current = Character ? Character->GetGoal() : nullptr;
	const EAnimation Key = Current ? Current->GetAnimation() : EAnimation::None;
	// FindRef returns null for a missing key, so a missing entry and an empty one look the same
	// here.
	return Animations.FindRef(Key);
}

void UAIAnimInstance::PlayAnimation(EAnimation Animation)
{
	// Find returns a pointer to the entry, which keeps a missing state apart from an entry holding
	// null.
	if (UVoxelAnimation* const* Found = Animations.Find(Animation))
	{
		PlayMontage(*Found);
	}
}
