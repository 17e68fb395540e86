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
