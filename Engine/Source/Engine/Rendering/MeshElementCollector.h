#pragma once

#include "EngineModule.h"
#include "Rendering/MeshBatch.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class FPrimitiveSceneProxy;

// A mesh a proxy handed over for a view, with the proxy that made it.
struct FMeshBatchAndRelevance
{
	const FMeshBatch* Mesh = nullptr;
	const FPrimitiveSceneProxy* PrimitiveSceneProxy = nullptr;
};

// Gathers the dynamic meshes of one frame (rendering thread). Proxies allocate batches here and add
// them to the views they are visible in; batches and one-frame resources live until Reset.
class ENGINE_API FMeshElementCollector
{
public:
	FMeshElementCollector() = default;
	FMeshElementCollector(const FMeshElementCollector&) = delete;
	FMeshElementCollector& operator=(const FMeshElementCollector&) = delete;
	~FMeshElementCollector();

	// A fresh batch with one default element, owned by the collector.
	FMeshBatch& AllocateMesh();
	// Adds the batch to view ViewIndex. A batch without a vertex factory or material is dropped (with a
	// warning once), as is one for a view that does not exist.
	void AddMesh(int32 ViewIndex, FMeshBatch& MeshBatch);

	// An object that lives until the end of the frame (for example a material proxy made per frame).
	template <typename T, typename... ArgTypes>
	T& AllocateOneFrameResource(ArgTypes&&... Args)
	{
		auto Holder = std::make_unique<TOneFrameResource<T>>(std::forward<ArgTypes>(Args)...);
		T& Result = Holder->Value;
		OneFrameResources.push_back(std::move(Holder));
		return Result;
	}

	int32 GetNumViews() const { return ViewMeshes.Num(); }
	int32 GetMeshBatchCount(int32 ViewIndex) const;
	uint32 GetMeshElementCount(int32 ViewIndex) const;
	const TArray<FMeshBatchAndRelevance>& GetMeshBatches(int32 ViewIndex) const { return ViewMeshes[ViewIndex]; }

	// Renderer side: start a frame for NumViews views; set the proxy whose meshes are gathered next.
	void Setup(int32 NumViews);
	void SetPrimitive(const FPrimitiveSceneProxy* InPrimitiveSceneProxy) { CurrentProxy = InPrimitiveSceneProxy; }
	// Frees the frame's batches (kept for reuse) and one-frame resources.
	void Reset();

private:
	struct FOneFrameResourceBase
	{
		virtual ~FOneFrameResourceBase() = default;
	};
	template <typename T>
	struct TOneFrameResource final : FOneFrameResourceBase
	{
		template <typename... ArgTypes>
		explicit TOneFrameResource(ArgTypes&&... Args) : Value(std::forward<ArgTypes>(Args)...)
		{
		}
		T Value;
	};

	std::vector<std::unique_ptr<FMeshBatch>> MeshPool;
	int32 NumMeshesUsed = 0;
	std::vector<std::unique_ptr<FOneFrameResourceBase>> OneFrameResources;
	TArray<TArray<FMeshBatchAndRelevance>> ViewMeshes;
	const FPrimitiveSceneProxy* CurrentProxy = nullptr;
	bool bWarnedInvalidMesh = false;
};
