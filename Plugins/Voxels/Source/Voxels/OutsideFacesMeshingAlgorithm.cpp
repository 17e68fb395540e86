#include "OutsideFacesMeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelFaceMeshing.h"

REGISTER_CLASS(UOutsideFacesMeshingAlgorithm, "/Script/Voxels")
{
}

namespace
{
// Bit F set: the cell across face F of the face table lies outside the grid or is empty.
FORCEINLINE uint32 OpenFaces(const uint8* Cell, int32 X, int32 Y, int32 Z, int32 SizeX, int32 SizeY, int32 SizeZ)
{
    const int32 Slice = SizeX * SizeY;
    return uint32(Y == 0 || Cell[-SizeX] == 0) | uint32(X + 1 >= SizeX || Cell[1] == 0) << 1 |
           uint32(Y + 1 >= SizeY || Cell[SizeX] == 0) << 2 | uint32(X == 0 || Cell[-1] == 0) << 3 |
           uint32(Z + 1 >= SizeZ || Cell[Slice] == 0) << 4 | uint32(Z == 0 || Cell[-Slice] == 0) << 5;
}

// Open[I]: whether cell I of Row has an empty neighbour in the row or in one of the four rows beside it
// (Below, Above: y - 1, y + 1; Under, Over: z - 1, z + 1), or lies at the row's end.
void FindOpenCells(const uint8* __restrict Row, const uint8* __restrict Below, const uint8* __restrict Above,
                   const uint8* __restrict Under, const uint8* __restrict Over, int32 Count, uint8* __restrict Open)
{
    for (int32 I = 0; I < Count; ++I)
    {
        Open[I] = uint8((Below[I] == 0) | (Above[I] == 0) | (Under[I] == 0) | (Over[I] == 0));
    }
    for (int32 I = 1; I + 1 < Count; ++I)
    {
        Open[I] |= uint8((Row[I - 1] == 0) | (Row[I + 1] == 0));
    }
    Open[0] = 1;
    Open[Count - 1] = 1;
}
} // namespace

void UOutsideFacesMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
    if (!Mesh)
    {
        return;
    }
    const int32 SizeX = Mesh->GetSizeX();
    const int32 SizeY = Mesh->GetSizeY();
    const int32 SizeZ = Mesh->GetSizeZ();
    const int32 Slice = SizeX * SizeY;
    // Whether each cell of the current row has an empty or missing neighbour, worked out a row at a
    // time; rows beyond the grid read as empty.
    static constexpr uint8 EmptyRow[UMeshingAlgorithm::MaxCellsPerAxis] = {};
    uint8 RowOpen[UMeshingAlgorithm::MaxCellsPerAxis];
    int32 RowY = -1;
    int32 RowZ = -1;
    const auto HasOpenFace = [&](const uint8* Cell, int32 X, int32 Y, int32 Z) {
        if (Y != RowY || Z != RowZ)
        {
            RowY = Y;
            RowZ = Z;
            const uint8* Row = Cell - X;
            FindOpenCells(Row, Y > 0 ? Row - SizeX : EmptyRow, Y + 1 < SizeY ? Row + SizeX : EmptyRow, Z > 0 ? Row - Slice : EmptyRow,
                          Z + 1 < SizeZ ? Row + Slice : EmptyRow, SizeX, RowOpen);
        }
        return RowOpen[X] != 0;
    };
    // NOTE: a cell buried on all six sides would append nothing, so AddVoxel is not called for it.
    ForEachSectionVoxel(
        *Mesh, SectionFilter, [&](uint8 X, uint8 Y, uint8 Z, const FVoxelColor& Color) { AddVoxel(Mesh, Out, X, Y, Z, Color); }, HasOpenFace);
}

void UOutsideFacesMeshingAlgorithm::AddVoxel(UVoxelMesh* Mesh, FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FVoxelColor Color)
{
    static constexpr FVector2D CornerUVs[4] = {FVector2D(0.f, 0.f), FVector2D(1.f, 0.f), FVector2D(1.f, 1.f), FVector2D(0.f, 1.f)};
    const int32 SizeX = Mesh->GetSizeX();
    const int32 SizeY = Mesh->GetSizeY();
    const int32 SizeZ = Mesh->GetSizeZ();
    const uint8* Cell = Mesh->GetVoxels().GetData() + (int32(Z) * SizeY + Y) * SizeX + X;
    const uint32 Open = OpenFaces(Cell, X, Y, Z, SizeX, SizeY, SizeZ);
    if (Open == 0)
    {
        return;
    }
    const int32 Coords[3] = {X, Y, Z};
    for (int32 F = 0; F < 6; ++F)
    {
        if (!(Open & (1u << F)))
        {
            continue;
        }
        const FVoxelFace& Face = VoxelFaces[F];
        const int32 Base = Out.VertexBuffer.AddUninitialized(4);
        FVoxelMeshVertex* Vertex = Out.VertexBuffer.GetData() + Base;
        for (int32 K = 0; K < 4; ++K)
        {
            const auto& Corner = Face.Corners[K];
            const FVector Position(float(Coords[0] + Corner[0]) * VoxelSize, float(Coords[1] + Corner[1]) * VoxelSize,
                                   float(Coords[2] + Corner[2]) * VoxelSize);
            ::new (static_cast<void*>(Vertex + K))
                FVoxelMeshVertex(Position, Face.Normal, Color.Color, Color.Metallic, Color.Roughness, Color.Specular, Color.Emissive, CornerUVs[K]);
        }
        AddFaceTriangles(Out.IndexBuffer, Base);
    }
}
