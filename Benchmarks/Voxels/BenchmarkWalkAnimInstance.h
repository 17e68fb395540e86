/*
 * Declares an animation instance whose choice ignores the elapsed time: it hands back one
 * property, null until set.
 */
#pragma once

#include "CoreMinimal.h"
#include "VoxelAnimInstance.h"

class UVoxelAnimation;

// Plays Animation, looped, for ever.
UCLASS()
class UBenchmarkWalkAnimInstance : public UVoxelAnimInstance
{
	GENERATED_CLASS(UBenchmarkWalkAnimInstance, UVoxelAnimInstance)

public:
	UPROPERTY() UVoxelAnimation* Animation = nullptr;

	UVoxelAnimation* GetAnimationToPlay(float DeltaTime) override;
};
