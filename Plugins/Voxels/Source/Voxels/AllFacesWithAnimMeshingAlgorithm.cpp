/*
 * Turns each voxel of the section into six separate quads. GenerateMesh walks the section and
 * hands each voxel to AddVoxel, which reads no neighbours, so faces buried between two voxels are
 * emitted too.
 */
#include "AllFacesWithAnimMeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelFaceMeshing.h"

REGISTER_CLASS(UAllFacesWithAnimMeshingAlgorithm, "/Script/Voxels")
{
}

void UAllFacesWithAnimMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
	if (!Mesh)
	{
		return;
	}
	ForEachSectionVoxel(*Mesh, SectionFilter, [&](uint8 X, uint8 Y, uint8 Z, const FVoxelColor& Color) { AddVoxel(Out, X, Y, Z, Color); });
}

void UAllFacesWithAnimMeshingAlgorithm::AddVoxel(FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FVoxelColor Color)
{
	const int32 Cell[3] = {X, Y, Z};
	const float Half = VoxelSize * 0.5f;
	for (const FVoxelFace& Face : VoxelFaces)
	{
		// Taken before the four corners are added, so the face's indices start at its own first
		// vertex.
		const int32 Base = Out.VertexBuffer.Num();
		for (const auto& Corner : Face.Corners)
		{
			const FVector Position(
				float(Cell[0] + Corner[0]) * VoxelSize, float(Cell[1] + Corner[1]) * VoxelSize, float(Cell[2] + Corner[2]) * VoxelSize);
			// From the corner to the centre of its cell, per axis.
			const float OX = Corner[0] == 0 ? Half : -Half;
			// With VoxelSize 10, corner 1 of cell 2 lies at 30 and gets -5, giving the centre, 25.
			const float OY = Corner[1] == 0 ? Half : -Half;
			const float OZ = Corner[2] == 0 ? Half : -Half;
			// The offsets take the metallic, roughness and specular arguments, hence the order Y,
			// X, Z.
			Out.VertexBuffer.Add(FVoxelMeshVertex(Position, Face.Normal, Color.Color, OY, OX, OZ, Color.Emissive, FVector2D(0.f, 0.f)));
		}
		AddFaceTriangles(Out.IndexBuffer, Base);
	}
}
