/*
 * Byte-sized enums that sort materials by domain, blend mode and shading model. Each ends in a MAX
 * entry whose value equals the number of real entries before it.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"

// What a material is for.
UENUM()
enum EMaterialDomain : uint8
{
	MD_Surface,
	MD_DeferredDecal,
	MD_LightFunction,
	MD_Volume,
	MD_PostProcess,
	MD_UI,
	MD_MAX
};
DECLARE_ENUM(EMaterialDomain)

UENUM()
enum EBlendMode : uint8
{
	BLEND_Opaque,
	BLEND_Masked,
	BLEND_Translucent,
	BLEND_Additive,
	BLEND_Modulate,
	BLEND_MAX
};
DECLARE_ENUM(EBlendMode)

UENUM()
enum EMaterialShadingModel : uint8
{
	MSM_Unlit,
	MSM_DefaultLit,
	MSM_MAX
};
DECLARE_ENUM(EMaterialShadingModel)
