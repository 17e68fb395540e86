#pragma once

#include "CoreMinimal.h"
#include "MeshingAlgorithm.h"
#include "VoxelMesh.h"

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

// The walk of the face meshers: z outermost, then y, then x; every non-empty cell whose palette alpha
// is zero exactly when SectionFilter's is gets Visit(X, Y, Z, Color). Refused grids visit nothing.
// Wanted(Cell, X, Y, Z) may pass over a cell before its palette entry is looked up, where the visit
// would append nothing anyway.
template <typename TVisit, typename TWanted>
void ForEachSectionVoxel(const UVoxelMesh& Mesh, const FVoxelColor& SectionFilter, TVisit&& Visit, TWanted&& Wanted)
{
    if (!UMeshingAlgorithm::CanMesh(Mesh))
    {
        return;
    }
    FVoxelPaletteCache Palette(Mesh);
    const bool bOpaqueSection = SectionFilter.Color.A != 0;
    const uint8* Cell = Mesh.GetVoxels().GetData();
    const int32 SizeX = Mesh.GetSizeX();
    const int32 SizeY = Mesh.GetSizeY();
    const int32 SizeZ = Mesh.GetSizeZ();
    for (int32 Z = 0; Z < SizeZ; ++Z)
    {
        for (int32 Y = 0; Y < SizeY; ++Y)
        {
            for (int32 X = 0; X < SizeX; ++X, ++Cell)
            {
                const uint8 Value = *Cell;
                if (Value == 0 || !Wanted(Cell, X, Y, Z))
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
    ForEachSectionVoxel(Mesh, SectionFilter, Visit, [](const uint8*, int32, int32, int32) { return true; });
}
