#pragma once

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"

class UVoxelAnimationComponent;
class UVoxelMeshComponent;

// A character as the game builds one, cut down to what drawing it needs: a voxel mesh component
// "Body" as its root and a voxel animation component "VoxelAnimation" set to animate it.
UCLASS()
class ABenchmarkVoxelCharacter : public AActor
{
	GENERATED_CLASS(ABenchmarkVoxelCharacter, AActor)

public:
	ABenchmarkVoxelCharacter(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() UVoxelMeshComponent* Body = nullptr;
	UPROPERTY() UVoxelAnimationComponent* VoxelAnimation = nullptr;
};
