#pragma once

#include "EngineModule.h"
#include "LocalVertexFactory.h"
#include "Math/Color.h"
#include "Rendering/PrimitiveSceneProxy.h"
#include "VertexBuffer.h"

class UMaterialInterface;

// One spark of a particle effect: a small coloured cube in world space.
struct FParticleSpark
{
	FVector Location = FVector(0.f, 0.f, 0.f);
	float Size = 8.f; // edge length, units
	FColor Color = FColor(255, 200, 80, 255);
	float Emissive = 1.f; // glow added on top of the lit colour (the surface emissive channel)
};

// Draws a particle effect as voxel sparks: one lit cube per spark, in world space. The owning
// component hands it the live sparks each frame (SetSparks_GameThread, e.g. from
// SendRenderDynamicData_Concurrent); the component's bounds must cover them, as culling uses those.
class ENGINE_API FSparkParticleSceneProxy : public FPrimitiveSceneProxy
{
public:
	// Material none: the default surface material.
	FSparkParticleSceneProxy(const UPrimitiveComponent* InComponent, UMaterialInterface* InMaterial = nullptr);
	~FSparkParticleSceneProxy() override;

	// Game thread: the sparks to draw from the next frame on (replacing the previous ones).
	void SetSparks_GameThread(TArray<FParticleSpark> Sparks);

	FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override;
	void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
		FMeshElementCollector& Collector) const override;
	uint32 GetMemoryFootprint() const override { return uint32(sizeof(*this)) + GetAllocatedSize(); }
	// Rendering thread.
	int32 GetNumSparks() const { return Sparks.Num(); }

private:
	// The cube vertices of every spark, rebuilt when the sparks change (48-byte lit vertices).
	class FSparkVertexBuffer : public FVertexBuffer
	{
	public:
		struct FVertex
		{
			float Position[3];
			float UV0[2];
			float UV1[2]; // metallic, specular
			float UV2[2]; // roughness, emissive
			uint32 TangentX;
			uint32 TangentZ;
			FColor Color;
		};
		TArray<FVertex> Vertices;
		void InitRHI() override;
	};

	void SetSparks_RenderThread(TArray<FParticleSpark>&& NewSparks);

	UMaterialInterface* Material;
	TArray<FParticleSpark> Sparks;
	FSparkVertexBuffer VertexBuffer;
	FLocalVertexFactory VertexFactory;
};
