#pragma once

#include "CoreMinimal.h"
#include "Rendering/SceneView.h"
#include "Rendering/SceneViewFamily.h"

#include <vector>

class FScene;
class FMeshElementCollector;
class FRHICommandListImmediate;
struct FMeshBatch;
struct FMeshBatchAndRelevance;

// What one scene render did, for tests and the frame statistics.
struct FSceneRenderStats
{
	int32 NumPrimitives = 0;        // in the scene
	int32 NumVisiblePrimitives = 0; // inside a view's frustum and relevant
	int32 NumMeshBatches = 0;
	int32 NumDrawCalls = 0;
	uint32 NumTriangles = 0;
};

// Draws one frame of one scene for a family of views (rendering thread): frustum culling into a
// visibility mask per primitive, view relevance, the proxies' dynamic mesh elements, then per view the
// opaque batches, the sky, translucent batches back to front and the foreground group.
class FSceneRenderer
{
public:
	FSceneRenderer(FScene& InScene, const TArray<FSceneViewInitOptions>& ViewOptions, float WorldTime, uint32 FrameNumber);

	void Render(FRHICommandListImmediate& RHICmdList, FMeshElementCollector& Collector);
	const FSceneRenderStats& GetStats() const { return Stats; }
	// Per primitive of the scene (its packed index), bit v set when visible in view v; after Render.
	const TArray<uint32>& GetVisibilityMasks() const { return VisibilityMasks; }

private:
	void ComputeVisibility();
	void GatherDynamicMeshElements(FMeshElementCollector& Collector);
	void DrawView(FRHICommandListImmediate& RHICmdList, int32 ViewIndex, const FMeshElementCollector& Collector);
	void DrawBatches(FRHICommandListImmediate& RHICmdList, const FSceneView& View, class FRHIUniformBuffer* ViewUniformBuffer,
		const TArray<const FMeshBatchAndRelevance*>& Batches);

	FScene& Scene;
	FSceneViewFamily Family;
	std::vector<FSceneView> Views;
	TArray<uint32> VisibilityMasks;
	FSceneRenderStats Stats;
};
