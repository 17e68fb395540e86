/*
 * Gives the meshers their shared grid check and palette lookup, with a base GenerateMesh that
 * appends nothing.
 */
#include "MeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelMesh.h"

REGISTER_CLASS(UMeshingAlgorithm, "/Script/Voxels")
{
	Builder.Property(TEXT("VoxelSize"), &UMeshingAlgorithm::VoxelSize, CPF_Protected);
	Builder.Property(TEXT("RootAnchor"), &UMeshingAlgorithm::RootAnchor, CPF_Protected);
	Builder.Property(TEXT("RootOffset"), &UMeshingAlgorithm::RootOffset, CPF_Protected);
}

void UMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
	(void)Mesh;
	(void)SectionFilter;
	(void)Out;
}

bool UMeshingAlgorithm::CanMesh(const UVoxelMesh& Mesh)
{
	// A 255-cell axis has its far corner at 255, the last value a uint8 holds; one more cell would
	// wrap to 0.
	return Mesh.GetSizeX() <= MaxCellsPerAxis && Mesh.GetSizeY() <= MaxCellsPerAxis && Mesh.GetSizeZ() <= MaxCellsPerAxis &&
		Mesh.HasConsistentGrid();
}

void FVoxelPaletteCache::Fill(uint8 Index)
{
	// Empty colours are cached too, so bKnown, not the colour, tells whether an entry was looked
	// up.
	Colors[Index] = Mesh.GetVoxelColor(Index, true);
	bKnown[Index] = true;
}
