#pragma once

#include "CoreMinimal.h"
#include "Voxels.h"
#include "VoxelMeshSection.h"

#include <atomic>

struct FVoxelMeshRenderSection;

// The GPU copy of a list of voxel mesh sections, one slot per section in section order; a null slot is
// a section without vertices or without indices. A voxel mesh asset keeps one for its default sections,
// which every proxy that shows the asset draws; a proxy of a component's own sections makes its own.
// Reference counted (TRefCountPtr): the asset holds one reference and every proxy drawing it another,
// so the buffers outlive the asset while a proxy still draws them. Whoever drops the last reference,
// on whichever thread, the resources are released and the data deleted by a render command, after
// every frame queued before.
class VOXELS_API FVoxelMeshRenderData
{
public:
	// Game thread: converts and copies Sections and enqueues the initialisation of their resources.
	explicit FVoxelMeshRenderData(const TArray<FVoxelMeshSection>& Sections);
	FVoxelMeshRenderData(const FVoxelMeshRenderData&) = delete;
	FVoxelMeshRenderData& operator=(const FVoxelMeshRenderData&) = delete;

	// Fixed for the data's life; read on any thread.
	const TArray<FVoxelMeshRenderSection*>& GetSections() const { return Sections; }

	uint32 AddRef() const;
	uint32 Release() const;

private:
	// Rendering thread, through Release only.
	~FVoxelMeshRenderData();

	TArray<FVoxelMeshRenderSection*> Sections; // owned
	mutable std::atomic<int32> NumRefs{0};
};
