#pragma once

#include "CoreMinimal.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Matrix.h"
#include "Math/Vector4.h"
#include "UniformBuffer.h"

// The per-primitive constants of a draw (uniform block "Primitive"). Rows of 16 bytes; the shaders read
// the first two matrices, the rest is there for passes that need it.
struct FPrimitiveUniformShaderParameters
{
	FMatrix LocalToWorld;
	FMatrix WorldToLocal;
	FVector4 ObjectWorldPositionAndRadius; // world bounds origin and sphere radius
	FVector4 ObjectBounds;                 // world box extent, W unused
	FVector4 LocalObjectBoundsMin;         // W: determinant sign of LocalToWorld (1 or -1)
	FVector4 LocalObjectBoundsMax;         // W: receives decals (1 or 0)
	FVector4 ActorWorldPosition;           // W: editor depth test (1 or 0)
	FVector4 Options;                      // distance field, capsule, single-sample shadow (1 or 0), LPV bias multiplier

	static FRHIUniformBufferLayout GetUniformBufferLayout()
	{
		return FRHIUniformBufferLayout{TEXT("Primitive"), uint32(sizeof(FPrimitiveUniformShaderParameters))};
	}
};

static_assert(sizeof(FPrimitiveUniformShaderParameters) % 16 == 0, "uniform rows are 16 bytes");

// The constants of a primitive placed by LocalToWorld, with its world and local bounds.
inline FPrimitiveUniformShaderParameters GetPrimitiveUniformShaderParameters(const FMatrix& LocalToWorld, FVector ActorPosition,
	const FBoxSphereBounds& WorldBounds, const FBoxSphereBounds& LocalBounds, bool bReceivesDecals, bool bHasDistanceFieldRepresentation,
	bool bHasCapsuleRepresentation, bool bUseSingleSampleShadowFromStationaryLights, bool bUseEditorDepthTest,
	float LpvBiasMultiplier = 1.0f)
{
	FPrimitiveUniformShaderParameters Result;
	Result.LocalToWorld = LocalToWorld;
	Result.WorldToLocal = LocalToWorld.Inverse();
	Result.ObjectWorldPositionAndRadius = FVector4(
		WorldBounds.Origin.X, WorldBounds.Origin.Y, WorldBounds.Origin.Z, WorldBounds.SphereRadius);
	Result.ObjectBounds = FVector4(WorldBounds.BoxExtent.X, WorldBounds.BoxExtent.Y, WorldBounds.BoxExtent.Z, 0.f);
	const FVector LocalMin = LocalBounds.Origin - LocalBounds.BoxExtent;
	const FVector LocalMax = LocalBounds.Origin + LocalBounds.BoxExtent;
	Result.LocalObjectBoundsMin = FVector4(LocalMin.X, LocalMin.Y, LocalMin.Z, LocalToWorld.RotDeterminant() < 0.f ? -1.f : 1.f);
	Result.LocalObjectBoundsMax = FVector4(LocalMax.X, LocalMax.Y, LocalMax.Z, bReceivesDecals ? 1.f : 0.f);
	Result.ActorWorldPosition = FVector4(ActorPosition.X, ActorPosition.Y, ActorPosition.Z, bUseEditorDepthTest ? 1.f : 0.f);
	Result.Options = FVector4(bHasDistanceFieldRepresentation ? 1.f : 0.f, bHasCapsuleRepresentation ? 1.f : 0.f,
		bUseSingleSampleShadowFromStationaryLights ? 1.f : 0.f, LpvBiasMultiplier);
	return Result;
}

// Rendering thread: a uniform buffer of those constants, the actor position being the bounds origin.
inline TUniformBufferRef<FPrimitiveUniformShaderParameters> CreatePrimitiveUniformBufferImmediate(const FMatrix& LocalToWorld,
	const FBoxSphereBounds& WorldBounds, const FBoxSphereBounds& LocalBounds, bool bReceivesDecals, bool bUseEditorDepthTest,
	float LpvBiasMultiplier = 1.0f)
{
	return TUniformBufferRef<FPrimitiveUniformShaderParameters>::CreateUniformBufferImmediate(
		GetPrimitiveUniformShaderParameters(LocalToWorld, WorldBounds.Origin, WorldBounds, LocalBounds, bReceivesDecals, false, false,
			false, bUseEditorDepthTest, LpvBiasMultiplier),
		UniformBuffer_MultiFrame);
}
