#pragma once

#include "CoreMinimal.h"
#include "MeshingAlgorithm.h"

// The all-faces mesher whose vertices also carry the offset from their corner to the centre of their
// voxel, for animating voxels in the material: UV1 = (offset Y, offset Z), UV2 = (offset X, Emissive).
UCLASS()
class UAllFacesWithAnimMeshingAlgorithm : public UMeshingAlgorithm
{
	GENERATED_CLASS(UAllFacesWithAnimMeshingAlgorithm, UMeshingAlgorithm)

public:
	UAllFacesWithAnimMeshingAlgorithm() = default;

	void GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out) override;

	void AddVoxel(FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FVoxelColor Color);
};
