#pragma once

#include "CoreMinimal.h"
#include "MeshingAlgorithm.h"

// Six faces for every voxel of the section, whatever its neighbours: 24 vertices and 36 indices each.
UCLASS()
class UAllFacesMeshingAlgorithm : public UMeshingAlgorithm
{
	GENERATED_CLASS(UAllFacesMeshingAlgorithm, UMeshingAlgorithm)

public:
	UAllFacesMeshingAlgorithm() = default;

	void GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out) override;

	// Appends the six faces of cell (X, Y, Z) in Color, every UV set (0, 0).
	void AddVoxel(FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FColor Color);
};
