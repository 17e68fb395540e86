#pragma once

#include "Voxels.h"
#include "Rendering/MaterialRelevance.h"
#include "RHI/RefCountPtr.h"
#include "Rendering/PrimitiveSceneProxy.h"

class FVoxelMeshRenderData;
class UVoxelMeshComponent;
struct FVoxelMeshProxySection;

// The rendering thread's copy of a voxel mesh component: one slot per active section of the component
// when the proxy was made, in section order; a null slot is a section without vertices or indices.
// Nothing is read from the component after construction. The GPU buffers drawn are those the voxel
// mesh asset keeps for every proxy showing it, or, for a component's own sections, this proxy's own.
class VOXELS_API FVoxelMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	// Game thread: takes the asset's GPU copy of its sections (made and uploaded on the asset's first
	// proxy), or converts and uploads the component's own sections.
	explicit FVoxelMeshSceneProxy(UVoxelMeshComponent* Component);
	~FVoxelMeshSceneProxy() override;

	// One batch per visible section with at least one whole triangle, for every view in VisibilityMap.
	void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
		FMeshElementCollector& Collector) const override;
	FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override;
	bool CanBeOccluded() const override;
	uint32 GetMemoryFootprint() const override;

	const TArray<FVoxelMeshProxySection*>& GetSections() const { return Sections; }

private:
	TArray<FVoxelMeshProxySection*> Sections;      // owned
	TRefCountPtr<FVoxelMeshRenderData> RenderData; // what Sections draw; kept alive while this proxy lives
	FMaterialRelevance MaterialRelevance;
};
