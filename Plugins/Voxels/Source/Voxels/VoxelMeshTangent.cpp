/*
 * Registers the tangent's direction and flip flag with the reflection system, both editable and
 * visible to Blueprints.
 */
#include "VoxelMeshTangent.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FVoxelMeshTangent, "/Script/Voxels")
{
	Builder.Property(TEXT("TangentX"), &FVoxelMeshTangent::TangentX, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property(TEXT("bFlipTangentY"), &FVoxelMeshTangent::bFlipTangentY, CPF_Edit | CPF_BlueprintVisible);
}
