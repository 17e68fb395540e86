/*
 * Packs a scene view and its lighting into the constants that the built-in shaders read. Make
 * copies matrices and colours row by row and returns the block by value.
 */
#include "ViewUniformShaderParameters.h"
#include "Rendering/SceneView.h"
#include "SceneLighting.h"

namespace
{
FVector4 ToRow(const FLinearColor& Color)
{
	return FVector4(Color.R, Color.G, Color.B, Color.A);
}
} // namespace

FViewUniformShaderParameters FViewUniformShaderParameters::Make(const FSceneView& View, const FSceneLighting& Lighting)
{
	FViewUniformShaderParameters Result;
	Result.TranslatedWorldToClip = View.TranslatedViewProjectionMatrix;
	Result.ViewOrigin = FVector4(View.ViewLocation, 1.f);
	// A direction too short to normalize comes back as zero, so straight up (0, 0, 1) replaces it
	// and the block holds a usable direction.
	FVector Sun = Lighting.SunDirection.GetSafeNormal();
	if (Sun.IsZero())
	{
		Sun = FVector(0.f, 0.f, 1.f);
	}
	Result.SunDirection = FVector4(Sun, 0.f);
	Result.SunColor = ToRow(Lighting.SunColor);
	Result.SkyColor = ToRow(Lighting.SkyColor);
	Result.GroundColor = ToRow(Lighting.GroundColor);
	Result.FogColor = ToRow(Lighting.FogColor);
	Result.FogAndExposure = FVector4(Lighting.FogStartDistance, Lighting.FogDensity, Lighting.FogMaxOpacity, Lighting.Exposure);
	Result.ClipToTranslatedWorld = View.InvTranslatedViewProjectionMatrix;
	return Result;
}
