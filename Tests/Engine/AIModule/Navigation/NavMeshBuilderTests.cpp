/*
 * Builds navigation meshes from small hand-made scenes and checks which spots an agent can stand
 * on. A typical test fills an FNavGeometry with a floor and obstacles, bakes it through
 * NavTest::Build and probes the result with IsWalkableNear or FindPath. Tests that expect the bake
 * to fail call FNavMeshBuilder::Build directly, because the NavTest helper reports a missing mesh
 * as a test failure. Two tests also count the triangles that the geometry kept or skipped. No
 * scene is shared, so each test can be changed alone.
 */
#include "Navigation/NavMeshQuery.h"
#include "NavTestGeometry.h"

#include <gtest/gtest.h>

namespace
{
// True when projection finds mesh within 30 sideways and 40 up or down of the point. The short
// vertical reach keeps levels apart: a probe on a top at 150 covers heights 110 to 190, so the
// floor at 0 cannot answer for it.
bool IsWalkableNear(FNavMeshQuery& Query, const FVector& Point)
{
	FNavLocation Location;
	return Query.ProjectPoint(Point, Location, FVector(30.f, 30.f, 40.f));
}
}

TEST(NavMeshBuilder, BoxesTallerThanTheAgentLeaveNoWalkableTop)
{
	struct FCase
	{
		float Height;
		bool bTopWalkable;
	};
	// Default agent: 144 tall, steps up 35.
	const FCase Cases[] = {
		{20.f, true},   // a step: its top is part of the floor
		{150.f, false}, // just taller than the agent
		{400.f, false},
	};
	for (const FCase& Case : Cases)
	{
		// New geometry for each height; otherwise the boxes of earlier cases would stay in the
		// scene and hide the result of this one.
		FNavGeometry Geometry;
		NavTest::AddFloor(Geometry, 1000.f);
		NavTest::AddBlock(Geometry, -200.f, -200.f, 200.f, 200.f, Case.Height);
		const auto Mesh = NavTest::Build(Geometry);
		ASSERT_TRUE(Mesh);
		FNavMeshQuery Query(*Mesh);
		EXPECT_EQ(IsWalkableNear(Query, FVector(0.f, 0.f, Case.Height)), Case.bTopWalkable) << "height " << Case.Height;
		// X = 600 is 400 beyond the box's side at 200, so this fails only if the box spoils floor
		// it does not cover.
		EXPECT_TRUE(IsWalkableNear(Query, FVector(600.f, 0.f, 0.f))) << "floor beside a box of height " << Case.Height;
	}
}

TEST(NavMeshBuilder, RotatedBoxMarksItsTurnedFootprint)
{
	// A long wall turned 45 degrees: the marked footprint must follow the turn, not the box's bounds.
	FNavGeometry Geometry;
	NavTest::AddFloor(Geometry, 1000.f);
	// The second vector holds half sizes: the wall is 1200 long, 240 wide and 300 tall. Turned by
	// 45 degrees its bounds reach about 509 along X and Y, since (600 + 120) * 0.707 is 509. Both
	// probes below are inside that square and 424 from the centre, one along the wall and one
	// across it, where the wall ends at 120.
	Geometry.AddBox(FTransform(FRotator(0.f, 45.f, 0.f), FVector(0.f, 0.f, 150.f)), FVector(600.f, 120.f, 150.f));
	const auto Mesh = NavTest::Build(Geometry);
	ASSERT_TRUE(Mesh);
	FNavMeshQuery Query(*Mesh);
	EXPECT_FALSE(IsWalkableNear(Query, FVector(300.f, 300.f, 300.f))) << "on the wall's top";
	EXPECT_TRUE(IsWalkableNear(Query, FVector(300.f, -300.f, 0.f))) << "inside the bounds, off the wall";
}

TEST(NavMeshBuilder, FloorFacingDownIsNotWalkable)
{
	FNavGeometry Geometry;
	// The corners run in the opposite order to the first triangle of NavTest::AddFloor, and that
	// order is what turns the face down.
	Geometry.AddTriangle(FVector(-500.f, -500.f, 0.f), FVector(-500.f, 500.f, 0.f), FVector(500.f, -500.f, 0.f));
	FString Error;
	EXPECT_FALSE(FNavMeshBuilder::Build(Geometry, {}, &Error));
	EXPECT_TRUE(Error.Contains(TEXT("no walkable surface"))) << *Error;
}

TEST(NavMeshBuilder, RejectsBadSettingsAndEmptyGeometryNamingTheProblem)
{
	FNavGeometry Floor;
	NavTest::AddFloor(Floor, 500.f);
	struct FCase
	{
		// Breaks one setting. The lambdas in the table capture nothing, so they convert to this
		// plain function pointer.
		void (*Spoil)(FNavMeshBuildSettings&);
		const TCHAR* Expected;
	};
	const FCase Cases[] = {
		{[](FNavMeshBuildSettings& S) { S.CellSize = 0.f; }, TEXT("CellSize")},
		{[](FNavMeshBuildSettings& S) { S.CellHeight = -1.f; }, TEXT("CellHeight")},
		{[](FNavMeshBuildSettings& S) { S.AgentRadius = -5.f; }, TEXT("AgentRadius")},
		{[](FNavMeshBuildSettings& S) { S.AgentHeight = 10.f; }, TEXT("AgentHeight")},
		{[](FNavMeshBuildSettings& S) { S.AgentMaxSlope = 90.f; }, TEXT("AgentMaxSlope")},
		{[](FNavMeshBuildSettings& S) { S.MaxVertsPerPoly = 2; }, TEXT("MaxVertsPerPoly")},
	};
	for (const FCase& Case : Cases)
	{
		// Defaults again for each case, so the error can come only from the one field that Spoil
		// changed.
		FNavMeshBuildSettings Settings;
		Case.Spoil(Settings);
		FString Error;
		EXPECT_FALSE(FNavMeshBuilder::Build(Floor, Settings, &Error));
		EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
	}
	FString Error;
	// The settings are the defaults here, so the empty geometry alone must cause the failure, with
	// its own message.
	EXPECT_FALSE(FNavMeshBuilder::Build(FNavGeometry(), {}, &Error));
	EXPECT_TRUE(Error.Contains(TEXT("no blocking geometry"))) << *Error;
}

TEST(NavGeometry, MeshTrianglesWithIndicesOutOfRangeAreSkipped)
{
	FNavGeometry Geometry;
	const TArray<FVector> Vertices = {FVector(0.f, 0.f, 0.f), FVector(100.f, 0.f, 0.f), FVector(0.f, 100.f, 0.f)};
	// Three triples over three vertices: 0, 1, 2 is valid, 0, 1, 7 points past the end and -1, 1,
	// 2 before the start. A bad triple is dropped and counted, while the good one stays.
	Geometry.AddMesh(Vertices, {0, 1, 2, 0, 1, 7, -1, 1, 2});
	EXPECT_EQ(Geometry.GetNumTriangles(), 1);
	EXPECT_EQ(Geometry.GetNumSkippedTriangles(), 2);
}

namespace
{
// The surface of a box as vertices and outward triangles, appended to a mesh.
void AppendBoxMesh(TArray<FVector>& Vertices, TArray<int32>& Indices, const FBox& Box)
{
	// Indices of this box start after the vertices already there: the second box appended to an
	// empty mesh gets Base 8.
	const int32 Base = Vertices.Num();
	for (int32 I = 0; I < 8; ++I)
	{
		Vertices.Add(FVector((I & 1) ? Box.Max.X : Box.Min.X, (I & 2) ? Box.Max.Y : Box.Min.Y, (I & 4) ? Box.Max.Z : Box.Min.Z));
	}
	// Two triangles for each of the six faces, in the corner numbers made above. The winding
	// matters: 0, 2, 1 faces down and 4, 5, 6 faces up.
	const int32 Faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
	for (int32 Index : Faces)
	{
		Indices.Add(Base + Index);
	}
}
}

TEST(NavMeshBuilder, ClosedMeshKeepsNoTallTopsButKeepsTheFloorItEncloses)
{
	// A U of three tall blocks and a deck overhead in one closed mesh: the floor inside the U and under
	// the deck is reachable ground, which a footprint taken as the outline of the mesh would cover.
	TArray<FVector> Vertices;
	TArray<int32> Indices;
	AppendBoxMesh(Vertices, Indices, FBox(FVector(-400.f, -400.f, 0.f), FVector(-200.f, 400.f, 250.f)));
	AppendBoxMesh(Vertices, Indices, FBox(FVector(200.f, -400.f, 0.f), FVector(400.f, 400.f, 250.f)));
	AppendBoxMesh(Vertices, Indices, FBox(FVector(-200.f, 200.f, 0.f), FVector(200.f, 400.f, 250.f)));
	// The deck's underside is at 200, which leaves the 144 tall agent room to walk beneath it.
	AppendBoxMesh(Vertices, Indices, FBox(FVector(-200.f, -400.f, 200.f), FVector(200.f, -200.f, 250.f)));
	FNavGeometry Geometry;
	NavTest::AddFloor(Geometry, 1000.f);
	Geometry.AddMesh(Vertices, Indices, FTransform::Identity, /*bClosedSolid=*/true);
	const auto Mesh = NavTest::Build(Geometry);
	ASSERT_TRUE(Mesh);
	FNavMeshQuery Query(*Mesh);
	EXPECT_FALSE(IsWalkableNear(Query, FVector(-300.f, 0.f, 250.f))) << "top of the left block";
	EXPECT_FALSE(IsWalkableNear(Query, FVector(-300.f, 0.f, 0.f))) << "inside the left block";
	EXPECT_FALSE(IsWalkableNear(Query, FVector(0.f, 300.f, 250.f))) << "top of the back block";
	EXPECT_TRUE(IsWalkableNear(Query, FVector(0.f, -100.f, 0.f))) << "floor inside the U";
	EXPECT_TRUE(IsWalkableNear(Query, FVector(0.f, -300.f, 0.f))) << "floor under the deck";
	// The straight way in runs under the deck. A complete path proves that the floor inside the U
	// joins the floor outside and is not a separate island.
	const FNavPathResult Path = Query.FindPath(FVector(0.f, -800.f, 0.f), FVector(0.f, -100.f, 0.f));
	EXPECT_TRUE(Path.IsSuccess() && !Path.IsPartial());
}

TEST(NavMeshBuilder, ConvexSolidsAreFilledFromTheirPoints)
{
	// An octagonal pillar from its corner points only, and a flat set of points that spans no volume.
	TArray<FVector> Pillar;
	for (int32 I = 0; I < 8; ++I)
	{
		const float Angle = FMath::DegreesToRadians(45.f * I);
		Pillar.Add(FVector(250.f * FMath::Cos(Angle), 250.f * FMath::Sin(Angle), 0.f));
		Pillar.Add(FVector(250.f * FMath::Cos(Angle), 250.f * FMath::Sin(Angle), 300.f));
	}
	Pillar.Add(FVector(0.f, 0.f, 150.f)); // inside: adds nothing
	FNavGeometry Geometry;
	NavTest::AddFloor(Geometry, 1000.f);
	ASSERT_TRUE(Geometry.AddConvex(Pillar, FTransform(FVector(300.f, 0.f, 0.f))));
	// The leading 2 is the floor's own pair of triangles, so the sum is 2 + 12 + 16 = 30. The
	// point inside the pillar must not change it.
	EXPECT_EQ(Geometry.GetNumTriangles(), 2 + 2 * 6 + 8 * 2) << "two caps of six triangles and eight sides of two";
	EXPECT_FALSE(Geometry.AddConvex({FVector(0.f), FVector(100.f, 0.f, 0.f), FVector(0.f, 100.f, 0.f), FVector(100.f, 100.f, 0.f)}));

	const auto Mesh = NavTest::Build(Geometry);
	ASSERT_TRUE(Mesh);
	FNavMeshQuery Query(*Mesh);
	EXPECT_FALSE(IsWalkableNear(Query, FVector(300.f, 0.f, 300.f))) << "top of the pillar";
	const FNavPathResult Around = Query.FindPath(FVector(-400.f, 0.f, 0.f), FVector(900.f, 0.f, 0.f));
	ASSERT_TRUE(Around.IsSuccess());
	// Start, end and at least one corner between them: the straight line along Y = 0 would cut
	// through the pillar from X = 50 to 550.
	EXPECT_GE(Around.Points.Num(), 3) << "the path must bend around the pillar";
}
