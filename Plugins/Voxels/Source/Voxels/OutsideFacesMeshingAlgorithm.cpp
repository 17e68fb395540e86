#include "OutsideFacesMeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelFaceMeshing.h"

REGISTER_CLASS(UOutsideFacesMeshingAlgorithm, "/Script/Voxels")
{
}

void UOutsideFacesMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
    if (!Mesh)
    {
        return;
    }
    ForEachSectionVoxel(*Mesh, SectionFilter,
                        [&](uint8 X, uint8 Y, uint8 Z, const FVoxelColor& Color) { AddVoxel(Mesh, Out, X, Y, Z, Color); });
}

void UOutsideFacesMeshingAlgorithm::AddVoxel(UVoxelMesh* Mesh, FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FVoxelColor Color)
{
    static constexpr FVector2D CornerUVs[4] = {FVector2D(0.f, 0.f), FVector2D(1.f, 0.f), FVector2D(1.f, 1.f), FVector2D(0.f, 1.f)};
    const uint8* Cells = Mesh->GetVoxels().GetData();
    const int32 SizeX = Mesh->GetSizeX();
    const int32 SizeY = Mesh->GetSizeY();
    const int32 SizeZ = Mesh->GetSizeZ();
    const int32 Slice = SizeX * SizeY;
    const int32 Index = (int32(Z) * SizeY + Y) * SizeX + X;
    // Per face of the table: whether its neighbour lies outside the grid or is empty.
    const bool bOpen[6] = {Y == 0 || Cells[Index - SizeX] == 0,     X + 1 >= SizeX || Cells[Index + 1] == 0,
                           Y + 1 >= SizeY || Cells[Index + SizeX] == 0, X == 0 || Cells[Index - 1] == 0,
                           Z + 1 >= SizeZ || Cells[Index + Slice] == 0, Z == 0 || Cells[Index - Slice] == 0};
    const int32 Cell[3] = {X, Y, Z};
    for (int32 F = 0; F < 6; ++F)
    {
        if (!bOpen[F])
        {
            continue;
        }
        const FVoxelFace& Face = VoxelFaces[F];
        const int32 Base = Out.VertexBuffer.AddUninitialized(4);
        FVoxelMeshVertex* Vertex = Out.VertexBuffer.GetData() + Base;
        for (int32 K = 0; K < 4; ++K)
        {
            const auto& Corner = Face.Corners[K];
            const FVector Position(float(Cell[0] + Corner[0]) * VoxelSize, float(Cell[1] + Corner[1]) * VoxelSize,
                                   float(Cell[2] + Corner[2]) * VoxelSize);
            ::new (static_cast<void*>(Vertex + K))
                FVoxelMeshVertex(Position, Face.Normal, Color.Color, Color.Metallic, Color.Roughness, Color.Specular, Color.Emissive, CornerUVs[K]);
        }
        AddFaceTriangles(Out.IndexBuffer, Base);
    }
}
