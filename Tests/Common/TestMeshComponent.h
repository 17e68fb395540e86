#pragma once

// A primitive component for renderer tests and benchmarks: a triangle list of coloured vertices drawn
// through a proxy built the way mesh plug-ins build theirs (a 48-byte vertex buffer uploaded from a
// wrapped array, a 32-bit index buffer filled by lock and unlock, a local vertex factory whose streams
// are set by a render command, a primitive uniform buffer per batch).

#include "Components/PrimitiveComponent.h"
#include "IndexBuffer.h"
#include "LocalVertexFactory.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "PackedNormal.h"
#include "Rendering/PrimitiveSceneProxy.h"
#include "VertexBuffer.h"

#include <atomic>

class UMaterialInterface;

struct FTestMeshVertex
{
	FVector Position;
	FVector Normal = FVector(0.f, 0.f, 1.f);
	FColor Color = FColor(255, 255, 255, 255);
	FVector2D SurfaceA = FVector2D(0.f, 0.f);  // metallic, specular
	FVector2D SurfaceB = FVector2D(0.5f, 0.f); // roughness, emissive
};

struct FTestRenderVertex
{
	float Position[3];
	float UV0[2];
	float UV1[2];
	float UV2[2];
	FPackedNormal TangentX;
	FPackedNormal TangentZ;
	FColor Color;
};
static_assert(sizeof(FTestRenderVertex) == 48, "the test mesh uses the 48-byte voxel vertex");

class FTestMeshVertexBuffer : public FVertexBuffer
{
public:
	TArray<FTestRenderVertex> Vertices;
	void InitRHI() override;
};

class FTestMeshIndexBuffer : public FIndexBuffer
{
public:
	TArray<int32> Indices;
	void InitRHI() override;
};

UCLASS()
class UTestMeshComponent : public UPrimitiveComponent
{
	GENERATED_CLASS(UTestMeshComponent, UPrimitiveComponent)
public:
	UTestMeshComponent();

	TArray<FTestMeshVertex> Vertices;
	TArray<int32> Indices;
	UMaterialInterface* Material = nullptr; // none: the default surface material

	FPrimitiveSceneProxy* CreateSceneProxy() override;
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

	// Appends an axis-aligned box with one colour and outward normals, front faces outside.
	void AddBox(const FVector& Min, const FVector& Max, FColor Color);

	// Proxies alive right now, and made so far, over all components (deleted on the rendering thread).
	static std::atomic<int32> NumLiveProxies;
	static std::atomic<int32> NumProxiesCreated;
};

class FTestMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	explicit FTestMeshSceneProxy(const UTestMeshComponent* Component);
	~FTestMeshSceneProxy() override;

	FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override;
	void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
		FMeshElementCollector& Collector) const override;
	uint32 GetMemoryFootprint() const override { return uint32(sizeof(*this)) + GetAllocatedSize(); }

	FTestMeshVertexBuffer VertexBuffer;
	FTestMeshIndexBuffer IndexBuffer;
	FLocalVertexFactory VertexFactory;
	UMaterialInterface* Material;
};
