#pragma once

#include "AIModule.h"
#include "Navigation/NavMeshTypes.h"

#include <memory>

// A built navigation mesh: walkable polygons over the level, read-only once built. It owns its Detour
// data; queries (FNavMeshQuery) keep a reference and must not outlive it. Made by FNavMeshBuilder.
class AIMODULE_API FNavMesh
{
public:
	struct FImpl; // module-internal: the Detour mesh

	explicit FNavMesh(std::unique_ptr<FImpl> InImpl, const FNavMeshBuildSettings& InSettings, const FBox& InBounds);
	~FNavMesh();
	FNavMesh(const FNavMesh&) = delete;
	FNavMesh& operator=(const FNavMesh&) = delete;

	const FNavMeshBuildSettings& GetSettings() const { return Settings; }
	// Bounds of the geometry the mesh was built from, engine units.
	const FBox& GetBounds() const { return Bounds; }
	int32 GetNumPolygons() const;
	// The walkable polygons' outlines (engine units), for debugging and tests.
	TArray<TArray<FVector>> GetPolygons() const;

	FImpl& GetImpl() const { return *Impl; }

private:
	std::unique_ptr<FImpl> Impl;
	FNavMeshBuildSettings Settings;
	FBox Bounds;
};
