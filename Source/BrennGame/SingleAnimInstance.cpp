/*
 * Answers each request with the one animation set in its data, ignoring the time step; null if
 * unset.
 */
#include "SingleAnimInstance.h"

#include "UObject/Reflection.h"
#include "VoxelAnimation.h"

REGISTER_CLASS(USingleAnimInstance, "/Script/BrennGame", CLASS_RequiredAPI)
{
	Builder.Property(TEXT("Animation"), &USingleAnimInstance::Animation, CPF_Edit | CPF_Private);
}

UVoxelAnimation* USingleAnimInstance::GetAnimationToPlay(float DeltaTime)
{
	(void)DeltaTime;
	return Animation;
}
