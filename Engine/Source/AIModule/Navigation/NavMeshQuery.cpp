/*
 * Answers point and path queries on a Detour navigation mesh, converting engine coordinates to
 * Recast's on the way in and back on the way out. A path query first settles a polygon for both
 * ends, then searches a corridor of polygons, then pulls a string through that corridor to get
 * corners; trouble met on the way is gathered in the result's flags. Point projection and the path
 * ends share one box search, which keeps a polygon only if its nearest point lies inside the box.
 * The Detour query, the filter and the scratch arrays are shared between calls, so even the const
 * methods change state.
 */
#include "Navigation/NavMeshQuery.h"

#include "Navigation/Private/DetourMesh.h"
#include "Navigation/Private/RecastUnits.h"

#include <DetourCommon.h>
#include <DetourNavMeshQuery.h>

struct FNavMeshQuery::FImpl
{
	// The raw pointer is why copying is deleted below: two copies would free the same query.
	dtNavMeshQuery* Query = dtAllocNavMeshQuery(); // owned
	dtQueryFilter Filter;
	// Scratch reused by every path query so that a query allocates only its result.
	TArray<dtPolyRef> Polys;
	// Three floats per corner, in Recast's axis order.
	TArray<float> Corners;

	// A polygon must carry the walk flag to be seen by the box searches or crossed by the path
	// search, since both use this one filter.
	FImpl() { Filter.setIncludeFlags(NavPolyFlag_Walk); }
	FImpl(const FImpl&) = delete;
	FImpl& operator=(const FImpl&) = delete;
	~FImpl() { dtFreeNavMeshQuery(Query); }
};

namespace
{
// The nearest point on a polygon that itself lies inside the search box. Detour's own nearest-polygon
// search only asks that a polygon's bounds touch the box, so a large polygon round a corner can
// answer with a point far outside it.
class FNearestInBox : public dtPolyQuery
{
public:
	// Keeps the two pointers, not copies of the arrays, so center and half extents must stay alive
	// and unchanged while the search runs.
	FNearestInBox(const dtNavMeshQuery& InQuery, const float* InCenter, const float* InHalfExtents)
		: Query(InQuery), Center(InCenter), HalfExtents(InHalfExtents)
	{
	}

	// Detour may call this several times for one search, in batches, so the best candidate is kept
	// in members across calls.
	void process(const dtMeshTile* /*Tile*/, dtPoly** /*Polys*/, dtPolyRef* Refs, int Count) override
	{
		for (int I = 0; I < Count; ++I)
		{
			float Closest[3];
			bool bOver = false;
			if (dtStatusFailed(Query.closestPointOnPoly(Refs[I], Center, Closest, &bOver)))
			{
				continue;
			}
			bool bInside = true;
			for (int Axis = 0; Axis < 3; ++Axis)
			{
				// The small slack keeps a point lying on the box face from being lost to rounding:
				// a half extent of 0.5 accepts offsets up to 0.50015. A point must pass on all
				// three axes.
				bInside &= FMath::Abs(Closest[Axis] - Center[Axis]) <= HalfExtents[Axis] * 1.0001f + 1.e-4f;
			}
			const float DistanceSq = dtVdistSqr(Center, Closest);
			// The strict comparison keeps the first of several equally near polygons.
			if (bInside && DistanceSq < BestDistanceSq)
			{
				BestDistanceSq = DistanceSq;
				BestRef = Refs[I];
				bBestOverPoly = bOver;
				dtVcopy(BestPoint, Closest);
			}
		}
	}

	// Still 0, Detour's null reference, after a search that found nothing; BestPoint is then
	// meaningless and callers must test this first.
	dtPolyRef BestRef = 0;
	float BestPoint[3] = {0.f, 0.f, 0.f};
	bool bBestOverPoly = false;

private:
	const dtNavMeshQuery& Query;
	const float* Center;
	const float* HalfExtents;
	// Close to the largest float, so the first candidate inside the box wins.
	float BestDistanceSq = 3.4e38f;
};
}

FNavMeshQuery::FNavMeshQuery(const FNavMesh& InMesh, int32 MaxSearchNodes) : Mesh(InMesh), Impl(std::make_unique<FImpl>())
{
	// The node count limits how far a path search can spread before it reports running out of
	// nodes; it is raised to at least 1.
	verify(dtStatusSucceed(Impl->Query->init(Mesh.GetImpl().Mesh, FMath::Max(MaxSearchNodes, 1))));
}

FNavMeshQuery::~FNavMeshQuery() = default;

bool FNavMeshQuery::ProjectPoint(const FVector& Point, FNavLocation& OutLocation, const FVector& Extent) const
{
	float Center[3], HalfExtents[3];
	RecastUnits::ToRecast(Point, Center);
	RecastUnits::ExtentToRecast(Extent, HalfExtents);
	FNearestInBox Nearest(*Impl->Query, Center, HalfExtents);
	Impl->Query->queryPolygons(Center, HalfExtents, &Impl->Filter, &Nearest);
	// On failure OutLocation keeps whatever the caller had in it.
	if (Nearest.BestRef == 0)
	{
		return false;
	}
	OutLocation = FNavLocation(RecastUnits::FromRecast(Nearest.BestPoint), Nearest.BestRef);
	return true;
}

FNavPathResult FNavMeshQuery::FindPath(const FNavLocation& Start, const FNavLocation& End, const FNavPathQueryOptions& Options) const
{
	FNavPathResult Out;
	dtNavMeshQuery& Query = *Impl->Query;
	const dtQueryFilter& Filter = Impl->Filter;
	float HalfExtents[3];
	RecastUnits::ExtentToRecast(Options.QueryExtent, HalfExtents);

	float StartPos[3], EndPos[3];
	RecastUnits::ToRecast(Start.Location, StartPos);
	RecastUnits::ToRecast(End.Location, EndPos);
	// An end that brings a polygon reference skips the box search, and its position is used as
	// given.
	dtPolyRef StartRef = Start.NodeRef;
	dtPolyRef EndRef = End.NodeRef;
	if (StartRef == 0)
	{
		FNearestInBox Nearest(Query, StartPos, HalfExtents);
		Query.queryPolygons(StartPos, HalfExtents, &Filter, &Nearest);
		StartRef = Nearest.BestRef;
		// The path begins at the snapped point, not at the requested one. If nothing was found
		// this copies zeros, which go unused because the check below returns first.
		dtVcopy(StartPos, Nearest.BestPoint);
	}
	if (EndRef == 0)
	{
		FNearestInBox Nearest(Query, EndPos, HalfExtents);
		Query.queryPolygons(EndPos, HalfExtents, &Filter, &Nearest);
		EndRef = Nearest.BestRef;
		// The goal has a polygon nearby but is not above or below it, so the path can only end
		// beside the goal. A start in the same position is snapped without a flag.
		if (EndRef != 0 && !Nearest.bBestOverPoly)
		{
			Out.Flags |= ENavPathFlags::Partial;
		}
		dtVcopy(EndPos, Nearest.BestPoint);
	}
	// Both ends are tested before returning, so a query with two bad ends reports both flags.
	if (StartRef == 0 || EndRef == 0)
	{
		Out.Result = ENavQueryResult::Fail;
		if (StartRef == 0)
		{
			Out.Flags |= ENavPathFlags::StartOffMesh;
		}
		if (EndRef == 0)
		{
			Out.Flags |= ENavPathFlags::EndOffMesh;
		}
		return Out;
	}

	TArray<dtPolyRef>& Polys = Impl->Polys;
	// The array's length is the limit handed to the path search. Passing false keeps the
	// allocation when a later query asks for fewer polygons.
	Polys.SetNumUninitialized(FMath::Max(Options.MaxPathPolygons, 1), false);
	int NumPolys = 0;
	const dtStatus PathStatus = Query.findPath(StartRef, EndRef, StartPos, EndPos, &Filter, Polys.GetData(), &NumPolys, Polys.Num());
	if (dtStatusFailed(PathStatus) || NumPolys == 0)
	{
		Out.Result = ENavQueryResult::Error;
		return Out;
	}
	// Running out of nodes or buffer is not a failure by itself: the corridor found so far is
	// still used and the flag tells the caller.
	if (dtStatusDetail(PathStatus, DT_OUT_OF_NODES))
	{
		Out.Flags |= ENavPathFlags::OutOfNodes;
	}
	if (dtStatusDetail(PathStatus, DT_BUFFER_TOO_SMALL))
	{
		Out.Flags |= ENavPathFlags::Truncated;
	}
	// Two cases end here: the search could not get to the goal, or the corridor was cut to fit the
	// buffer. Detour marks only the first as a partial result, so a merely cut corridor is flagged
	// Truncated and not Partial.
	if (Polys[NumPolys - 1] != EndRef)
	{
		// The corridor stops short of the goal: aim for the point of its last polygon nearest the goal.
		if (dtStatusDetail(PathStatus, DT_PARTIAL_RESULT))
		{
			Out.Flags |= ENavPathFlags::Partial;
		}
		float Closest[3];
		if (dtStatusSucceed(Query.closestPointOnPoly(Polys[NumPolys - 1], EndPos, Closest, nullptr)))
		{
			dtVcopy(EndPos, Closest);
		}
	}

	TArray<float>& Corners = Impl->Corners;
	// At least two, since even a straight path has a start and an end corner. With 256 corners the
	// buffer holds 768 floats.
	const int32 MaxCorners = FMath::Max(Options.MaxCorners, 2);
	Corners.SetNumUninitialized(MaxCorners * 3, false);
	int NumCorners = 0;
	const dtStatus StraightStatus = Query.findStraightPath(
		StartPos, EndPos, Polys.GetData(), NumPolys, Corners.GetData(), nullptr, nullptr, &NumCorners, MaxCorners);
	if (dtStatusFailed(StraightStatus) || NumCorners == 0)
	{
		Out.Result = ENavQueryResult::Error;
		return Out;
	}
	if (dtStatusDetail(StraightStatus, DT_BUFFER_TOO_SMALL))
	{
		Out.Flags |= ENavPathFlags::Truncated;
	}
	// Partial may have been set by the goal lookup or by the corridor, so this one test after both
	// covers either cause. Points is still empty here, as a failed result requires.
	if (Out.IsPartial() && !Options.bAllowPartialPath)
	{
		Out.Result = ENavQueryResult::Fail;
		return Out;
	}
	Out.Points.SetNumUninitialized(NumCorners);
	for (int32 I = 0; I < NumCorners; ++I)
	{
		Out.Points[I] = RecastUnits::FromRecast(&Corners[I * 3]);
	}
	Out.Result = ENavQueryResult::Success;
	return Out;
}

// Starts at the second point, so an empty or one-point path has length 0. Corners (0,0,0),
// (300,0,0) and (300,400,0) give 300 + 400 = 700.
float FNavPathResult::GetLength() const
{
	float Length = 0.f;
	for (int32 I = 1; I < Points.Num(); ++I)
	{
		Length += FVector::Dist(Points[I - 1], Points[I]);
	}
	return Length;
}
