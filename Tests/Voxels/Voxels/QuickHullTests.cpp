/*
 * Checks the hull builder on its own, without engine types. Each input is built through an owner
 * that frees the result, and the triangles are then verified against the points that went in, with
 * a slack worked out from those same points. Exact expectations are kept for a tetrahedron and a
 * cube, where the output can be followed by hand. Random families with fixed seeds cover the
 * harder shapes, and the last tests cover refused inputs and the size limit.
 */
#include "HullChecks.h"
#include "QuickHull3D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

namespace
{
using FPoints = std::vector<QuickHullVector>;

// Owns a result for the length of a test.
struct FHull
{
	// The builder runs while the member is initialised and the destructor frees its buffers.
	// Copying is deleted because two owners would free the same buffers twice.
	explicit FHull(const FPoints& Points) : Mesh(QuickHull3D(Points.data(), int32(Points.size()))) {}
	~FHull() { QuickHullFree(Mesh); }
	FHull(const FHull&) = delete;
	FHull& operator=(const FHull&) = delete;

	std::string Verify(const FPoints& Points) const
	{
		// An empty string means that no problem was found; otherwise the text says what failed.
		// The slack follows the points passed in, so these should span the same extent as the ones
		// the hull was built from.
		return HullChecks::Verify(HullChecks::Triangles(Mesh), Points, HullChecks::Slack(Points));
	}

	QuickHullMesh Mesh;
};

// Floats are compared exactly and in order, so the same hull with its triangles listed in another
// order counts as different. For the indices only the number is compared.
bool SameOutput(const QuickHullMesh& A, const QuickHullMesh& B)
{
	if (A.NumCorners != B.NumCorners || A.NumNormals != B.NumNormals || A.NumIndices != B.NumIndices)
	{
		return false;
	}
	for (uint32 I = 0; I < A.NumCorners; ++I)
	{
		const QuickHullVector &P = A.Corners[I], &Q = B.Corners[I];
		if (P.X != Q.X || P.Y != Q.Y || P.Z != Q.Z)
		{
			return false;
		}
	}
	for (uint32 I = 0; I < A.NumNormals; ++I)
	{
		const QuickHullVector &P = A.Normals[I], &Q = B.Normals[I];
		if (P.X != Q.X || P.Y != Q.Y || P.Z != Q.Z)
		{
			return false;
		}
	}
	return true;
}

const FPoints UnitTetrahedron = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// The corners with x varying fastest, then y, then z.
FPoints CubeCorners(const std::vector<int>& Order = {0, 1, 2, 3, 4, 5, 6, 7})
{
	FPoints Points;
	for (int Corner : Order)
	{
		// Bit 0 of the corner number gives x, bit 1 gives y and bit 2 gives z: corner 5 is binary
		// 101 and becomes (1, 0, 1).
		Points.push_back({float(Corner & 1), float((Corner >> 1) & 1), float((Corner >> 2) & 1)});
	}
	return Points;
}

FPoints SpherePoints(std::mt19937& Random, int Count, float Radius)
{
	// Three independent normal draws point in every direction with equal likelihood, so scaling
	// them to one length spreads the points evenly over the sphere.
	std::normal_distribution<float> Normal;
	FPoints Points;
	while (int(Points.size()) < Count)
	{
		const float X = Normal(Random), Y = Normal(Random), Z = Normal(Random);
		const float Length = std::sqrt(X * X + Y * Y + Z * Z);
		// A draw close to zero is thrown away and drawn again, since dividing by its length would
		// be inaccurate or undefined.
		if (Length > 1e-3f)
		{
			Points.push_back({X / Length * Radius, Y / Length * Radius, Z / Length * Radius});
		}
	}
	return Points;
}
} // namespace

TEST(QuickHull3D, UnitTetrahedronGivesFourTrianglesLedByTheFaceAwayFromTheOrigin)
{
	FHull Hull(UnitTetrahedron);
	const QuickHullMesh& M = Hull.Mesh;
	ASSERT_EQ(M.Result, EQuickHullResult::Built);
	ASSERT_EQ(M.NumNormals, 4u);
	EXPECT_EQ(M.NumCorners, 12u);
	EXPECT_EQ(M.NumIndices, 12u);
	for (uint32 I = 0; I < M.NumIndices; ++I)
	{
		// Corners are not shared between triangles: four triangles have twelve corners of their
		// own, and the indices simply count up.
		EXPECT_EQ(M.Indices[I], I);
	}
	for (uint32 I = 0; I < M.NumNormals; ++I)
	{
		EXPECT_EQ(M.NormalIndices[I], I);
	}
	// The first face joins the three points on the axes. Its plane is x + y + z = 1, so each
	// component of the unit normal is 1 / sqrt(3), about 0.5774.
	const QuickHullVector First[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	for (int K = 0; K < 3; ++K)
	{
		EXPECT_EQ(M.Corners[K].X, First[K].X);
		EXPECT_EQ(M.Corners[K].Y, First[K].Y);
		EXPECT_EQ(M.Corners[K].Z, First[K].Z);
	}
	EXPECT_NEAR(M.Normals[0].X, 0.5774f, 1e-4f);
	EXPECT_NEAR(M.Normals[0].Y, 0.5774f, 1e-4f);
	EXPECT_NEAR(M.Normals[0].Z, 0.5774f, 1e-4f);
	EXPECT_EQ(Hull.Verify(UnitTetrahedron), "");
}

TEST(QuickHull3D, AnInnerPointOrARepeatedPointChangesNothing)
{
	FHull Plain(UnitTetrahedron);
	FPoints WithInner = UnitTetrahedron;
	// The coordinates are positive and add up to 0.3, below 1, so the point lies strictly inside.
	WithInner.push_back({0.1f, 0.1f, 0.1f});
	FHull Inner(WithInner);
	EXPECT_TRUE(SameOutput(Plain.Mesh, Inner.Mesh));

	// A point three times, and once more within the tolerance (4e-5 here) on every axis, counts once:
	// the first of them stays.
	FPoints Cube = CubeCorners();
	FPoints Repeated = Cube;
	// The copy goes in right after the original at index 6, and the rest go to the end. The
	// original therefore still comes first, and the order of the distinct points is unchanged.
	Repeated.insert(Repeated.begin() + 7, Cube[6]);
	Repeated.push_back(Cube[6]);
	Repeated.push_back({Cube[6].X + 3e-5f, Cube[6].Y - 3e-5f, Cube[6].Z + 3e-5f});
	FHull Once(Cube);
	FHull Thrice(Repeated);
	EXPECT_TRUE(SameOutput(Once.Mesh, Thrice.Mesh));
}

TEST(QuickHull3D, UnitCubeGivesTwelveTrianglesWithOnlyTheFourthPointMovedOutward)
{
	const FPoints Cube = CubeCorners();
	FHull Hull(Cube);
	const QuickHullMesh& M = Hull.Mesh;
	ASSERT_EQ(M.NumNormals, 12u);
	ASSERT_EQ(M.NumCorners, 36u);
	int Moved = 0;
	for (uint32 I = 0; I < M.NumCorners; ++I)
	{
		const QuickHullVector& C = M.Corners[I];
		// The comparison is exact on purpose: a corner that differs from all eight inputs in even
		// the last bit is taken as moved.
		const bool bInput = std::any_of(
			Cube.begin(), Cube.end(), [&](const QuickHullVector& P) { return P.X == C.X && P.Y == C.Y && P.Z == C.Z; });
		if (!bInput)
		{
			++Moved;
			// (1, 1, 1) moved by the tolerance 0.00004 along (-1, 1, 1) / sqrt(3).
			EXPECT_NEAR(C.X, 0.99998f, 5e-6f);
			EXPECT_NEAR(C.Y, 1.00002f, 5e-6f);
			EXPECT_NEAR(C.Z, 1.00002f, 5e-6f);
		}
	}
	// The moved point is met once for each triangle that uses it. That number depends on how the
	// faces are split, so only its presence is required.
	EXPECT_GT(Moved, 0);
	EXPECT_EQ(Hull.Verify(Cube), "");
}

// Some orders put all six extreme points on the first edge's line; the hull must not start flat.
TEST(QuickHull3D, EveryOrderOfTheCubesCornersGivesASoundTwelveTriangleHull)
{
	// The order has to start sorted, because next_permutation returns false only on wrapping round
	// to the sorted order. Starting there visits all 8! = 40320 orders.
	std::vector<int> Order = {0, 1, 2, 3, 4, 5, 6, 7};
	int Orders = 0;
	do
	{
		const FPoints Cube = CubeCorners(Order);
		FHull Hull(Cube);
		ASSERT_EQ(Hull.Mesh.NumNormals, 12u) << "order " << Orders;
		ASSERT_EQ(Hull.Verify(Cube), "") << "order " << Orders;
		++Orders;
	} while (std::next_permutation(Order.begin(), Order.end()));
	EXPECT_EQ(Orders, 40320);
}

TEST(QuickHull3D, HullsAreClosedOutwardAndHoldEveryInputPoint)
{
	struct FCase
	{
		const char* Name;
		int Trials;
		// The generator takes the engine by reference, so successive trials of a case draw
		// different points.
		std::function<FPoints(std::mt19937&)> Make;
	};
	const auto Lattice = [](int Size, float Spacing, float Offset)
	{
		// Captured by value, since the parameters of the outer lambda are gone by the time the
		// returned one runs.
		return [=](std::mt19937& Random)
		{
			std::uniform_int_distribution<int> Cell(0, Size - 1);
			// For a 3-cell lattice this gives 4 to 30 points. Cells are drawn independently, so
			// repeats are common and the distinct points may be fewer than four.
			const int Count = 4 + int(Random() % uint32(Size * Size * Size));
			FPoints Points;
			for (int I = 0; I < Count; ++I)
			{
				// The offset moves x up and y down and leaves z alone. With 6 cells, spacing 0.1
				// and offset 1000, x runs from 1000 to 1000.5, where neighbouring floats are about
				// 6e-5 apart, so the lattice planes are only roughly flat.
				Points.push_back({Cell(Random) * Spacing + Offset, Cell(Random) * Spacing - Offset, Cell(Random) * Spacing});
			}
			return Points;
		};
	};
	const FCase Cases[] = {
		{"30 points in a cube", 300,
			[](std::mt19937& Random)
			{
				std::uniform_real_distribution<float> U(-1.f, 1.f);
				FPoints Points;
				for (int I = 0; I < 30; ++I)
				{
					Points.push_back({U(Random), U(Random), U(Random)});
				}
				return Points;
			}},
		{"5 to 8 points in a cube", 500,
			[](std::mt19937& Random)
			{
				std::uniform_real_distribution<float> U(-1.f, 1.f);
				FPoints Points;
				// The remainder is 0 to 3, hence 5 to 8 points.
				for (int I = 0, Count = 5 + int(Random() % 4); I < Count; ++I)
				{
					Points.push_back({U(Random), U(Random), U(Random)});
				}
				return Points;
			}},
		{"40 points on a sphere", 300, [](std::mt19937& Random) { return SpherePoints(Random, 40, 1.f); }},
		{"1000 points on a sphere", 3, [](std::mt19937& Random) { return SpherePoints(Random, 1000, 250.f); }},
		{"subsets of a 3-cell lattice", 300, Lattice(3, 1.f, 0.f)},
		{"subsets of a 4-cell lattice", 300, Lattice(4, 1.f, 0.f)},
		{"subsets of a 6-cell lattice", 200, Lattice(6, 1.f, 0.f)},
		{"subsets of a 10-cell lattice", 60, Lattice(10, 1.f, 0.f)},
		{"a fine lattice far from the origin", 200, Lattice(6, 0.1f, 1000.f)},
		{"a lattice in centimetres", 40, Lattice(12, 100.f, 0.f)},
		{"a slab five tolerances thick", 200,
			[](std::mt19937& Random)
			{
				// The thickness of 2e-4 is five times the 4e-5 tolerance quoted above for the unit
				// cube.
				std::uniform_real_distribution<float> U(-1.f, 1.f), T(0.f, 2e-4f);
				FPoints Points;
				for (int I = 0; I < 60; ++I)
				{
					Points.push_back({U(Random), U(Random), T(Random)});
				}
				return Points;
			}},
		{"a flat grid under an apex", 100,
			[](std::mt19937& Random)
			{
				FPoints Points;
				for (int Y = 0; Y < 7; ++Y)
				{
					for (int X = 0; X < 7; ++X)
					{
						Points.push_back({float(X), float(Y), 0.f});
					}
				}
				// The apex stands 1 to 3 above the middle of the grid. The other 49 points share
				// one plane, which makes many candidates for the same face, and the shuffle varies
				// which of them come first.
				Points.push_back({3.f, 3.f, float(1 + Random() % 3)});
				std::shuffle(Points.begin(), Points.end(), Random);
				return Points;
			}},
		{"near-duplicates", 100,
			[](std::mt19937& Random)
			{
				// The jitter reaches as far as the unit cube's tolerance, which puts the pairs
				// around the limit between one point and two.
				std::uniform_real_distribution<float> U(-1.f, 1.f), Jitter(-4e-5f, 4e-5f);
				FPoints Points;
				for (int I = 0; I < 30; ++I)
				{
					const QuickHullVector P{U(Random), U(Random), U(Random)};
					Points.push_back(P);
					Points.push_back({P.X + Jitter(Random), P.Y + Jitter(Random), P.Z + Jitter(Random)});
				}
				std::shuffle(Points.begin(), Points.end(), Random);
				return Points;
			}},
	};
	for (const FCase& Case : Cases)
	{
		// The engine is seeded anew for each case, so adding, removing or reordering cases leaves
		// the points of the others as they were.
		std::mt19937 Random(20240613);
		for (int Trial = 0; Trial < Case.Trials; ++Trial)
		{
			const FPoints Points = Case.Make(Random);
			FHull Hull(Points);
			if (Hull.Mesh.Result != EQuickHullResult::Built)
			{
				// A lattice subset may be flat or too small; those are refused, never built wrong.
				EXPECT_EQ(Hull.Mesh.NumCorners, 0u);
				continue;
			}
			ASSERT_EQ(Hull.Verify(Points), "") << Case.Name << ", trial " << Trial;
		}
	}
}

TEST(QuickHull3D, InputsWithoutAVolumeAreRefusedWithTheirReason)
{
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	const float Inf = std::numeric_limits<float>::infinity();
	FPoints Grid;
	for (int Y = 0; Y < 5; ++Y)
	{
		for (int X = 0; X < 5; ++X)
		{
			Grid.push_back({float(X), float(Y) * 0.5f, float(X + Y)}); // the plane z = x + 2y
		}
	}
	FPoints NearlyFlat = Grid;
	// The point (2, 1, 4) lies on the plane, as 2 + 2 * 1 = 4. Floats near 4 are about 5e-7 apart,
	// so the lift of 1e-6 survives rounding and the input is not exactly flat.
	NearlyFlat.push_back({2.f, 1.f, 4.f + 1e-6f});
	struct FCase
	{
		const char* Name;
		FPoints Points;
		EQuickHullResult Expected;
	};
	// The five-point case has only three distinct points, so repeats must not count towards the
	// minimum. The NaN and infinity cases have four points each, so their number is not the reason
	// for refusing them.
	const FCase Cases[] = {
		{"nothing", {}, EQuickHullResult::TooFewPoints},
		{"three points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, EQuickHullResult::TooFewPoints},
		{"three distinct of five", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}}, EQuickHullResult::TooFewPoints},
		{"a line", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {-4, -4, -4}}, EQuickHullResult::Collinear},
		{"the z axis", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 5}}, EQuickHullResult::Collinear},
		{"a plane", Grid, EQuickHullResult::Coplanar},
		{"a plane within the tolerance", NearlyFlat, EQuickHullResult::Coplanar},
		{"a NaN", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, NaN}}, EQuickHullResult::NotFinite},
		{"an infinity", {{0, 0, 0}, {Inf, 0, 0}, {0, 1, 0}, {0, 0, 1}}, EQuickHullResult::NotFinite},
	};
	for (const FCase& Case : Cases)
	{
		FHull Hull(Case.Points);
		EXPECT_EQ(Hull.Mesh.Result, Case.Expected) << Case.Name;
		EXPECT_EQ(Hull.Mesh.NumCorners, 0u) << Case.Name;
		EXPECT_EQ(Hull.Mesh.NumNormals, 0u) << Case.Name;
		EXPECT_EQ(Hull.Mesh.NumIndices, 0u) << Case.Name;
		EXPECT_EQ(Hull.Mesh.Corners, nullptr) << Case.Name;
	}
	// A null pointer is answered as too few points, whatever the count says.
	const QuickHullMesh Null = QuickHull3D(nullptr, 8);
	EXPECT_EQ(Null.Result, EQuickHullResult::TooFewPoints);
}

TEST(QuickHull3D, TheSizeLimitCountsDistinctPoints)
{
	std::mt19937 Random(7);
	const FPoints TooMany = SpherePoints(Random, QuickHullMaxPoints + 1, 1000.f);
	FHull Refused(TooMany);
	EXPECT_EQ(Refused.Mesh.Result, EQuickHullResult::TooLarge);
	EXPECT_EQ(Refused.Mesh.NumCorners, 0u);

	// Ten thousand vertices of which a hundred are distinct, as meshes share corners between faces.
	const FPoints Distinct = SpherePoints(Random, 100, 50.f);
	FPoints Shared;
	for (int I = 0; I < 10000; ++I)
	{
		// The index cycles through the hundred points, so each is used a hundred times: point 0 at
		// positions 0, 100, 200 and so on.
		Shared.push_back(Distinct[size_t(I) % Distinct.size()]);
	}
	FHull Built(Shared);
	ASSERT_EQ(Built.Mesh.Result, EQuickHullResult::Built);
	// Checking against the distinct points is enough, since the repeats add no new positions.
	EXPECT_EQ(Built.Verify(Distinct), "");
}
