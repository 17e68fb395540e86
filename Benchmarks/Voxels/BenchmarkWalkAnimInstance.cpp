/*
 * Registers the class with its editable Animation property and answers a request for an animation
 * with that property's value.
 */
#include "BenchmarkWalkAnimInstance.h"

#include "UObject/Reflection.h"
#include "VoxelAnimation.h"

REGISTER_CLASS(UBenchmarkWalkAnimInstance, "/Script/VoxelRenderingBenchmark")
{
	Builder.Property(TEXT("Animation"), &UBenchmarkWalkAnimInstance::Animation, CPF_Edit);
}

UVoxelAnimation* UBenchmarkWalkAnimInstance::GetAnimationToPlay(float DeltaTime)
{
	(void)DeltaTime;
	return Animation;
}
