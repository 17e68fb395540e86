// The navigation layer against raw Recast/Detour on one map: a 60 m x 60 m floor with 40 boxes taller
// than the agent. Queries run as AAIController::MoveToLocation makes them (projection of the goal, path,
// corners) over the same random pairs; builds use the same settings and the same footprint marking.

#include "Navigation/NavGeometry.h"
#include "Navigation/NavMeshBuilder.h"
#include "Navigation/NavMeshQuery.h"
#include "Navigation/Private/DetourMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <random>

namespace
{
constexpr float HalfSize = 3000.f; // cm
constexpr int32 NumObstacles = 40;
constexpr int32 NumPairs = 512;

// The generator has a fixed seed, so each call returns the same geometry. The query fixture and
// both build benchmarks call this separately and rely on getting one map.
FNavGeometry MakeMap()
{
	FNavGeometry Geometry;
	const FVector A(-HalfSize, -HalfSize, 0.f), B(HalfSize, -HalfSize, 0.f), C(-HalfSize, HalfSize, 0.f), D(HalfSize, HalfSize, 0.f);
	Geometry.AddTriangle(A, B, C);
	// Both triangles wind so that the cross product of their edges points to +Z. Recast takes the
	// slope from that normal, and a floor wound the other way would not count as walkable.
	Geometry.AddTriangle(B, D, C);
	std::mt19937 Random(7);
	std::uniform_real_distribution<float> Position(-HalfSize + 300.f, HalfSize - 300.f);
	std::uniform_real_distribution<float> Size(100.f, 500.f);
	std::uniform_real_distribution<float> Height(200.f, 400.f);
	std::uniform_real_distribution<float> Yaw(0.f, 90.f);
	for (int32 I = 0; I < NumObstacles; ++I)
	{
		const FVector Center(Position(Random), Position(Random), 0.f);
		const FVector Half(Size(Random) * 0.5f, Size(Random) * 0.5f, Height(Random) * 0.5f);
		// Half.Z is also the centre height, so the box stands on the floor: a drawn height of 300
		// gives Half.Z = 150 and a span from 0 to 300. Boxes may overlap one another.
		Geometry.AddBox(FTransform(FRotator(0.f, Yaw(Random), 0.f), FVector(Center.X, Center.Y, Half.Z)), Half);
	}
	return Geometry;
}

FNavMeshBuildSettings MakeSettings(float CellSize)
{
	FNavMeshBuildSettings Settings;
	Settings.CellSize = CellSize;
	Settings.CellHeight = 10.f;
	return Settings;
}

struct FPair
{
	FVector Start;
	FVector End;
};

// Start and end points on the walkable floor, the same for both sides.
TArray<FPair> MakePairs(FNavMeshQuery& Query)
{
	TArray<FPair> Pairs;
	std::mt19937 Random(11);
	std::uniform_real_distribution<float> Position(-HalfSize + 100.f, HalfSize - 100.f);
	// Draws points until one projects onto the mesh within 5 cm sideways, which rejects those
	// inside or too close to an obstacle. It loops forever on a mesh with no walkable floor.
	auto OnFloor = [&](FVector& Out)
	{
		for (;;)
		{
			FNavLocation Location;
			const FVector Candidate(Position(Random), Position(Random), 0.f);
			if (Query.ProjectPoint(Candidate, Location, FVector(5.f, 5.f, 50.f)))
			{
				// The drawn point is kept, not the projected one, so the timed queries still have
				// real projection work to do.
				Out = Candidate;
				return;
			}
		}
	};
	while (Pairs.Num() < NumPairs)
	{
		FPair Pair;
		OnFloor(Pair.Start);
		OnFloor(Pair.End);
		Pairs.Add(Pair);
	}
	return Pairs;
}

// Members initialise in declaration order and each needs the ones before it: the mesh is built
// from Geometry, Query refers to *Mesh, and the pairs are tested with Query. The build must
// succeed, as *Mesh is dereferenced unchecked.
struct FMapFixture
{
	FNavGeometry Geometry = MakeMap();
	std::unique_ptr<FNavMesh> Mesh = FNavMeshBuilder::Build(Geometry, MakeSettings(20.f));
	FNavMeshQuery Query{*Mesh};
	TArray<FPair> Pairs = MakePairs(Query);
};

// Built on the first call. Both query benchmarks call this ahead of their timed loop, so the mesh
// build does not count towards query time.
FMapFixture& GetMap()
{
	static FMapFixture Map;
	return Map;
}

void BM_PathQuery_Engine(benchmark::State& State)
{
	FMapFixture& Map = GetMap();
	FNavPathQueryOptions Options;
	int32 Index = 0;
	int64 Corners = 0;
	for (auto _ : State)
	{
		const FPair& Pair = Map.Pairs[Index++ % NumPairs];
		FNavLocation Goal;
		// A goal that fails to project adds no corners, but its iteration still counts in the
		// average.
		if (Map.Query.ProjectPoint(Pair.End, Goal, Options.QueryExtent))
		{
			const FNavPathResult Path = Map.Query.FindPath(FNavLocation(Pair.Start), Goal, Options);
			Corners += Path.Points.Num();
			benchmark::DoNotOptimize(Path.Points.GetData());
		}
	}
	State.counters["corners/query"] = benchmark::Counter(static_cast<double>(Corners), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathQuery_Engine);

void BM_PathQuery_RawDetour(benchmark::State& State)
{
	FMapFixture& Map = GetMap();
	dtNavMeshQuery* Query = dtAllocNavMeshQuery();
	// The raw query runs on the Detour mesh inside the engine's own FNavMesh, so the two query
	// benchmarks differ in the query layer and not in the polygons.
	Query->init(Map.Mesh->GetImpl().Mesh, 2048);
	dtQueryFilter Filter;
	Filter.setIncludeFlags(NavPolyFlag_Walk);
	const float Extent[3] = {0.5f, 2.5f, 0.5f};
	dtPolyRef Polys[256];
	float Straight[256 * 3];
	int32 Index = 0;
	int64 Corners = 0;
	for (auto _ : State)
	{
		const FPair& Pair = Map.Pairs[Index++ % NumPairs];
		// Converts centimetres with Z up to metres with Y up, as (X, Z, -Y) * 0.01: the point
		// (1200, -500, 0) becomes (12, 0, 5). Negating Y keeps the handedness.
		const float StartIn[3] = {Pair.Start.X * 0.01f, Pair.Start.Z * 0.01f, -Pair.Start.Y * 0.01f};
		const float EndIn[3] = {Pair.End.X * 0.01f, Pair.End.Z * 0.01f, -Pair.End.Y * 0.01f};
		dtPolyRef StartRef = 0, EndRef = 0;
		float StartPos[3], EndPos[3];
		Query->findNearestPoly(StartIn, Extent, &Filter, &StartRef, StartPos);
		Query->findNearestPoly(EndIn, Extent, &Filter, &EndRef, EndPos);
		// A zero reference means that no polygon lay within Extent. The iteration still counts,
		// with no corners.
		if (StartRef == 0 || EndRef == 0)
		{
			continue;
		}
		int NumPolys = 0;
		// If the goal cannot be reached, Detour returns the corridor to the polygon it found
		// closest to it, so such a pair still yields corners.
		Query->findPath(StartRef, EndRef, StartPos, EndPos, &Filter, Polys, &NumPolys, 256);
		int NumStraight = 0;
		if (NumPolys > 0)
		{
			Query->findStraightPath(StartPos, EndPos, Polys, NumPolys, Straight, nullptr, nullptr, &NumStraight, 256);
		}
		Corners += NumStraight;
		benchmark::DoNotOptimize(Straight);
	}
	State.counters["corners/query"] = benchmark::Counter(static_cast<double>(Corners), benchmark::Counter::kAvgIterations);
	dtFreeNavMeshQuery(Query);
}
BENCHMARK(BM_PathQuery_RawDetour);

void BM_Build_Engine(benchmark::State& State)
{
	const FNavGeometry Geometry = MakeMap();
	const FNavMeshBuildSettings Settings = MakeSettings(static_cast<float>(State.range(0)));
	int64 Polygons = 0;
	for (auto _ : State)
	{
		std::unique_ptr<FNavMesh> Mesh = FNavMeshBuilder::Build(Geometry, Settings);
		// -1 tells a failed build from a mesh without polygons. The mesh is destroyed at the end
		// of the iteration, so freeing it is timed here as it is in the raw version.
		Polygons = Mesh ? Mesh->GetNumPolygons() : -1;
		benchmark::DoNotOptimize(Mesh.get());
	}
	State.counters["polygons"] = static_cast<double>(Polygons);
}
// The argument is the cell size in cm. Going from 20 to 10 takes the grid from about 300 x 300 to
// about 600 x 600 columns, four times as many.
BENCHMARK(BM_Build_Engine)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);

// The same pipeline written out against Recast and Detour directly, on triangles already in metres.
void BM_Build_RawRecast(benchmark::State& State)
{
	const FNavGeometry Geometry = MakeMap();
	const FNavMeshBuildSettings S = MakeSettings(static_cast<float>(State.range(0)));
	const TArray<float> Verts = Geometry.GetRecastVertices();
	const TArray<int32> Tris = Geometry.GetIndices();
	const int NumVerts = Verts.Num() / 3, NumTris = Tris.Num() / 3;
	// Footprints as convex polygons in metres, only those taller than the agent.
	TArray<TArray<float>> Footprints;
	TArray<FVector2D> FootprintHeights;
	for (const FNavGeometry::FFootprint& F : Geometry.GetFootprints())
	{
		// Recast rasterises surfaces, so a closed box is hollow to it. In a box taller than the
		// agent the floor inside has enough headroom to pass as walkable and must be blanked by
		// footprint; in lower ones the height filter removes it.
		if (F.SolidHeight <= S.AgentHeight)
		{
			continue;
		}
		// Added after the height test, together with one entry in FootprintHeights, so that both
		// arrays share an index.
		TArray<float>& Poly = Footprints.AddDefaulted_GetRef();
		for (const FVector2D& P : F.Hull)
		{
			Poly.Append({P.X * 0.01f, 0.f, -P.Y * 0.01f});
		}
		FootprintHeights.Add(FVector2D(F.MinZ * 0.01f, F.MaxZ * 0.01f));
	}
	int64 Polygons = 0;
	for (auto _ : State)
	{
		rcContext Context(false);
		rcConfig Config{};
		Config.cs = S.CellSize * 0.01f;
		Config.ch = S.CellHeight * 0.01f;
		Config.walkableSlopeAngle = S.AgentMaxSlope;
		// Recast wants these in whole cells. Height and radius round up and climb rounds down, so
		// rounding never favours the agent: a radius of 30 cm would take 2 cells of 20 cm, or 3 of
		// 10 cm.
		Config.walkableHeight = static_cast<int>(std::ceil(S.AgentHeight / S.CellHeight));
		Config.walkableClimb = static_cast<int>(std::floor(S.AgentMaxStepHeight / S.CellHeight));
		Config.walkableRadius = static_cast<int>(std::ceil(S.AgentRadius / S.CellSize));
		Config.maxEdgeLen = static_cast<int>(std::ceil(1200.f / S.CellSize));
		Config.maxSimplificationError = S.MaxSimplificationError;
		// The two region settings are used as side lengths in cm and squared into cell counts: 100
		// at a cell size of 20 gives 25 cells.
		Config.minRegionArea = static_cast<int>(rcSqr(S.MinRegionArea / S.CellSize));
		Config.mergeRegionArea = static_cast<int>(rcSqr(S.MergeRegionSize / S.CellSize));
		Config.maxVertsPerPoly = S.MaxVertsPerPoly;
		Config.detailSampleDist = 6.f * Config.cs;
		Config.detailSampleMaxError = Config.ch;
		rcCalcBounds(Verts.GetData(), NumVerts, Config.bmin, Config.bmax);
		Config.bmax[1] += S.AgentHeight * 0.01f;
		rcCalcGridSize(Config.bmin, Config.bmax, Config.cs, &Config.width, &Config.height);

		rcHeightfield* Solid = rcAllocHeightfield();
		rcCreateHeightfield(&Context, *Solid, Config.width, Config.height, Config.bmin, Config.bmax, Config.cs, Config.ch);
		TArray<unsigned char> Areas;
		// Zero is RC_NULL_AREA. The marking below writes just the walkable triangles, so the steep
		// ones keep this value.
		Areas.SetNumZeroed(NumTris);
		rcMarkWalkableTriangles(&Context, Config.walkableSlopeAngle, Verts.GetData(), NumVerts, Tris.GetData(), NumTris, Areas.GetData());
		rcRasterizeTriangles(&Context, Verts.GetData(), NumVerts, Tris.GetData(), Areas.GetData(), NumTris, *Solid, Config.walkableClimb);
		// This filter can turn spans walkable again, so it runs before the two that take
		// walkability away.
		rcFilterLowHangingWalkableObstacles(&Context, Config.walkableClimb, *Solid);
		rcFilterLedgeSpans(&Context, Config.walkableHeight, Config.walkableClimb, *Solid);
		rcFilterWalkableLowHeightSpans(&Context, Config.walkableHeight, *Solid);
		rcCompactHeightfield* Compact = rcAllocCompactHeightfield();
		rcBuildCompactHeightfield(&Context, Config.walkableHeight, Config.walkableClimb, *Solid, *Compact);
		rcFreeHeightField(Solid);
		rcErodeWalkableArea(&Context, Config.walkableRadius, *Compact);
		for (int32 I = 0; I < Footprints.Num(); ++I)
		{
			// The margins allow for heights rounded to cells, so that the floor inside and the
			// roof both fall in range: a box from 0 to 3 m is blanked from -0.1 to 3.2 m. This has
			// to precede the regions, which leave out null cells.
			rcMarkConvexPolyArea(&Context, Footprints[I].GetData(), Footprints[I].Num() / 3, FootprintHeights[I].X - Config.ch,
				FootprintHeights[I].Y + 2.f * Config.ch, RC_NULL_AREA, *Compact);
		}
		rcBuildDistanceField(&Context, *Compact);
		rcBuildRegions(&Context, *Compact, 0, Config.minRegionArea, Config.mergeRegionArea);
		rcContourSet* Contours = rcAllocContourSet();
		rcBuildContours(&Context, *Compact, Config.maxSimplificationError, Config.maxEdgeLen, *Contours);
		rcPolyMesh* PolyMesh = rcAllocPolyMesh();
		rcBuildPolyMesh(&Context, *Contours, Config.maxVertsPerPoly, *PolyMesh);
		rcPolyMeshDetail* Detail = rcAllocPolyMeshDetail();
		rcBuildPolyMeshDetail(&Context, *PolyMesh, *Compact, Config.detailSampleDist, Config.detailSampleMaxError, *Detail);
		for (int I = 0; I < PolyMesh->npolys; ++I)
		{
			// Detour's filter rejects polygons that share no flag with its include mask, so one
			// left at 0 could not be crossed.
			PolyMesh->flags[I] = PolyMesh->areas[I] == RC_WALKABLE_AREA ? 1 : 0;
		}
		// Zeroed, so there are no off-mesh links and the tile sits at 0, 0. The vertices stay in
		// cell units; bmin, cs and ch let Detour turn them into metres.
		dtNavMeshCreateParams Params{};
		Params.verts = PolyMesh->verts;
		Params.vertCount = PolyMesh->nverts;
		Params.polys = PolyMesh->polys;
		Params.polyAreas = PolyMesh->areas;
		Params.polyFlags = PolyMesh->flags;
		Params.polyCount = PolyMesh->npolys;
		Params.nvp = PolyMesh->nvp;
		Params.detailMeshes = Detail->meshes;
		Params.detailVerts = Detail->verts;
		Params.detailVertsCount = Detail->nverts;
		Params.detailTris = Detail->tris;
		Params.detailTriCount = Detail->ntris;
		Params.walkableHeight = S.AgentHeight * 0.01f;
		Params.walkableRadius = S.AgentRadius * 0.01f;
		Params.walkableClimb = S.AgentMaxStepHeight * 0.01f;
		rcVcopy(Params.bmin, PolyMesh->bmin);
		rcVcopy(Params.bmax, PolyMesh->bmax);
		Params.cs = Config.cs;
		Params.ch = Config.ch;
		Params.buildBvTree = true;
		unsigned char* Data = nullptr;
		int DataSize = 0;
		dtCreateNavMeshData(&Params, &Data, &DataSize);
		dtNavMesh* Mesh = dtAllocNavMesh();
		// DT_TILE_FREE_DATA hands Data to the mesh, and dtFreeNavMesh frees it. Data is a packed
		// copy, so the Recast meshes can be freed separately.
		Mesh->init(Data, DataSize, DT_TILE_FREE_DATA);
		Polygons = PolyMesh->npolys;
		benchmark::DoNotOptimize(Mesh);
		dtFreeNavMesh(Mesh);
		rcFreePolyMeshDetail(Detail);
		rcFreePolyMesh(PolyMesh);
		rcFreeContourSet(Contours);
		rcFreeCompactHeightfield(Compact);
	}
	State.counters["polygons"] = static_cast<double>(Polygons);
}
BENCHMARK(BM_Build_RawRecast)->Arg(20)->Arg(10)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
