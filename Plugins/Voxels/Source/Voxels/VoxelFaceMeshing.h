#pragma once

#include "CoreMinimal.h"
#include "MeshingAlgorithm.h"
#include "VoxelMesh.h"

#include <cstring>

// What the three per-voxel face meshers share: the walk with its section filter, and the cell faces.

// The six faces of a cell as the per-voxel face meshers emit them, in this order: -Y, +X, +Y, -X, +Z,
// -Z. Corners are offsets from the cell's minimum corner in cells, wound so that for the triangles
// (0, 1, 2) and (0, 2, 3), (P1 - P0) x (P2 - P0) points along the normal, out of the cell.
struct FVoxelFace
{
	int32 Corners[4][3];
	FVector Normal;
};

inline constexpr FVoxelFace VoxelFaces[6] = {
	{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, FVector(0.f, -1.f, 0.f)},
	{{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, FVector(1.f, 0.f, 0.f)},
	{{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}, FVector(0.f, 1.f, 0.f)},
	{{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, FVector(-1.f, 0.f, 0.f)},
	{{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, FVector(0.f, 0.f, 1.f)},
	{{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, FVector(0.f, 0.f, -1.f)},
};

// Appends the two triangles of the quad whose first corner is vertex Base.
inline void AddFaceTriangles(TArray<int32>& Indices, int32 Base)
{
	const int32 First = Indices.AddUninitialized(6);
	int32* Index = Indices.GetData() + First;
	Index[0] = Base;
	Index[1] = Base + 1;
	Index[2] = Base + 2;
	Index[3] = Base;
	Index[4] = Base + 2;
	Index[5] = Base + 3;
}

// The first X from X on with Wanted[X] non-zero, or Count; passes over eight flags at a time.
inline int32 NextWantedCell(const uint8* Wanted, int32 X, int32 Count)
{
	for (; X + 8 <= Count; X += 8)
	{
		uint64 Eight;
		std::memcpy(&Eight, Wanted + X, sizeof(Eight));
		if (Eight != 0)
		{
			break;
		}
	}
	while (X < Count && Wanted[X] == 0)
	{
		++X;
	}
	return X;
}

// The walk of the face meshers: z outermost, then y, then x; every non-empty cell whose palette alpha
// is zero exactly when SectionFilter's is gets Visit(X, Y, Z, Color). Refused grids visit nothing.
// MarkRow(Row, Y, Z, Wanted) is called once per row of cells before the row is walked and sets
// Wanted[X] to 0 for cells it may pass over before their palette entry is looked up, where the visit
// would append nothing anyway.
template <typename TVisit, typename TMarkRow>
void ForEachSectionVoxel(const UVoxelMesh& Mesh, const FVoxelColor& SectionFilter, TVisit&& Visit, TMarkRow&& MarkRow)
{
	if (!UMeshingAlgorithm::CanMesh(Mesh) || Mesh.GetSizeX() == 0)
	{
		return;
	}
	FVoxelPaletteCache Palette(Mesh);
	const bool bOpaqueSection = SectionFilter.Color.A != 0;
	const uint8* Cells = Mesh.GetVoxels().GetData();
	const int32 SizeX = Mesh.GetSizeX();
	const int32 SizeY = Mesh.GetSizeY();
	const int32 SizeZ = Mesh.GetSizeZ();
	uint8 Wanted[UMeshingAlgorithm::MaxCellsPerAxis];
	for (int32 Z = 0; Z < SizeZ; ++Z)
	{
		for (int32 Y = 0; Y < SizeY; ++Y)
		{
			const uint8* Row = Cells + (Z * SizeY + Y) * SizeX;
			MarkRow(Row, Y, Z, Wanted);
			for (int32 X = NextWantedCell(Wanted, 0, SizeX); X < SizeX; X = NextWantedCell(Wanted, X + 1, SizeX))
			{
				const uint8 Value = Row[X];
				if (Value == 0)
				{
					continue;
				}
				const FVoxelColor& Color = Palette.Get(Value);
				if ((Color.Color.A != 0) == bOpaqueSection)
				{
					Visit(uint8(X), uint8(Y), uint8(Z), Color);
				}
			}
		}
	}
}

template <typename TVisit>
void ForEachSectionVoxel(const UVoxelMesh& Mesh, const FVoxelColor& SectionFilter, TVisit&& Visit)
{
	const int32 SizeX = Mesh.GetSizeX();
	ForEachSectionVoxel(Mesh, SectionFilter, Visit,
		[SizeX](const uint8* Row, int32, int32, uint8* Wanted)
		{
			for (int32 X = 0; X < SizeX; ++X)
			{
				Wanted[X] = uint8(Row[X] != 0);
			}
		});
}
