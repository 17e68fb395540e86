#pragma once

#include "Voxels.h"
#include "UObject/Object.h"

// A named transform with a tag on a voxel mesh; data only.
UCLASS()
class VOXELS_API UVoxelMeshSocket : public UObject
{
	GENERATED_CLASS(UVoxelMeshSocket, UObject)

public:
	UVoxelMeshSocket() = default;

	// Data saved before the framework format stored the scale ("Dev-Framework" below 3) loads with a
	// scale of (1, 1, 1) whatever it held.
	void Serialize(FArchive& Ar) override;

	UPROPERTY() FName SocketName;
	UPROPERTY() FVector RelativeLocation = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FRotator RelativeRotation = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() FVector RelativeScale = FVector(1.f, 1.f, 1.f);
	UPROPERTY() FString Tag;
};
