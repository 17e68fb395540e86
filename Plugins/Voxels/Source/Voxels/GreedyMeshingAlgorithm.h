#pragma once

#include "CoreMinimal.h"
#include "MeshingAlgorithm.h"

// Sweeps the grid slice by slice along each axis and merges neighbouring faces that show the same
// voxel value on the same side into rectangles. Meshes every filled cell (palette alpha non-zero) in
// one pass: SectionFilter is not read. Positions are GridOrigin + cell coordinates * GridScale, and the
// triangles wind the other way from the face meshers': (P1 - P0) x (P2 - P0) points into the cell.
UCLASS()
class UGreedyMeshingAlgorithm : public UMeshingAlgorithm
{
	GENERATED_CLASS(UGreedyMeshingAlgorithm, UMeshingAlgorithm)

public:
	UGreedyMeshingAlgorithm() = default;

	void GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out) override;

	// The sweep along axis D (0 X, 1 Y, 2 Z).
	void MeshAxis(int32 D, UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out);

	// Appends one quad with its minimum corner at (X, Y, Z) and extents (EX, EY, EZ), exactly one of
	// them 0 (the plane's axis); the normal is -1 along that axis, +1 with bBackFace.
	void AddQuad(
		UVoxelMesh* Mesh, FMeshData& Out, uint8 X, uint8 Y, uint8 Z, int32 EX, int32 EY, int32 EZ, FVoxelColor Color, bool bBackFace);
};
