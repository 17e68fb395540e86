/*
 * Checks path finding and point projection on one fixed navigation mesh. The mesh is baked once
 * for the whole suite and shared through a static pointer, while SetUp gives each test its own
 * query object over it. The tests cover a detour, a goal that cannot be reached, goals and starts
 * off the mesh, and paths cut short by limits. They look at the result code and the flags
 * separately, because a path can succeed and still be partial or truncated.
 */
#include "Navigation/NavMeshQuery.h"
#include "NavTestGeometry.h"

#include <gtest/gtest.h>

namespace
{
// A 20 m floor split by a wall along X = 0 from Y = -1000 up to Y = 500; the only way across is the
// gap on the +Y side. A ring of walls closes off the square around (600, -600).
class NavMeshQueryTest : public ::testing::Test
{
protected:
	static void SetUpTestSuite()
	{
		FNavGeometry Geometry;
		NavTest::AddFloor(Geometry, 1000.f);
		NavTest::AddBlock(Geometry, -20.f, -1000.f, 20.f, 500.f, 300.f);
		NavTest::AddBlock(Geometry, 400.f, -800.f, 800.f, -760.f, 300.f);
		NavTest::AddBlock(Geometry, 400.f, -440.f, 800.f, -400.f, 300.f);
		NavTest::AddBlock(Geometry, 400.f, -800.f, 440.f, -400.f, 300.f);
		NavTest::AddBlock(Geometry, 760.f, -800.f, 800.f, -400.f, 300.f);
		// The static pointer takes ownership here and TearDownTestSuite deletes the mesh. If the
		// bake fails it is null, which SetUp turns into a failure of each test.
		Mesh = NavTest::Build(Geometry).release();
	}
	static void TearDownTestSuite()
	{
		delete Mesh;
		Mesh = nullptr;
	}
	void SetUp() override
	{
		// A fatal failure in SetUp keeps GoogleTest from running the test body, so Query is not
		// used while it is empty.
		ASSERT_TRUE(Mesh);
		Query = std::make_unique<FNavMeshQuery>(*Mesh);
	}

	static FNavMesh* Mesh;
	std::unique_ptr<FNavMeshQuery> Query;
};
FNavMesh* NavMeshQueryTest::Mesh = nullptr;

// West and east face each other across the wall, 800 apart in a straight line, and both are 800
// short of the gap at Y = 500.
const FVector WestOfWall(-500.f, -300.f, 0.f);
const FVector EastOfWall(300.f, -300.f, 0.f);
const FVector InsideRing(600.f, -600.f, 0.f);
}

TEST_F(NavMeshQueryTest, PathGoesAroundTheWallThroughTheGap)
{
	const FNavPathResult Path = Query->FindPath(WestOfWall, EastOfWall);
	ASSERT_TRUE(Path.IsSuccess());
	EXPECT_EQ(Path.Flags, ENavPathFlags::None);
	ASSERT_GE(Path.Points.Num(), 3);
	EXPECT_NEAR(Path.Points[0].X, WestOfWall.X, 1.f);
	EXPECT_NEAR(Path.Points.Last().X, EastOfWall.X, 1.f);
	EXPECT_NEAR(Path.Points.Last().Y, EastOfWall.Y, 1.f);
	// Every crossing of X = 0 happens in the gap, clear of the wall's end by about the agent radius.
	for (int32 I = 1; I < Path.Points.Num(); ++I)
	{
		const FVector& A = Path.Points[I - 1];
		const FVector& B = Path.Points[I];
		if ((A.X < 0.f) != (B.X < 0.f))
		{
			// The share of the segment at which X reaches 0. The ends lie on different sides, so
			// the divisor cannot be 0. From (-100, 540) to (100, 560), T is 100 / 200 = 0.5 and
			// the crossing is at Y = 550, beyond the limit of 520.
			const float T = -A.X / (B.X - A.X);
			EXPECT_GT(A.Y + (B.Y - A.Y) * T, 500.f + 20.f) << "segment " << I << " crosses the wall";
		}
		EXPECT_NEAR(B.Z, 0.f, 30.f) << "corner " << I << " is not on the floor";
	}
	// Going from Y = -300 to the gap at 500 and back is at least 1600, twice the straight distance
	// between the two points.
	EXPECT_GT(Path.GetLength(), 2.f * 800.f) << "the detour to the gap and back is missing";
}

TEST_F(NavMeshQueryTest, UnreachableGoalGivesAPartialPathOnlyWhenAllowed)
{
	FNavPathQueryOptions Options;
	Options.bAllowPartialPath = true;
	const FNavPathResult Partial = Query->FindPath(EastOfWall, InsideRing, Options);
	ASSERT_TRUE(Partial.IsSuccess());
	EXPECT_TRUE(Partial.IsPartial());
	ASSERT_GE(Partial.Points.Num(), 2);
	// Ends outside the ring, at the reachable point nearest the goal: just outside a ring wall.
	const float EndDistance = FVector::Dist2D(Partial.Points.Last(), InsideRing);
	// The ring's outer faces are 200 from the goal (X = 400 against 600), and the agent's
	// clearance comes on top of that.
	EXPECT_GT(EndDistance, 200.f);
	EXPECT_LT(EndDistance, 320.f);

	Options.bAllowPartialPath = false;
	const FNavPathResult Refused = Query->FindPath(EastOfWall, InsideRing, Options);
	// The same query now fails with no points, yet it keeps the Partial flag, which tells the
	// caller why it was refused.
	EXPECT_EQ(Refused.Result, ENavQueryResult::Fail);
	EXPECT_TRUE(Refused.IsPartial());
	EXPECT_TRUE(Refused.Points.IsEmpty());
}

TEST_F(NavMeshQueryTest, GoalsOffTheMeshAreFlagged)
{
	struct FCase
	{
		const char* What;
		FVector Goal;
		ENavQueryResult Result;
		// Compared as a whole, so an unexpected extra flag fails the case too.
		uint32 Flags;
	};
	const FCase Cases[] = {
		{"on the floor, lifted within the extent", FVector(300.f, 300.f, 200.f), ENavQueryResult::Success, ENavPathFlags::None},
		{"inside the wall", FVector(0.f, -500.f, 100.f), ENavQueryResult::Success, ENavPathFlags::Partial},
		{"just past the floor's edge", FVector(-1000.f, -300.f, 0.f), ENavQueryResult::Success, ENavPathFlags::Partial},
		{"well past the floor's edge", FVector(-1200.f, -300.f, 0.f), ENavQueryResult::Fail, ENavPathFlags::EndOffMesh},
		{"far above the floor", FVector(300.f, 300.f, 2000.f), ENavQueryResult::Fail, ENavPathFlags::EndOffMesh},
		{"far off the floor", FVector(5000.f, 0.f, 0.f), ENavQueryResult::Fail, ENavPathFlags::EndOffMesh},
	};
	FNavPathQueryOptions Options;
	// These extents decide the table. The lifted goal is 200 above the floor, within 250. The
	// middle of the wall and the floor's edge have mesh within 100 sideways, so the path ends near
	// them and is flagged Partial. X = -1200 is 200 past the edge, out of reach, so the goal
	// counts as off the mesh.
	Options.QueryExtent = FVector(100.f, 100.f, 250.f);
	for (const FCase& Case : Cases)
	{
		const FNavPathResult Path = Query->FindPath(WestOfWall, Case.Goal, Options);
		EXPECT_EQ(Path.Result, Case.Result) << Case.What;
		EXPECT_EQ(Path.Flags, Case.Flags) << Case.What;
		EXPECT_EQ(Path.Points.IsEmpty(), Case.Result != ENavQueryResult::Success) << Case.What;
	}
	// Here the start is off the mesh and the goal is good, so the flag must name the start.
	const FNavPathResult FromNowhere = Query->FindPath(FVector(0.f, 0.f, 5000.f), EastOfWall);
	EXPECT_EQ(FromNowhere.Result, ENavQueryResult::Fail);
	EXPECT_EQ(FromNowhere.Flags, ENavPathFlags::StartOffMesh);
}

TEST_F(NavMeshQueryTest, ProjectionFindsTheFloorWithinTheExtentOnly)
{
	FNavLocation Location;
	ASSERT_TRUE(Query->ProjectPoint(FVector(300.f, 300.f, 120.f), Location, FVector(50.f, 50.f, 200.f)));
	EXPECT_NEAR(Location.Location.X, 300.f, 1.f);
	EXPECT_NEAR(Location.Location.Y, 300.f, 1.f);
	EXPECT_NEAR(Location.Location.Z, 0.f, 30.f);
	EXPECT_TRUE(Location.HasNodeRef());
	// From Z = 120 a reach of 50 stops at 70, above the floor; the reach of 200 used before went
	// past it.
	EXPECT_FALSE(Query->ProjectPoint(FVector(300.f, 300.f, 120.f), Location, FVector(50.f, 50.f, 50.f)));

	// Only points of the mesh inside the box count, however large a polygon near it is.
	EXPECT_FALSE(Query->ProjectPoint(FVector(0.f, -500.f, 0.f), Location, FVector(30.f, 30.f, 100.f))) << "inside the wall";

	// A projected goal is used as it stands: the path ends on it.
	ASSERT_TRUE(Query->ProjectPoint(FVector(0.f, -500.f, 0.f), Location, FVector(100.f, 100.f, 100.f)));
	// The goal is now a point on the mesh, so the path is complete. A raw goal inside the wall
	// gave a Partial path in the test above.
	const FNavPathResult Path = Query->FindPath(FNavLocation(WestOfWall), Location);
	ASSERT_TRUE(Path.IsSuccess());
	EXPECT_FALSE(Path.IsPartial());
	EXPECT_TRUE(Path.Points.Last().Equals(Location.Location, 0.5f));
}

TEST_F(NavMeshQueryTest, SmallBuffersTruncateThePath)
{
	FNavPathQueryOptions Options;
	// The full route needs at least three points, so a limit of two must cut it.
	Options.MaxCorners = 2;
	const FNavPathResult FewCorners = Query->FindPath(WestOfWall, EastOfWall, Options);
	ASSERT_TRUE(FewCorners.IsSuccess());
	EXPECT_TRUE(FewCorners.HasFlag(ENavPathFlags::Truncated));
	EXPECT_EQ(FewCorners.Points.Num(), 2);

	// Back to the defaults, so that only the polygon limit can shorten this path.
	Options = FNavPathQueryOptions();
	Options.MaxPathPolygons = 1;
	const FNavPathResult ShortCorridor = Query->FindPath(WestOfWall, EastOfWall, Options);
	// Truncation still counts as success; a caller that needs the whole way has to look at the
	// flag.
	ASSERT_TRUE(ShortCorridor.IsSuccess());
	EXPECT_TRUE(ShortCorridor.HasFlag(ENavPathFlags::Truncated));
	EXPECT_LT(ShortCorridor.Points.Last().X, 0.f) << "a one-polygon corridor cannot reach across the wall";
}
