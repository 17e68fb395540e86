#pragma once

#include "VoxelAnimationModule.h"
#include "Engine/DataAsset.h"

class UVoxelMesh;

// A voxel animation asset: voxel mesh frames shown one after the other at FPS frames per second.
UCLASS()
class VOXELANIMATION_API UVoxelAnimation : public UDataAsset
{
	GENERATED_CLASS(UVoxelAnimation, UDataAsset)
	friend class UVoxelAnimInstance;

public:
	UVoxelAnimation() = default;

	const TArray<UVoxelMesh*>& GetFrames() const { return Frames; }
	float GetFPS() const { return FPS; }

	// Authoring, for tools and tests.
	void SetFrames(TArray<UVoxelMesh*> InFrames) { Frames = MoveTemp(InFrames); }
	void SetFPS(float InFPS) { FPS = InFPS; }

protected:
	UPROPERTY() TArray<UVoxelMesh*> Frames; // in play order; an entry may be none
	UPROPERTY() float FPS = 1.f;
};
