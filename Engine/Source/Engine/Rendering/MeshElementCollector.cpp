/*
 * Collects mesh batches per view for one frame, reusing pooled batches between frames. A frame
 * runs Setup, then SetPrimitive before each proxy's AllocateMesh and AddMesh calls, and ends with
 * Reset, which invalidates the batches handed out.
 */
#include "Rendering/MeshElementCollector.h"
#include "Rendering/RenderingLog.h"
#include "RenderingThread.h"

FMeshElementCollector::~FMeshElementCollector() = default;

FMeshBatch& FMeshElementCollector::AllocateMesh()
{
	if (NumMeshesUsed == int32(MeshPool.size()))
	{
		// Each batch has its own heap allocation, so references handed out earlier survive growth
		// of the pool.
		MeshPool.push_back(std::make_unique<FMeshBatch>());
	}
	else
	{
		*MeshPool[size_t(NumMeshesUsed)] = FMeshBatch();
	}
	return *MeshPool[size_t(NumMeshesUsed++)];
}

void FMeshElementCollector::AddMesh(int32 ViewIndex, FMeshBatch& MeshBatch)
{
	if (!ViewMeshes.IsValidIndex(ViewIndex))
	{
		return;
	}
	if (!MeshBatch.VertexFactory || !MeshBatch.MaterialRenderProxy || MeshBatch.Elements.Num() == 0)
	{
		if (!bWarnedInvalidMesh)
		{
			bWarnedInvalidMesh = true;
			UE_LOG(LogRendering, Warning, TEXT("a mesh batch without a vertex factory, material or element was dropped"));
		}
		return;
	}
	FMeshBatchAndRelevance Entry;
	// Only the address is kept, so one batch can serve several views, and edits made after this
	// call show in all of them.
	Entry.Mesh = &MeshBatch;
	Entry.PrimitiveSceneProxy = CurrentProxy;
	ViewMeshes[ViewIndex].Add(Entry);
}

int32 FMeshElementCollector::GetMeshBatchCount(int32 ViewIndex) const
{
	return ViewMeshes.IsValidIndex(ViewIndex) ? ViewMeshes[ViewIndex].Num() : 0;
}

uint32 FMeshElementCollector::GetMeshElementCount(int32 ViewIndex) const
{
	uint32 Count = 0;
	if (ViewMeshes.IsValidIndex(ViewIndex))
	{
		for (const FMeshBatchAndRelevance& Entry : ViewMeshes[ViewIndex])
		{
			Count += uint32(Entry.Mesh->Elements.Num());
		}
	}
	return Count;
}

void FMeshElementCollector::Setup(int32 NumViews)
{
	Reset();
	ViewMeshes.SetNum(NumViews);
}

void FMeshElementCollector::Reset()
{
	// These entries point into the pool, so they go before its slots are recycled.
	for (TArray<FMeshBatchAndRelevance>& Meshes : ViewMeshes)
	{
		Meshes.Reset();
	}
	// Batches hold uniform buffers; drop them now rather than when the slot is reused.
	for (int32 Index = 0; Index < NumMeshesUsed; ++Index)
	{
		MeshPool[size_t(Index)]->Elements.Reset();
	}
	NumMeshesUsed = 0;
	OneFrameResources.clear();
	CurrentProxy = nullptr;
}
