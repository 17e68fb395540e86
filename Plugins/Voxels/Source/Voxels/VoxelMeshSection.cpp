/*
 * Registers a mesh section's fields with the reflection system and measures the box round the
 * vertices of a whole list of sections.
 */
#include "VoxelMeshSection.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FVoxelMeshSection, "/Script/Voxels")
{
	Builder.Property(TEXT("VertexBuffer"), &FVoxelMeshSection::VertexBuffer);
	Builder.Property(TEXT("IndexBuffer"), &FVoxelMeshSection::IndexBuffer);
	Builder.Property(TEXT("SectionLocalBox"), &FVoxelMeshSection::SectionLocalBox);
	Builder.Property(TEXT("bEnableCollision"), &FVoxelMeshSection::bEnableCollision);
	Builder.Property(TEXT("bSectionVisible"), &FVoxelMeshSection::bSectionVisible);
}

bool FVoxelMeshSection::GetVerticesBox(const TArray<FVoxelMeshSection>& Sections, FVector& OutMin, FVector& OutMax)
{
	// The corners start inverted, so the first vertex replaces both: a single vertex at (5, 0, 0)
	// gives OutMin = OutMax = (5, 0, 0). Vertices count here even if no index uses them or the
	// section is hidden.
	OutMin = FVector(BIG_NUMBER, BIG_NUMBER, BIG_NUMBER);
	OutMax = FVector(-BIG_NUMBER, -BIG_NUMBER, -BIG_NUMBER);
	bool bAnyVertex = false;
	for (const FVoxelMeshSection& Section : Sections)
	{
		for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
		{
			OutMin = OutMin.ComponentMin(Vertex.Position);
			OutMax = OutMax.ComponentMax(Vertex.Position);
			bAnyVertex = true;
		}
	}
	return bAnyVertex;
}
