/*
 * Registers the event payload struct with reflection, exposing its animation as the one property.
 */
#include "VoxelAnimationContext.h"

#include "UObject/Reflection.h"
#include "VoxelAnimation.h"

REGISTER_STRUCT(FVoxelAnimationContext, "/Script/VoxelAnimation")
{
	Builder.StructFlags(STRUCT_RequiredAPI);
	Builder.Property(TEXT("Animation"), &FVoxelAnimationContext::Animation);
}
