#pragma once

#include "AIModule.h"

// Plain types shared by the navigation mesh, its builder and its queries. Units are centimetres with
// Z up, angles in degrees; the Recast/Detour side (metres, Y up) never shows through.

// What a navigation mesh is built for: the agent that walks it and how finely the level is sampled.
struct AIMODULE_API FNavMeshBuildSettings
{
	float AgentRadius = 34.f;
	float AgentHeight = 144.f;
	float AgentMaxStepHeight = 35.f;     // highest ledge the agent climbs without a ramp
	float AgentMaxSlope = 44.f;          // degrees from the horizontal
	float CellSize = 19.f;               // horizontal voxel size
	float CellHeight = 10.f;             // vertical voxel size
	float MinRegionArea = 0.f;           // side of the smallest island kept, cm (0 keeps all)
	float MergeRegionSize = 400.f;       // side below which a region merges into its neighbours, cm
	float MaxSimplificationError = 1.3f; // in cells, how far polygon edges may stray from the voxel outline
	int32 MaxVertsPerPoly = 6;           // [Limit: 3..6]

	// Empty when the settings can be used, else what is wrong with which field.
	FString Validate() const;
};

// A point on the navigation mesh and the polygon it lies on (0 means not known; a query looks it up).
struct AIMODULE_API FNavLocation
{
	FVector Location = FVector::ZeroVector;
	uint32 NodeRef = 0;

	FNavLocation() = default;
	explicit FNavLocation(const FVector& InLocation, uint32 InNodeRef = 0) : Location(InLocation), NodeRef(InNodeRef) {}
	bool HasNodeRef() const { return NodeRef != 0; }
};

enum class ENavQueryResult : uint8
{
	Success, // a path was found (see the flags for a partial one)
	Fail,    // no acceptable path: see the flags for why
	Error,   // the query could not run (no mesh, bad input)
};

// Why a path came out as it did; several can be set at once.
namespace ENavPathFlags
{
enum Type : uint32
{
	None = 0,
	Partial = 1 << 0,      // the goal is not reachable or not on the mesh; the path ends at the nearest reachable point
	OutOfNodes = 1 << 1,   // the search ran out of nodes; the path may not be the shortest
	Truncated = 1 << 2,    // more corners than the query keeps; the path stops early
	StartOffMesh = 1 << 3, // no polygon within the query extent of the start
	EndOffMesh = 1 << 4,   // no polygon within the query extent of the goal
	NoNavMesh = 1 << 5,    // the query has no mesh to search
};
}

struct AIMODULE_API FNavPathResult
{
	ENavQueryResult Result = ENavQueryResult::Error;
	uint32 Flags = ENavPathFlags::None;
	// Corners from the start to the end, both included, on the mesh (about a cell height above the floor).
	// Empty unless Result is Success.
	TArray<FVector> Points;

	bool IsSuccess() const { return Result == ENavQueryResult::Success; }
	bool IsPartial() const { return (Flags & ENavPathFlags::Partial) != 0; }
	bool HasFlag(ENavPathFlags::Type Flag) const { return (Flags & Flag) != 0; }
	// Sum of the segment lengths, in centimetres.
	float GetLength() const;
};
