#pragma once

#include "CoreMinimal.h"
#include "Math/Matrix.h"
#include "Math/Vector4.h"
#include "RHI/RHIResources.h"

class FSceneView;
struct FSceneLighting;

// The per-view constants of the built-in programs (uniform block "View"); row order is what the
// shaders' VIEW_BLOCK reads.
struct FViewUniformShaderParameters
{
	FMatrix TranslatedWorldToClip;
	FVector4 ViewOrigin;
	FVector4 SunDirection;
	FVector4 SunColor;
	FVector4 SkyColor;
	FVector4 GroundColor;
	FVector4 FogColor;
	FVector4 FogAndExposure; // start, density, max opacity, exposure
	FMatrix ClipToTranslatedWorld;

	static FRHIUniformBufferLayout GetUniformBufferLayout()
	{
		return FRHIUniformBufferLayout{TEXT("View"), uint32(sizeof(FViewUniformShaderParameters))};
	}

	static FViewUniformShaderParameters Make(const FSceneView& View, const FSceneLighting& Lighting);
};
