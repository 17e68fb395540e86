#pragma once

#include "Voxels.h"
#include "GameFramework/Actor.h"

class UVoxelMeshComponent;

// A placeable actor whose root is one voxel mesh component ("RenderComponent"), blocking everything
// and movable.
UCLASS()
class VOXELS_API AVoxelMeshActor : public AActor
{
	GENERATED_CLASS(AVoxelMeshActor, AActor)

public:
	AVoxelMeshActor(const FObjectInitializer& ObjectInitializer);

	UVoxelMeshComponent* GetVoxelComponent() const { return VoxelComponent; }

private:
	UPROPERTY() UVoxelMeshComponent* VoxelComponent = nullptr;
};
