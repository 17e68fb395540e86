#pragma once

#include "AIModule.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshTypes.h"

#include <memory>

struct AIMODULE_API FNavPathQueryOptions
{
	// Half size of the box searched around a point for the nearest polygon, cm.
	FVector QueryExtent = FVector(50.f, 50.f, 250.f);
	// Accept a path that ends at the point nearest to an unreachable or off-mesh goal.
	bool bAllowPartialPath = true;
	int32 MaxPathPolygons = 256; // [Limit: >= 1] longer corridors come back flagged Truncated
	int32 MaxCorners = 256;      // [Limit: >= 2]
};

// Queries on one navigation mesh: projection of points and shortest paths as corner lists. Keeps
// search state, so one query object serves one thread; it refers to the mesh and must not outlive it.
class AIMODULE_API FNavMeshQuery
{
public:
	struct FImpl; // module-internal: the Detour query

	explicit FNavMeshQuery(const FNavMesh& InMesh, int32 MaxSearchNodes = 2048);
	~FNavMeshQuery();
	FNavMeshQuery(const FNavMeshQuery&) = delete;
	FNavMeshQuery& operator=(const FNavMeshQuery&) = delete;

	// The nearest point on the mesh to Point within the box of half size Extent (cm); false when the box
	// holds no walkable polygon.
	bool ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent) const;

	// Shortest path from Start to End. Ends without a polygon reference are looked up within the query
	// extent; an End that lies beside the mesh (inside an obstacle, past an edge) is reached as far as
	// the mesh goes and flagged Partial, like an End that cannot be reached. Partial paths are failures
	// unless Options allow them.
	FNavPathResult FindPath(const FNavLocation& Start, const FNavLocation& End, const FNavPathQueryOptions& Options = {}) const;
	FNavPathResult FindPath(const FVector& Start, const FVector& End, const FNavPathQueryOptions& Options = {}) const
	{
		return FindPath(FNavLocation(Start), FNavLocation(End), Options);
	}

	const FNavMesh& GetNavMesh() const { return Mesh; }

private:
	const FNavMesh& Mesh;
	std::unique_ptr<FImpl> Impl;
};
