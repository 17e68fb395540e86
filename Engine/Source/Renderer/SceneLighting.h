#pragma once

#include "CoreMinimal.h"
#include "Math/LinearColor.h"
#include "Math/Vector.h"

// The light of a scene: one directional light, sky and ground ambient, and distance fog. The default
// is a clear afternoon with warm sun and cool shadows, which keeps flat-shaded voxel faces apart.
struct FSceneLighting
{
	FVector SunDirection = FVector(0.45f, 0.3f, 0.84f);                // towards the sun; normalised when used
	FLinearColor SunColor = FLinearColor(1.75f, 1.62f, 1.45f, 1.f);    // linear, intensity included
	FLinearColor SkyColor = FLinearColor(0.36f, 0.46f, 0.66f, 1.f);    // ambient from above
	FLinearColor GroundColor = FLinearColor(0.24f, 0.20f, 0.16f, 1.f); // ambient from below
	FLinearColor FogColor = FLinearColor(0.52f, 0.65f, 0.86f, 1.f);
	float FogStartDistance = 2500.f; // units from the camera where fog begins
	float FogDensity = 0.00006f;     // per unit beyond the start
	float FogMaxOpacity = 0.85f;
	float Exposure = 1.f;
	bool bDrawSky = true; // false: the background is FogColor
};
