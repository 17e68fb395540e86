#pragma once

#include "Voxels.h"
#include "Rendering/MaterialRelevance.h"
#include "RHI/RefCountPtr.h"
#include "Rendering/PrimitiveSceneProxy.h"

class FVoxelMeshRenderData;
class UVoxelMeshComponent;
struct FVoxelMeshProxySection;

// The rendering thread's copy of a voxel mesh component: one slot per active section of the component,
// in section order; a null slot is a section without vertices or indices. The slots are those of the
// proxy's construction, or of its last UpdateSections_GameThread (a voxel mesh switch); the rendering
// thread never reads the component. The GPU buffers drawn are those the voxel mesh asset keeps for every
// proxy showing it, or, for a component's own sections, this proxy's own.
class VOXELS_API FVoxelMeshSceneProxy : public FPrimitiveSceneProxy
{
public:
	// Game thread: takes the asset's GPU copy of its sections (made and uploaded on the asset's first
	// proxy), or converts and uploads the component's own sections.
	explicit FVoxelMeshSceneProxy(UVoxelMeshComponent* Component);
	~FVoxelMeshSceneProxy() override;

	// Game thread: the component's active sections and materials as they are now replace the proxy's,
	// by a render command (the frames queued before still draw the old ones). Uploads nothing when the
	// sections are an asset's that was shown before.
	void UpdateSections_GameThread(UVoxelMeshComponent* Component);

	// One batch per visible section with at least one whole triangle, for every view in VisibilityMap.
	void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
		FMeshElementCollector& Collector) const override;
	FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const override;
	bool CanBeOccluded() const override;
	uint32 GetMemoryFootprint() const override;

	const TArray<FVoxelMeshProxySection*>& GetSections() const { return Sections; }

private:
	// Game thread: one slot per active section of Component, drawing OutRenderData.
	static void GatherSections(
		UVoxelMeshComponent* Component, TArray<FVoxelMeshProxySection*>& OutSections, TRefCountPtr<FVoxelMeshRenderData>& OutRenderData);
	static void DeleteSections(TArray<FVoxelMeshProxySection*>& InSections);

	TArray<FVoxelMeshProxySection*> Sections;      // owned
	TRefCountPtr<FVoxelMeshRenderData> RenderData; // what Sections draw; kept alive while this proxy lives
	FMaterialRelevance MaterialRelevance;
};
