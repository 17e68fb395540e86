#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "MeshData.h"
#include "VoxelColor.h"

class UVoxelMesh;

// Base of the meshing algorithms, which turn the cell grid of a voxel mesh into the triangles of one
// section. Cell coordinates are 8-bit: grids of more than 255 cells on an axis, or whose cell count is
// not SizeX * SizeY * SizeZ, are refused and append nothing. Every algorithm appends to Out and never
// empties it; each index counts from the start of Out's vertex list.
UCLASS()
class UMeshingAlgorithm : public UObject
{
	GENERATED_CLASS(UMeshingAlgorithm, UObject)

public:
	UMeshingAlgorithm() = default;

	// Appends the geometry of the section SectionFilter selects; the base appends nothing, and every
	// algorithm appends nothing for a null Mesh.
	virtual void GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out);

	// Set by whoever runs an algorithm: the face meshers place cell corner (x, y, z) at
	// (x, y, z) * VoxelSize; the greedy mesher at GridOrigin + (x, y, z) * GridScale.
	void SetVoxelSize(float InVoxelSize) { VoxelSize = InVoxelSize; }
	void SetGrid(const FVector& InGridOrigin, float InGridScale)
	{
		GridOrigin = InGridOrigin;
		GridScale = InGridScale;
	}
	float GetVoxelSize() const { return VoxelSize; }
	const FVector& GetRootAnchor() const { return RootAnchor; }
	const FVector& GetRootOffset() const { return RootOffset; }
	const FVector& GetGridOrigin() const { return GridOrigin; }
	float GetGridScale() const { return GridScale; }

	static constexpr int32 MaxCellsPerAxis = 255;

	// Whether Mesh's grid can be meshed: at most MaxCellsPerAxis cells on each axis, and exactly
	// SizeX * SizeY * SizeZ of them.
	static bool CanMesh(const UVoxelMesh& Mesh);

protected:
	UPROPERTY() float VoxelSize = 0.f;                         // cm per cell, for the face meshers
	UPROPERTY() FVector RootAnchor = FVector(0.5f, 0.5f, 0.f); // read by no algorithm
	UPROPERTY() FVector RootOffset = FVector(0.f, 0.f, 0.f);   // read by no algorithm

	FVector GridOrigin = FVector(0.f, 0.f, 0.f); // greedy mesher: where grid corner (0, 0, 0) lands
	float GridScale = 0.f;                       // greedy mesher: cm per cell
};

// The palette entries of one meshing pass, each looked up through UVoxelMesh::GetVoxelColor (custom
// palette on) the first time its index is asked for.
class FVoxelPaletteCache
{
public:
	explicit FVoxelPaletteCache(const UVoxelMesh& InMesh) : Mesh(InMesh) {}

	const FVoxelColor& Get(uint8 Index)
	{
		if (!bKnown[Index])
		{
			Fill(Index);
		}
		return Colors[Index];
	}

	// Whether a cell of this value counts as filled: its palette colour has a non-zero alpha.
	bool IsFilled(uint8 Index) { return Get(Index).Color.A != 0; }

private:
	void Fill(uint8 Index);

	const UVoxelMesh& Mesh;
	FVoxelColor Colors[256];
	bool bKnown[256] = {};
};
