#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// One palette entry: a colour and the material values the meshers write into the vertices' UV sets.
USTRUCT()
struct FVoxelColor
{
	GENERATED_STRUCT(FVoxelColor)

	UPROPERTY() FColor Color = FColor(0, 0, 0, 0);
	UPROPERTY() float Metallic = 0.f;
	UPROPERTY() float Roughness = 0.f;
	UPROPERTY() float Specular = 0.f;
	UPROPERTY() float Emissive = 0.f;

	FVoxelColor() = default;
	FVoxelColor(const FColor& InColor, float InMetallic, float InRoughness, float InSpecular, float InEmissive)
		: Color(InColor), Metallic(InMetallic), Roughness(InRoughness), Specular(InSpecular), Emissive(InEmissive)
	{
	}
};
