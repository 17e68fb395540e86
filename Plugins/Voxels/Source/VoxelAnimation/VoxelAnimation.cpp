/*
 * Registers the animation asset's frame list and frame rate with reflection, both as editable,
 * Blueprint-visible properties.
 */
#include "VoxelAnimation.h"

#include "UObject/Reflection.h"
#include "VoxelMesh.h"

REGISTER_CLASS(UVoxelAnimation, "/Script/VoxelAnimation", CLASS_RequiredAPI)
{
	const EPropertyFlags EditReadWrite = CPF_Edit | CPF_BlueprintVisible | CPF_Protected;
	Builder.Property(TEXT("Frames"), &UVoxelAnimation::Frames, EditReadWrite);
	Builder.Property(TEXT("FPS"), &UVoxelAnimation::FPS, EditReadWrite);
}
