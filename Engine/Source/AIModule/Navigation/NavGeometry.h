#pragma once

#include "AIModule.h"

// The blocking geometry a navigation mesh is built from: a soup of triangles in engine units, and the
// footprints of closed solids. Recast voxelises surfaces only, so the top of a closed box taller than the
// agent would stay walkable as an island; the builder marks the footprints of such solids unwalkable.
//
// NOTE: a triangle faces the side its (B - A) ^ (C - A) points to; solids must face outwards, floors up.
// A floor facing down is a ceiling to the builder and is not walkable.
class AIMODULE_API FNavGeometry
{
public:
	// Ground the builder marks unwalkable when SolidHeight is above the agent's height: spans within Hull
	// (seen from above) between MinZ and MaxZ.
	struct FFootprint
	{
		TArray<FVector2D> Hull; // convex outline seen from above, engine units
		float MinZ = 0.f;
		float MaxZ = 0.f;
		float SolidHeight = 0.f; // how tall the solid is that this top or footprint belongs to
	};

	void AddTriangle(const FVector& A, const FVector& B, const FVector& C);
	// Indices are triples into Vertices; out-of-range triples are skipped and counted (see GetNumSkippedTriangles).
	// A closed (watertight) solid of any shape and winding (bClosedSolid) has its inside and, where it is
	// taller than the agent, its top marked unwalkable; what it encloses without filling (a courtyard, a
	// room, the way under an arch) stays walkable.
	void AddMesh(const TArray<FVector>& Vertices, const TArray<int32>& Indices, const FTransform& Transform = FTransform::Identity,
		bool bClosedSolid = false);
	// A solid axis-aligned box with its footprint.
	void AddBox(const FBox& Box);
	// A solid box of half size HalfExtent (before scale) placed by Transform, with its footprint.
	void AddBox(const FTransform& Transform, const FVector& HalfExtent);
	// The convex hull of Points, placed by Transform, as a solid with its footprint. False (and nothing
	// added) when the points span no volume.
	bool AddConvex(const TArray<FVector>& Points, const FTransform& Transform = FTransform::Identity);
	// A sphere or a capsule (HalfHeight: from the centre to the tip of a cap, along the local Z axis), as a
	// convex solid of a few dozen faces that holds the round shape.
	void AddCapsule(const FTransform& Transform, float Radius, float HalfHeight);

	void Reset();
	bool IsEmpty() const { return Indices.IsEmpty(); }
	int32 GetNumTriangles() const { return Indices.Num() / 3; }
	int32 GetNumSkippedTriangles() const { return NumSkippedTriangles; }
	// Bounds of every triangle, engine units; invalid when empty.
	const FBox& GetBounds() const { return Bounds; }
	const TArray<FFootprint>& GetFootprints() const { return Footprints; }
	// Closed solids as (first triangle, number of triangles).
	const TArray<TPair<int32, int32>>& GetClosedSolids() const { return ClosedSolids; }

	// Vertices as Recast takes them: metres, Y up, three floats each. Module-internal.
	const TArray<float>& GetRecastVertices() const { return RecastVertices; }
	const TArray<int32>& GetIndices() const { return Indices; }

private:
	int32 AddVertex(const FVector& V);
	void AddFootprint(const FVector* Points, int32 Count);
	void AddFaces(const TArray<FVector>& World, const TArray<int32>& Triangles);

	TArray<float> RecastVertices;
	TArray<int32> Indices;
	TArray<FFootprint> Footprints;
	TArray<TPair<int32, int32>> ClosedSolids;
	FBox Bounds;
	int32 NumSkippedTriangles = 0;
};
