/*
 * Registers the vertex's fields with the reflection system, all under the same flags, so each is
 * editable and visible to Blueprints. Tangent is a struct with its own registration, not a plain
 * vector.
 */
#include "VoxelMeshVertex.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FVoxelMeshVertex, "/Script/Voxels")
{
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(TEXT("Position"), &FVoxelMeshVertex::Position, Flags);
	Builder.Property(TEXT("Normal"), &FVoxelMeshVertex::Normal, Flags);
	Builder.Property(TEXT("Tangent"), &FVoxelMeshVertex::Tangent, Flags);
	Builder.Property(TEXT("Color"), &FVoxelMeshVertex::Color, Flags);
	Builder.Property(TEXT("UV0"), &FVoxelMeshVertex::UV0, Flags);
	Builder.Property(TEXT("UV1"), &FVoxelMeshVertex::UV1, Flags);
	Builder.Property(TEXT("UV2"), &FVoxelMeshVertex::UV2, Flags);
}
