/*
 * Collects blocking geometry as one triangle soup in Recast's units, along with what is needed to
 * find the solid parts later. Every shape ends up in AddVertex, which converts a point and widens
 * the bounds, and in an index list that refers to those vertices. Boxes and convex shapes also
 * leave a footprint seen from above, while closed meshes leave the range of their triangles.
 * Shapes accumulate until Reset.
 */
#include "Navigation/NavGeometry.h"

#include "Navigation/Private/ConvexHull3D.h"
#include "Navigation/Private/RecastUnits.h"

namespace
{
// Andrew's monotone chain; collinear points are dropped.
TArray<FVector2D> ConvexHull2D(TArray<FVector2D> Points)
{
	// Sorting by X, then Y, lets one sweep build the lower side and a second sweep back build the
	// upper side.
	Points.Sort([](const FVector2D& A, const FVector2D& B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
	const int32 N = Points.Num();
	if (N < 3)
	{
		return Points;
	}
	TArray<FVector2D> Hull;
	Hull.SetNum(2 * N);
	int32 K = 0;
	auto Cross = [](const FVector2D& O, const FVector2D& A, const FVector2D& B)
	{ return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X); };
	for (int32 I = 0; I < N; ++I)
	{
		// A cross product of zero or less means no left turn at the middle point, so it is
		// dropped. Repeated points fall out the same way, such as a box's upper corners above its
		// lower ones.
		while (K >= 2 && Cross(Hull[K - 2], Hull[K - 1], Points[I]) <= 0.f)
		{
			--K;
		}
		Hull[K++] = Points[I];
	}
	// T keeps the second sweep from popping points of the finished lower side.
	for (int32 I = N - 2, T = K + 1; I >= 0; --I)
	{
		while (K >= T && Cross(Hull[K - 2], Hull[K - 1], Points[I]) <= 0.f)
		{
			--K;
		}
		Hull[K++] = Points[I];
	}
	// The second sweep ends on the starting point again, so the last entry is cut. Points all on
	// one line leave just two entries, which AddFootprint rejects.
	Hull.SetNum(K - 1);
	return Hull;
}

// Corner I of a box: bit 0 picks X, bit 1 Y, bit 2 Z.
FVector BoxCorner(const FVector& HalfExtent, int32 I)
{
	return FVector((I & 1) ? HalfExtent.X : -HalfExtent.X, (I & 2) ? HalfExtent.Y : -HalfExtent.Y, (I & 4) ? HalfExtent.Z : -HalfExtent.Z);
}

// Two triangles per face, each facing out of the box (see the winding note in the header).
constexpr int32 BoxTriangles[36] = {
	0, 2, 1, 1, 2, 3, // bottom (-Z)
	4, 5, 6, 5, 7, 6, // top (+Z)
	0, 1, 4, 1, 5, 4, // -Y
	2, 6, 3, 3, 6, 7, // +Y
	0, 4, 2, 2, 4, 6, // -X
	1, 3, 5, 3, 7, 5, // +X
};
}

// Returns the vertex index, not the float offset: with 12 floats stored, the new vertex is number
// 4. Bounds stay in engine units although the stored floats are Recast's.
int32 FNavGeometry::AddVertex(const FVector& V)
{
	const int32 Index = RecastVertices.Num() / 3;
	const int32 At = RecastVertices.AddUninitialized(3);
	RecastUnits::ToRecast(V, &RecastVertices[At]);
	Bounds += V;
	return Index;
}

void FNavGeometry::AddTriangle(const FVector& A, const FVector& B, const FVector& C)
{
	Indices.Add(AddVertex(A));
	Indices.Add(AddVertex(B));
	Indices.Add(AddVertex(C));
}

void FNavGeometry::AddMesh(const TArray<FVector>& Vertices, const TArray<int32>& InIndices, const FTransform& Transform, bool bClosedSolid)
{
	TArray<FVector> World;
	World.Reserve(Vertices.Num());
	for (const FVector& V : Vertices)
	{
		World.Add(Transform.TransformPosition(V));
	}
	// A mirroring scale turns the faces inside out; swap two corners of each triangle to undo it.
	const FVector Scale = Transform.GetScale3D();
	const bool bMirrored = Scale.X * Scale.Y * Scale.Z < 0.f;
	TArray<int32> Triangles;
	Triangles.Reserve(InIndices.Num());
	for (int32 I = 0; I + 2 < InIndices.Num(); I += 3)
	{
		const int32 A = InIndices[I], B = InIndices[I + 1], C = InIndices[I + 2];
		if (!Vertices.IsValidIndex(A) || !Vertices.IsValidIndex(B) || !Vertices.IsValidIndex(C))
		{
			++NumSkippedTriangles;
			continue;
		}
		Triangles.Append({A, bMirrored ? C : B, bMirrored ? B : C});
	}
	// A leftover of one or two indices counts as one skipped triangle: 7 indices give two
	// triangles and one skip.
	NumSkippedTriangles += InIndices.Num() % 3 != 0 ? 1 : 0;
	if (bClosedSolid && !Triangles.IsEmpty())
	{
		// Must run before AddFaces, because the current triangle count is the index of this
		// solid's first triangle.
		ClosedSolids.Add({GetNumTriangles(), Triangles.Num() / 3});
	}
	AddFaces(World, Triangles);
}

void FNavGeometry::AddFaces(const TArray<FVector>& World, const TArray<int32>& Triangles)
{
	// Taken before the vertices go in, since the incoming indices count from 0 within this shape.
	const int32 Base = RecastVertices.Num() / 3;
	RecastVertices.Reserve(RecastVertices.Num() + World.Num() * 3);
	for (const FVector& V : World)
	{
		AddVertex(V);
	}
	Indices.Reserve(Indices.Num() + Triangles.Num());
	for (int32 Index : Triangles)
	{
		Indices.Add(Base + Index);
	}
}

void FNavGeometry::AddBox(const FBox& Box)
{
	if (!Box.IsValid)
	{
		return;
	}
	AddBox(FTransform(Box.GetCenter()), Box.GetExtent());
}

void FNavGeometry::AddBox(const FTransform& Transform, const FVector& HalfExtent)
{
	TArray<FVector> Corners;
	Corners.Reserve(8);
	for (int32 I = 0; I < 8; ++I)
	{
		Corners.Add(Transform.TransformPosition(BoxCorner(HalfExtent, I)));
	}
	const FVector Scale = Transform.GetScale3D();
	const bool bMirrored = Scale.X * Scale.Y * Scale.Z < 0.f;
	TArray<int32> Triangles;
	Triangles.Reserve(36);
	for (int32 I = 0; I < 36; I += 3)
	{
		// Swapping the last two corners keeps the faces outward under a mirroring scale: 0, 2, 1
		// becomes 0, 1, 2.
		Triangles.Append({BoxTriangles[I], BoxTriangles[bMirrored ? I + 2 : I + 1], BoxTriangles[bMirrored ? I + 1 : I + 2]});
	}
	AddFaces(Corners, Triangles);
	AddFootprint(Corners.GetData(), Corners.Num());
}

// The hull is built from points already in world space, so a mirroring scale needs no corner swap
// here. Nothing is stored until the hull has succeeded.
bool FNavGeometry::AddConvex(const TArray<FVector>& Points, const FTransform& Transform)
{
	TArray<FVector> World;
	World.Reserve(Points.Num());
	for (const FVector& V : Points)
	{
		World.Add(Transform.TransformPosition(V));
	}
	TArray<int32> Triangles;
	if (!NavConvexHull::Build(World, Triangles))
	{
		return false;
	}
	AddFaces(World, Triangles);
	AddFootprint(World.GetData(), World.Num());
	return true;
}

// With Radius 50 and HalfHeight 100, Cylinder is 50: the tips lie at Z 100 and -100, and the 30
// degree rings have radius 43.3 at Z 75 and -75. A HalfHeight up to Radius gives a sphere, whose
// two middle rings coincide.
void FNavGeometry::AddCapsule(const FTransform& Transform, float Radius, float HalfHeight)
{
	// Rings of eight points around the local Z axis: three per cap and the two ends.
	const float Cylinder = FMath::Max(HalfHeight - Radius, 0.f);
	TArray<FVector> Points;
	Points.Add(FVector(0.f, 0.f, Cylinder + Radius));
	Points.Add(FVector(0.f, 0.f, -Cylinder - Radius));
	const float Latitudes[3] = {0.f, 30.f, 60.f};
	for (int32 Side = -1; Side <= 1; Side += 2)
	{
		for (float Latitude : Latitudes)
		{
			const float Ring = Radius * FMath::Cos(FMath::DegreesToRadians(Latitude));
			const float Z = Side * (Cylinder + Radius * FMath::Sin(FMath::DegreesToRadians(Latitude)));
			for (int32 I = 0; I < 8; ++I)
			{
				const float Angle = FMath::DegreesToRadians(45.f * I);
				Points.Add(FVector(Ring * FMath::Cos(Angle), Ring * FMath::Sin(Angle), Z));
			}
		}
	}
	AddConvex(Points, Transform);
}

void FNavGeometry::AddFootprint(const FVector* Points, int32 Count)
{
	if (Count < 3)
	{
		return;
	}
	FFootprint Footprint;
	TArray<FVector2D> Flat;
	Flat.Reserve(Count);
	Footprint.MinZ = Footprint.MaxZ = Points[0].Z;
	for (int32 I = 0; I < Count; ++I)
	{
		Flat.Add(FVector2D(Points[I].X, Points[I].Y));
		Footprint.MinZ = FMath::Min(Footprint.MinZ, Points[I].Z);
		Footprint.MaxZ = FMath::Max(Footprint.MaxZ, Points[I].Z);
	}
	Footprint.SolidHeight = Footprint.MaxZ - Footprint.MinZ;
	Footprint.Hull = ConvexHull2D(MoveTemp(Flat));
	// A shape that is a line or a point from above covers no ground and leaves no footprint.
	if (Footprint.Hull.Num() >= 3)
	{
		Footprints.Add(MoveTemp(Footprint));
	}
}

void FNavGeometry::Reset()
{
	RecastVertices.Reset();
	Indices.Reset();
	Footprints.Reset();
	ClosedSolids.Reset();
	Bounds = FBox();
	NumSkippedTriangles = 0;
}
