/*
 * Turns blocking triangles into a Detour navigation mesh of one tile. Build checks the settings,
 * voxelises and filters the surfaces, erodes them by the agent radius and clears the solids, then
 * derives regions, contours, polygons and a detail mesh. Each stage reads what earlier ones left
 * in the shared scratch objects, so their order is fixed. A failure returns null, with a message
 * if the caller asked for one.
 */
#include "Navigation/NavMeshBuilder.h"

#include "Navigation/Private/DetourMesh.h"
#include "Navigation/Private/RecastUnits.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <utility>

// Returns an empty string when the settings can be used, else the first problem found. Build
// relies on this before it divides by the cell sizes.
FString FNavMeshBuildSettings::Validate() const
{
	auto Positive = [](float Value) { return Value > 0.f && FMath::IsFinite(Value); };
	if (!Positive(CellSize))
	{
		return FString::Printf(TEXT("CellSize must be above 0 (is %g)"), CellSize);
	}
	if (!Positive(CellHeight))
	{
		return FString::Printf(TEXT("CellHeight must be above 0 (is %g)"), CellHeight);
	}
	// The tests here are negated comparisons so that NaN, which fails every comparison, is
	// rejected too.
	if (!(AgentRadius >= 0.f))
	{
		return FString::Printf(TEXT("AgentRadius must not be negative (is %g)"), AgentRadius);
	}
	// Recast needs at least three cells of headroom. With CellHeight 10, an agent of 30 is just
	// tall enough.
	if (!(AgentHeight >= 3.f * CellHeight))
	{
		return FString::Printf(TEXT("AgentHeight must be at least three CellHeights (is %g, CellHeight %g)"), AgentHeight, CellHeight);
	}
	if (!(AgentMaxStepHeight >= 0.f))
	{
		return FString::Printf(TEXT("AgentMaxStepHeight must not be negative (is %g)"), AgentMaxStepHeight);
	}
	if (!(AgentMaxSlope >= 0.f && AgentMaxSlope < 90.f))
	{
		return FString::Printf(TEXT("AgentMaxSlope must be from 0 up to below 90 degrees (is %g)"), AgentMaxSlope);
	}
	if (!(MinRegionArea >= 0.f) || !(MergeRegionSize >= 0.f) || !(MaxSimplificationError >= 0.f))
	{
		return TEXT("MinRegionArea, MergeRegionSize and MaxSimplificationError must not be negative");
	}
	// Detour polygons have a fixed array of DT_VERTS_PER_POLYGON vertices, so a larger polygon
	// could not be stored.
	if (MaxVertsPerPoly < 3 || MaxVertsPerPoly > DT_VERTS_PER_POLYGON)
	{
		return FString::Printf(TEXT("MaxVertsPerPoly must be from 3 to %d (is %d)"), DT_VERTS_PER_POLYGON, MaxVertsPerPoly);
	}
	return FString();
}

namespace
{
// Keeps Recast's error messages so that a failed build can say why.
class FRecastContext : public rcContext
{
public:
	FRecastContext() : rcContext(true) { enableTimer(false); }
	FString LastError;

protected:
	void doLog(const rcLogCategory Category, const char* Message, const int /*Length*/) override
	{
		if (Category == RC_LOG_ERROR)
		{
			// A later error replaces an earlier one, so a failed step reports the most recent
			// message.
			LastError = Message;
		}
	}
};

// Frees what Recast allocated on every way out of Build.
struct FRecastScratch
{
	rcHeightfield* Solid = rcAllocHeightfield();
	rcCompactHeightfield* Compact = rcAllocCompactHeightfield();
	rcContourSet* Contours = rcAllocContourSet();
	rcPolyMesh* PolyMesh = rcAllocPolyMesh();
	rcPolyMeshDetail* Detail = rcAllocPolyMeshDetail();

	FRecastScratch() = default;
	// Copying is forbidden because two copies would free the same Recast objects.
	FRecastScratch(const FRecastScratch&) = delete;
	FRecastScratch& operator=(const FRecastScratch&) = delete;
	~FRecastScratch()
	{
		rcFreeHeightField(Solid);
		rcFreeCompactHeightfield(Compact);
		rcFreeContourSet(Contours);
		rcFreePolyMesh(PolyMesh);
		rcFreePolyMeshDetail(Detail);
	}
};

// Cell sizes are in metres, but the agent's height, climb and radius are counted in cells. Height
// and radius round up and climb rounds down, so rounding never lets the agent through where it
// would not fit. With cells 20 wide and 10 high, height 175 becomes 18 cells, step 35 becomes 3,
// and radius 35 becomes 2.
rcConfig MakeConfig(const FNavMeshBuildSettings& S, const float* BMin, const float* BMax)
{
	rcConfig Config{};
	Config.cs = S.CellSize * RecastUnits::ToMetres;
	Config.ch = S.CellHeight * RecastUnits::ToMetres;
	Config.walkableSlopeAngle = S.AgentMaxSlope;
	Config.walkableHeight = FMath::CeilToInt(S.AgentHeight / S.CellHeight);
	Config.walkableClimb = FMath::FloorToInt(S.AgentMaxStepHeight / S.CellHeight);
	Config.walkableRadius = FMath::CeilToInt(S.AgentRadius / S.CellSize);
	// Long border edges are split at 1200 cm, which is 60 cells when CellSize is 20.
	Config.maxEdgeLen = FMath::CeilToInt(1200.f / S.CellSize);
	Config.maxSimplificationError = S.MaxSimplificationError;
	// The setting is used as the side of a square in cm: 100 with CellSize 20 gives 5 by 5, so 25
	// cells. The merge size works the same way.
	Config.minRegionArea = static_cast<int>(FMath::Square(S.MinRegionArea / S.CellSize));
	Config.mergeRegionArea = static_cast<int>(FMath::Square(S.MergeRegionSize / S.CellSize));
	Config.maxVertsPerPoly = S.MaxVertsPerPoly;
	Config.detailSampleDist = 6.f * Config.cs;
	Config.detailSampleMaxError = Config.ch;
	rcVcopy(Config.bmin, BMin);
	rcVcopy(Config.bmax, BMax);
	// Needs the bounds and the cell size set above, since it divides one by the other.
	rcCalcGridSize(Config.bmin, Config.bmax, Config.cs, &Config.width, &Config.height);
	return Config;
}

// Marks the spans inside a closed solid unwalkable, and those on its top where it is taller than the
// agent. A vertical ray through each cell centre crosses the solid's surface at sorted heights
// C0 < C1 < C2 ...; [C0, C1], [C2, C3] ... are inside. Crossings are counted with a top-left rule, so
// a ray through an edge or a corner shared by several triangles counts it once. A column with an odd
// number of crossings (the mesh is not closed there) is left alone.
void MarkClosedSolid(const float* Verts, const int32* Tris, int32 NumTris, float AgentHeight, rcCompactHeightfield& Chf)
{
	const float CellSize = Chf.cs;
	struct FCrossing
	{
		int32 Cell;
		float Height;
	};
	TArray<FCrossing> Crossings;
	for (int32 T = 0; T < NumTris; ++T)
	{
		const float* A = &Verts[Tris[T * 3] * 3];
		const float* B = &Verts[Tris[T * 3 + 1] * 3];
		const float* C = &Verts[Tris[T * 3 + 2] * 3];
		// Twice the triangle's signed area seen from above. Recast's Y axis is up, so the plan
		// view uses X and Z, elements 0 and 2.
		double Area = (double(B[0]) - A[0]) * (double(C[2]) - A[2]) - (double(B[2]) - A[2]) * (double(C[0]) - A[0]);
		if (Area == 0.0)
		{
			continue; // seen edge-on from above: a wall, no crossing
		}
		if (Area < 0.0)
		{
			// Swaps local pointers only and leaves the mesh as it is. Afterwards the inside of
			// every triangle has positive edge values, whatever its winding was, which is why any
			// winding is accepted.
			std::swap(B, C);
			Area = -Area;
		}
		const float MinX = FMath::Min(A[0], FMath::Min(B[0], C[0])), MaxX = FMath::Max(A[0], FMath::Max(B[0], C[0]));
		const float MinZ = FMath::Min(A[2], FMath::Min(B[2], C[2])), MaxZ = FMath::Max(A[2], FMath::Max(B[2], C[2]));
		// Limits the loop to cells whose centres lie within the triangle's bounds and the grid.
		// With 0.2 m cells and a triangle from 0.45 to 0.95 m, X0 is 2 (centre 0.5) and X1 is 4
		// (centre 0.9). A triangle that covers no centre gives an empty range.
		const int32 X0 = FMath::Max(0, FMath::CeilToInt((MinX - Chf.bmin[0]) / CellSize - 0.5f));
		const int32 X1 = FMath::Min(Chf.width - 1, FMath::FloorToInt((MaxX - Chf.bmin[0]) / CellSize - 0.5f));
		const int32 Z0 = FMath::Max(0, FMath::CeilToInt((MinZ - Chf.bmin[2]) / CellSize - 0.5f));
		const int32 Z1 = FMath::Min(Chf.height - 1, FMath::FloorToInt((MaxZ - Chf.bmin[2]) / CellSize - 0.5f));
		// Must follow the swap, so that the weights below match A, B and C.
		const float* Corners[3] = {A, B, C};
		for (int32 Z = Z0; Z <= Z1; ++Z)
		{
			for (int32 X = X0; X <= X1; ++X)
			{
				const double PX = Chf.bmin[0] + (X + 0.5) * CellSize, PZ = Chf.bmin[2] + (Z + 0.5) * CellSize;
				double Weights[3];
				bool bInside = true;
				for (int32 E = 0; E < 3 && bInside; ++E)
				{
					const float* From = Corners[E];
					const float* To = Corners[(E + 1) % 3];
					const double DX = double(To[0]) - From[0], DZ = double(To[2]) - From[2];
					const double Edge = DX * (PZ - From[2]) - DZ * (PX - From[0]);
					// Two triangles lying side by side run their shared edge in opposite
					// directions, so exactly one owns it. On the solid's outline, upper and lower
					// triangles lie on the same side and run it the same way, so both count or
					// neither does, and the number of crossings stays even.
					const bool bOwnsEdge = DZ < 0.0 || (DZ == 0.0 && DX > 0.0);
					bInside = Edge > 0.0 || (Edge == 0.0 && bOwnsEdge);
					// An edge's value weighs the corner opposite it: edge A to B gives the weight
					// of C. The three add up to Area, so the division below yields the surface
					// height at the cell centre.
					Weights[(E + 2) % 3] = Edge;
				}
				if (bInside)
				{
					const double Height = (Weights[0] * A[1] + Weights[1] * B[1] + Weights[2] * C[1]) / Area;
					Crossings.Add({X + Z * Chf.width, static_cast<float>(Height)});
				}
			}
		}
	}
	// Groups the crossings by cell and orders them upwards, so that neighbours in the list pair up
	// as bottom and top.
	Crossings.Sort([](const FCrossing& L, const FCrossing& R) { return L.Cell < R.Cell || (L.Cell == R.Cell && L.Height < R.Height); });
	for (int32 First = 0; First < Crossings.Num();)
	{
		int32 End = First;
		while (End < Crossings.Num() && Crossings[End].Cell == Crossings[First].Cell)
		{
			++End;
		}
		if ((End - First) % 2 == 0)
		{
			const rcCompactCell& Cell = Chf.cells[Crossings[First].Cell];
			for (int32 I = First; I < End; I += 2)
			{
				// Take 0.1 m cells and an agent of 1.8 m. A solid from 0 to 3 m clears floors from
				// -0.05 to 3.2 m, its top included. One from 0 to 1 m clears only up to 0.95 m, so
				// its top at 1 m stays walkable.
				const float Bottom = Crossings[I].Height, Top = Crossings[I + 1].Height;
				// A top stays ground to stand on unless the solid is taller than the agent.
				const float MarkTo = Top - Bottom > AgentHeight ? Top + 2.f * Chf.ch : Top - 0.5f * Chf.ch;
				const unsigned int EndSpan = Cell.index + static_cast<unsigned int>(Cell.count);
				for (unsigned int S = Cell.index; S < EndSpan; ++S)
				{
					// A compact span starts at the floor of an open space, counted in cells above
					// the grid's base.
					const float Floor = Chf.bmin[1] + Chf.spans[S].y * Chf.ch;
					if (Floor >= Bottom - 0.5f * Chf.ch && Floor <= MarkTo)
					{
						Chf.areas[S] = RC_NULL_AREA;
					}
				}
			}
		}
		First = End;
	}
}

// Gives every failure the same form, a null mesh; OutError may be null when the caller wants no
// message.
std::unique_ptr<FNavMesh> Fail(FString* OutError, FString Message)
{
	if (OutError)
	{
		*OutError = MoveTemp(Message);
	}
	return nullptr;
}
}

std::unique_ptr<FNavMesh> FNavMeshBuilder::Build(const FNavGeometry& Geometry, const FNavMeshBuildSettings& Settings, FString* OutError)
{
	if (const FString Problem = Settings.Validate(); !Problem.IsEmpty())
	{
		return Fail(OutError, FString(TEXT("navigation settings: ")) + Problem);
	}
	if (Geometry.IsEmpty())
	{
		return Fail(OutError, TEXT("no blocking geometry to build navigation from"));
	}

	const TArray<float>& Verts = Geometry.GetRecastVertices();
	const TArray<int32>& Tris = Geometry.GetIndices();
	const int32 NumVerts = Verts.Num() / 3;
	const int32 NumTris = Tris.Num() / 3;

	float BMin[3], BMax[3];
	rcCalcBounds(Verts.GetData(), NumVerts, BMin, BMax);
	// Room above the highest surface, so that an agent standing on it still fits in the grid.
	BMax[1] += Settings.AgentHeight * RecastUnits::ToMetres;
	// Must come after the headroom is added, because the configuration copies the bounds.
	const rcConfig Config = MakeConfig(Settings, BMin, BMax);

	FRecastContext Context;
	FRecastScratch Scratch;
	// Reads LastError when called, so the message includes what Recast logged during the failing
	// step.
	auto StepFailed = [&](const TCHAR* Step)
	{
		return Fail(OutError,
			FString::Printf(
				TEXT("navigation build failed at %s%s%s"), Step, Context.LastError.IsEmpty() ? TEXT("") : TEXT(": "), *Context.LastError));
	};

	if (!rcCreateHeightfield(&Context, *Scratch.Solid, Config.width, Config.height, Config.bmin, Config.bmax, Config.cs, Config.ch))
	{
		return StepFailed(TEXT("the heightfield"));
	}
	TArray<unsigned char> Areas;
	// Zero is Recast's unwalkable area. The marking call below changes only triangles that face up
	// within the slope limit, so the rest must start at zero.
	Areas.SetNumZeroed(NumTris);
	rcMarkWalkableTriangles(&Context, Config.walkableSlopeAngle, Verts.GetData(), NumVerts, Tris.GetData(), NumTris, Areas.GetData());
	if (!rcRasterizeTriangles(
			&Context, Verts.GetData(), NumVerts, Tris.GetData(), Areas.GetData(), NumTris, *Scratch.Solid, Config.walkableClimb))
	{
		return StepFailed(TEXT("rasterising the triangles"));
	}
	// This filter can make spans walkable, over low steps, while the next two only take
	// walkability away. Run after them, it could restore spans they had removed.
	rcFilterLowHangingWalkableObstacles(&Context, Config.walkableClimb, *Scratch.Solid);
	rcFilterLedgeSpans(&Context, Config.walkableHeight, Config.walkableClimb, *Scratch.Solid);
	rcFilterWalkableLowHeightSpans(&Context, Config.walkableHeight, *Scratch.Solid);

	if (!rcBuildCompactHeightfield(&Context, Config.walkableHeight, Config.walkableClimb, *Scratch.Solid, *Scratch.Compact))
	{
		return StepFailed(TEXT("the compact heightfield"));
	}
	// Runs before the solids are cleared, so clearing them adds no further agent-radius margin
	// around their outlines.
	if (!rcErodeWalkableArea(&Context, Config.walkableRadius, *Scratch.Compact))
	{
		return StepFailed(TEXT("eroding by the agent radius"));
	}

	// Recast fills no solids: without this, a tall box leaves a walkable island on its top.
	TArray<float> Hull;
	for (const FNavGeometry::FFootprint& Footprint : Geometry.GetFootprints())
	{
		// A solid exactly as tall as the agent keeps its top; only taller ones are cleared.
		if (Footprint.SolidHeight <= Settings.AgentHeight)
		{
			continue;
		}
		Hull.SetNum(Footprint.Hull.Num() * 3);
		for (int32 I = 0; I < Footprint.Hull.Num(); ++I)
		{
			// The height of 0 is a filler, since the marking call uses only the outline's plan
			// position and takes its height range separately.
			RecastUnits::ToRecast(FVector(Footprint.Hull[I], 0.f), &Hull[I * 3]);
		}
		// The margins absorb voxel rounding: with 0.1 m cells, a box from 0 to 3 m clears floors
		// from -0.1 to 3.2 m.
		const float HMin = Footprint.MinZ * RecastUnits::ToMetres - Config.ch;
		const float HMax = Footprint.MaxZ * RecastUnits::ToMetres + 2.f * Config.ch;
		rcMarkConvexPolyArea(&Context, Hull.GetData(), Footprint.Hull.Num(), HMin, HMax, RC_NULL_AREA, *Scratch.Compact);
	}
	for (const TPair<int32, int32>& Solid : Geometry.GetClosedSolids())
	{
		// The triangle range is narrowed but the vertex array is passed whole, because the indices
		// count from the start of all vertices.
		MarkClosedSolid(Verts.GetData(), &Tris[Solid.Key * 3], Solid.Value, Settings.AgentHeight * RecastUnits::ToMetres, *Scratch.Compact);
	}

	// All clearing must be done by now, since the distance field and the regions are computed from
	// the area marks.
	if (!rcBuildDistanceField(&Context, *Scratch.Compact))
	{
		return StepFailed(TEXT("the distance field"));
	}
	// The border size is 0 because the whole level is one tile with no neighbours to join.
	if (!rcBuildRegions(&Context, *Scratch.Compact, 0, Config.minRegionArea, Config.mergeRegionArea))
	{
		return StepFailed(TEXT("the regions"));
	}
	if (!rcBuildContours(&Context, *Scratch.Compact, Config.maxSimplificationError, Config.maxEdgeLen, *Scratch.Contours))
	{
		return StepFailed(TEXT("the contours"));
	}
	if (!rcBuildPolyMesh(&Context, *Scratch.Contours, Config.maxVertsPerPoly, *Scratch.PolyMesh))
	{
		return StepFailed(TEXT("the polygon mesh"));
	}
	if (!rcBuildPolyMeshDetail(
			&Context, *Scratch.PolyMesh, *Scratch.Compact, Config.detailSampleDist, Config.detailSampleMaxError, *Scratch.Detail))
	{
		return StepFailed(TEXT("the detail mesh"));
	}
	rcPolyMesh& PolyMesh = *Scratch.PolyMesh;
	if (PolyMesh.npolys == 0)
	{
		return Fail(OutError, TEXT("navigation build found no walkable surface"));
	}
	// Detour refuses a tile with 0xffff vertices or more, as its vertex indices are 16 bits wide;
	// testing here gives a message that names the remedy.
	if (PolyMesh.nverts >= 0xffff)
	{
		return Fail(OutError,
			FString::Printf(TEXT("navigation mesh has %d vertices, more than one tile holds; use a larger CellSize"), PolyMesh.nverts));
	}
	for (int32 I = 0; I < PolyMesh.npolys; ++I)
	{
		// Query filters test these flags, and a polygon with none is never accepted for a path.
		PolyMesh.flags[I] = PolyMesh.areas[I] == RC_WALKABLE_AREA ? NavPolyFlag_Walk : 0;
	}

	// These pointers borrow the scratch arrays, which must live until the tile data has been
	// created from them.
	dtNavMeshCreateParams Params{};
	Params.verts = PolyMesh.verts;
	Params.vertCount = PolyMesh.nverts;
	Params.polys = PolyMesh.polys;
	Params.polyAreas = PolyMesh.areas;
	Params.polyFlags = PolyMesh.flags;
	Params.polyCount = PolyMesh.npolys;
	Params.nvp = PolyMesh.nvp;
	Params.detailMeshes = Scratch.Detail->meshes;
	Params.detailVerts = Scratch.Detail->verts;
	Params.detailVertsCount = Scratch.Detail->nverts;
	Params.detailTris = Scratch.Detail->tris;
	Params.detailTriCount = Scratch.Detail->ntris;
	// Detour takes the agent's sizes in metres, not in the cell counts used for the voxel steps.
	Params.walkableHeight = Settings.AgentHeight * RecastUnits::ToMetres;
	Params.walkableRadius = Settings.AgentRadius * RecastUnits::ToMetres;
	Params.walkableClimb = Settings.AgentMaxStepHeight * RecastUnits::ToMetres;
	rcVcopy(Params.bmin, PolyMesh.bmin);
	rcVcopy(Params.bmax, PolyMesh.bmax);
	Params.cs = Config.cs;
	Params.ch = Config.ch;
	Params.buildBvTree = true;

	unsigned char* Data = nullptr;
	int DataSize = 0;
	if (!dtCreateNavMeshData(&Params, &Data, &DataSize))
	{
		return Fail(OutError, TEXT("navigation build failed at the Detour tile data"));
	}
	auto Impl = std::make_unique<FNavMesh::FImpl>();
	Impl->Mesh = dtAllocNavMesh();
	// DT_TILE_FREE_DATA makes the mesh own Data once the tile is added. If that fails, ownership
	// stays here, hence the dtFree below.
	if (!Impl->Mesh || dtStatusFailed(Impl->Mesh->init(Data, DataSize, DT_TILE_FREE_DATA)))
	{
		dtFree(Data);
		return Fail(OutError, TEXT("navigation build failed at the Detour mesh"));
	}
	// Passes on the geometry's own bounds in engine units, without the headroom added to the grid.
	return std::make_unique<FNavMesh>(MoveTemp(Impl), Settings, Geometry.GetBounds());
}
