#pragma once

#include "VoxelAnimationModule.h"
#include "UObject/Object.h"

class UVoxelAnimation;

// What is playing: the payload of the voxel animation events. Scripts see only Animation.
USTRUCT()
struct VOXELANIMATION_API FVoxelAnimationContext
{
	GENERATED_STRUCT(FVoxelAnimationContext)

	UPROPERTY() UVoxelAnimation* Animation = nullptr;
	float PlayTime = 0.f; // seconds since the animation started; the tick that started it counts as 0
	int32 LoopCount = 0;  // completed passes through the frames

	FVoxelAnimationContext() = default;
	FVoxelAnimationContext(UVoxelAnimation* InAnimation, float InPlayTime, int32 InLoopCount)
		: Animation(InAnimation), PlayTime(InPlayTime), LoopCount(InLoopCount)
	{
	}
};
