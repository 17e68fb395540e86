#pragma once

#include "Voxels.h"
#include "Rendering/MaterialRelevance.h"
#include "Rendering/PrimitiveSceneProxy.h"

class UVoxelMeshComponent;
struct FVoxelMeshProxySection;

// The rendering thread's copy of a voxel mesh component: one slot per active section of the component
// when the proxy was made, in section order; a null slot is a section without vertices or indices.
// Nothing is read from the component after construction.
class VOXELS_API FVoxelMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	// Game thread: converts and copies the active sections and enqueues their resources.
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
	TArray<FVoxelMeshProxySection*> Sections; // owned
	FMaterialRelevance MaterialRelevance;
};
