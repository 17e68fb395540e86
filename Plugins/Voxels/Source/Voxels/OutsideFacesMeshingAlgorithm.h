#pragma once

#include "CoreMinimal.h"
#include "MeshingAlgorithm.h"

// The faces of each voxel of the section whose neighbouring cell is empty (value 0) or outside the
// grid, with the voxel's material values: UV1 = (Metallic, Specular), UV2 = (Roughness, Emissive).
// NOTE: only the neighbour's raw value counts, so a face between voxels of two sections is dropped too.
UCLASS()
class UOutsideFacesMeshingAlgorithm : public UMeshingAlgorithm
{
	GENERATED_CLASS(UOutsideFacesMeshingAlgorithm, UMeshingAlgorithm)

public:
	UOutsideFacesMeshingAlgorithm() = default;

	void GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out) override;

	void AddVoxel(UVoxelMesh* Mesh, FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FVoxelColor Color);
};
