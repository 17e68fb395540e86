/*
 * Registers the palette entry's colour and four material values with the reflection system, all
 * under the same flags: editable, and readable but not writable from Blueprints.
 */
#include "VoxelColor.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FVoxelColor, "/Script/Voxels")
{
	const EPropertyFlags Flags = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Builder.Property(TEXT("Color"), &FVoxelColor::Color, Flags);
	Builder.Property(TEXT("Metallic"), &FVoxelColor::Metallic, Flags);
	Builder.Property(TEXT("Roughness"), &FVoxelColor::Roughness, Flags);
	Builder.Property(TEXT("Specular"), &FVoxelColor::Specular, Flags);
	Builder.Property(TEXT("Emissive"), &FVoxelColor::Emissive, Flags);
}
