/*
 * Builds a section's mesh by emitting each entry of VoxelFaces for each voxel visited, without
 * testing neighbours. GenerateMesh walks the voxels and AddVoxel appends to Out, leaving earlier
 * contents in place.
 */
#include "AllFacesMeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelFaceMeshing.h"

REGISTER_CLASS(UAllFacesMeshingAlgorithm, "/Script/Voxels")
{
}

void UAllFacesMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
	if (!Mesh)
	{
		return;
	}
	ForEachSectionVoxel(
		*Mesh, SectionFilter, [&](uint8 X, uint8 Y, uint8 Z, const FVoxelColor& Color) { AddVoxel(Out, X, Y, Z, Color.Color); });
}

void UAllFacesMeshingAlgorithm::AddVoxel(FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FColor Color)
{
	const int32 Cell[3] = {X, Y, Z};
	for (const FVoxelFace& Face : VoxelFaces)
	{
		// Taken before the corners are added, so the triangles index this face's own vertices:
		// with 8 already stored, they start at 8.
		const int32 Base = Out.VertexBuffer.Num();
		for (const auto& Corner : Face.Corners)
		{
			const FVector Position(
				float(Cell[0] + Corner[0]) * VoxelSize, float(Cell[1] + Corner[1]) * VoxelSize, float(Cell[2] + Corner[2]) * VoxelSize);
			Out.VertexBuffer.Add(FVoxelMeshVertex(Position, Face.Normal, Color, FVector2D(0.f, 0.f)));
		}
		AddFaceTriangles(Out.IndexBuffer, Base);
	}
}
