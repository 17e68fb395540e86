/*
 * Checks the bounding volumes: boxes in three and two dimensions, spheres, and bounds that pair a
 * box with a sphere. The tests build small volumes with round numbers, grow, merge or transform
 * them, and compare the result with values worked out by hand. Exact equality is used where the
 * arithmetic is exact in floats, and a tolerance where a rotation or a square root comes in. An
 * empty volume is invalid and must add nothing to a merge.
 */
#include "Math/Box.h"
#include "Math/Box2D.h"
#include "Math/BoxSphereBounds.h"
#include "Math/RotationMatrix.h"
#include "Math/Sphere.h"
#include "Math/Transform.h"

#include "MathTestSupport.h"

TEST(Box, StartsInvalidAndTakesItsFirstPointWhole)
{
	FBox Box;
	EXPECT_FALSE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector::ZeroVector);
	Box += FVector(5.f, 6.f, 7.f);
	EXPECT_TRUE(Box.IsValid);
	EXPECT_EQ(Box.Min, FVector(5.f, 6.f, 7.f)) << "the zero corners of an invalid box are not kept";
	EXPECT_EQ(Box.Max, FVector(5.f, 6.f, 7.f));
	// Each axis grows on its own: x lowers the minimum to -1, y raises the maximum to 10, and z
	// stays at 7.
	Box += FVector(-1.f, 10.f, 7.f);
	EXPECT_EQ(Box.Min, FVector(-1.f, 6.f, 7.f));
	EXPECT_EQ(Box.Max, FVector(5.f, 10.f, 7.f));

	FBox Other;
	Other += FBox();
	EXPECT_FALSE(Other.IsValid) << "adding an invalid box adds nothing";
	Other += Box;
	EXPECT_EQ(Other, Box);
	// Zero points give an invalid box, and the null pointer must not be read.
	EXPECT_FALSE(FBox(nullptr, 0).IsValid);
}

TEST(Box, MeasuresAndTestsContainment)
{
	const FBox Box(FVector(0.f, 0.f, 0.f), FVector(200.f, 100.f, 50.f));
	EXPECT_EQ(Box.GetCenter(), FVector(100.f, 50.f, 25.f));
	EXPECT_EQ(Box.GetExtent(), FVector(100.f, 50.f, 25.f));
	EXPECT_EQ(Box.GetSize(), FVector(200.f, 100.f, 50.f));
	// 200 * 100 * 50 = 1,000,000.
	EXPECT_FLOAT_EQ(Box.GetVolume(), 1e6f);
	EXPECT_TRUE(Box.IsInside(FVector(1.f, 1.f, 1.f)));
	EXPECT_FALSE(Box.IsInside(FVector(0.f, 1.f, 1.f))) << "faces are outside";
	EXPECT_TRUE(Box.IsInsideOrOn(FVector(0.f, 1.f, 1.f)));
	EXPECT_TRUE(Box.Intersect(FBox(FVector(200.f, 100.f, 50.f), FVector(300.f, 300.f, 300.f)))) << "touching counts";
	EXPECT_FALSE(Box.Intersect(FBox(FVector(201.f, 0.f, 0.f), FVector(300.f, 300.f, 300.f))));
	EXPECT_EQ(Box.ExpandBy(1.f), FBox(FVector(-1.f, -1.f, -1.f), FVector(201.f, 101.f, 51.f)));
	// The arguments are a centre and a half size, so the minimum is (1 - 1, 1 - 2, 1 - 3) and the
	// maximum is (1 + 1, 1 + 2, 1 + 3).
	EXPECT_EQ(FBox::BuildAABB(FVector(1.f, 1.f, 1.f), FVector(1.f, 2.f, 3.f)), FBox(FVector(0.f, -1.f, -2.f), FVector(2.f, 3.f, 4.f)));
	// Each coordinate is clamped by itself: -5 rises to 0, 50 is already within range, and 80
	// drops to 50.
	EXPECT_EQ(Box.GetClosestPointTo(FVector(-5.f, 50.f, 80.f)), FVector(0.f, 50.f, 50.f));
	// The overlap takes the larger minimum and the smaller maximum on each axis; on z that is
	// max(0, -10) = 0 and min(50, 10) = 10.
	EXPECT_EQ(Box.Overlap(FBox(FVector(100.f, 90.f, -10.f), FVector(300.f, 110.f, 10.f))),
		FBox(FVector(100.f, 90.f, 0.f), FVector(200.f, 100.f, 10.f)));
}

TEST(Box, TransformByEnclosesTheMovedBox)
{
	const FBox Box(FVector(0.f, 0.f, 0.f), FVector(200.f, 100.f, 50.f));
	const FTransform Turn(FRotator(0.f, 90.f, 0.f), FVector(10.f, 0.f, 0.f));
	const FBox Moved = Box.TransformBy(Turn);
	// The quarter turn sends (x, y) to (-y, x). The y range 0..100 becomes x from -100 to 0, and
	// the translation by 10 makes it -90..10.
	EXPECT_TRUE(NearlyEqual(Moved.Min, FVector(-90.f, 0.f, 0.f), 1e-3f));
	EXPECT_TRUE(NearlyEqual(Moved.Max, FVector(10.f, 200.f, 50.f), 1e-3f));
	// Going back recovers the box only because a quarter turn keeps it aligned to the axes. After
	// a slanted turn the enclosing box is larger, and the inverse would not shrink it.
	EXPECT_TRUE(NearlyEqual(Moved.InverseTransformBy(Turn).Min, Box.Min, 1e-3f));
	// Transforming must not turn an invalid box into a valid one around its zero corners.
	EXPECT_FALSE(FBox().TransformBy(Turn).IsValid);
}

TEST(BoxSphereBounds, FromABoxTakesItsCentreExtentAndHalfDiagonal)
{
	const FBox Box(FVector(0.f, 0.f, 0.f), FVector(200.f, 100.f, 50.f));
	const FBoxSphereBounds Bounds(Box);
	EXPECT_EQ(Bounds.Origin, FVector(100.f, 50.f, 25.f));
	EXPECT_EQ(Bounds.BoxExtent, FVector(100.f, 50.f, 25.f));
	// The half diagonal is sqrt(100² + 50² + 25²) = sqrt(13125), about 114.564.
	EXPECT_NEAR(Bounds.SphereRadius, 114.564f, 1e-3f);
	EXPECT_EQ(Bounds.GetBox(), Box);

	const FBoxSphereBounds Point(FBox(FVector(3.f, 4.f, 5.f), FVector(3.f, 4.f, 5.f)));
	EXPECT_EQ(Point.Origin, FVector(3.f, 4.f, 5.f));
	EXPECT_EQ(Point.BoxExtent, FVector::ZeroVector);
	EXPECT_EQ(Point.SphereRadius, 0.f);

	const FBoxSphereBounds Zero;
	EXPECT_EQ(Zero.Origin, FVector::ZeroVector);
	EXPECT_EQ(Zero.BoxExtent, FVector::ZeroVector);
	EXPECT_EQ(Zero.SphereRadius, 0.f);
}

TEST(BoxSphereBounds, TransformByMovesScalesAndRotates)
{
	const FBoxSphereBounds Bounds(FVector(100.f, 50.f, 25.f), FVector(100.f, 50.f, 25.f), 114.564f);
	struct FCase
	{
		FTransform Transform;
		FVector Origin, Extent;
		float Radius;
	};
	// For the 45-degree turn the origin is ((100 - 50) * 0.7071, (100 + 50) * 0.7071), and both
	// horizontal extents become 150 * 0.7071 = 106.066. For the stretch along z the scaled radius
	// would be 114.564 * 4 = 458.256, but the new half diagonal is sqrt(100² + 50² + 100²) = 150,
	// so 150 wins.
	const FCase Cases[] = {
		{FTransform::Identity, FVector(100.f, 50.f, 25.f), FVector(100.f, 50.f, 25.f), 114.564f},
		{FTransform(FVector(10.f, 20.f, 30.f)), FVector(110.f, 70.f, 55.f), FVector(100.f, 50.f, 25.f), 114.564f},
		{FTransform(FQuat::Identity, FVector::ZeroVector, FVector(2.f)), FVector(200.f, 100.f, 50.f), FVector(200.f, 100.f, 50.f),
			229.128f},
		{FTransform(FRotator(0.f, 90.f, 0.f)), FVector(-50.f, 100.f, 25.f), FVector(50.f, 100.f, 25.f), 114.564f},
		// A 45-degree turn grows the box; the sphere keeps its size.
		{FTransform(FRotator(0.f, 45.f, 0.f)), FVector(35.3553f, 106.066f, 25.f), FVector(106.066f, 106.066f, 25.f), 114.564f},
		// The radius follows the largest axis scale but never passes the new half diagonal.
		{FTransform(FQuat::Identity, FVector::ZeroVector, FVector(1.f, 1.f, 4.f)), FVector(100.f, 50.f, 100.f), FVector(100.f, 50.f, 100.f),
			150.f},
	};
	for (const FCase& Case : Cases)
	{
		const FBoxSphereBounds Out = Bounds.TransformBy(Case.Transform);
		EXPECT_TRUE(NearlyEqual(Out.Origin, Case.Origin, 1e-2f)) << ::testing::PrintToString(Out.Origin);
		EXPECT_TRUE(NearlyEqual(Out.BoxExtent, Case.Extent, 1e-2f)) << ::testing::PrintToString(Out.BoxExtent);
		EXPECT_NEAR(Out.SphereRadius, Case.Radius, 1e-2f);
		// The matrix overload has to give the same extent as the one taking a transform.
		EXPECT_TRUE(NearlyEqual(Bounds.TransformBy(Case.Transform.ToMatrixWithScale()).BoxExtent, Out.BoxExtent));
	}
}

TEST(BoxSphereBounds, UnionHoldsBothAndKeepsTheTighterRadius)
{
	const FBoxSphereBounds A(FVector(0.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f), 1.f);
	const FBoxSphereBounds B(FVector(10.f, 0.f, 0.f), FVector(1.f, 1.f, 1.f), 1.f);
	// The boxes together span x from -1 to 11, hence centre 5 and extent 6. Each sphere reaches 5
	// + 1 = 6 from that centre, less than the half diagonal sqrt(36 + 1 + 1), about 6.16.
	const FBoxSphereBounds Sum = A + B;
	EXPECT_EQ(Sum.Origin, FVector(5.f, 0.f, 0.f));
	EXPECT_EQ(Sum.BoxExtent, FVector(6.f, 1.f, 1.f));
	EXPECT_FLOAT_EQ(Sum.SphereRadius, 6.f) << "both spheres fit in 6; the box's half diagonal is larger";
	EXPECT_TRUE(Sum.GetBox().IsInsideOrOn(A.GetBox().Min));
	EXPECT_TRUE(Sum.GetBox().IsInsideOrOn(B.GetBox().Max));
}

TEST(BoxSphereBounds, FromPointsAndFromABoxWithASphere)
{
	// The third point lies within the box of the other two, so it must not affect the result.
	const FVector Points[] = {FVector(0.f, 0.f, 0.f), FVector(200.f, 100.f, 50.f), FVector(50.f, 50.f, 0.f)};
	const FBoxSphereBounds FromPoints(Points, 3);
	EXPECT_EQ(FromPoints.Origin, FVector(100.f, 50.f, 25.f));
	EXPECT_NEAR(FromPoints.SphereRadius, 114.564f, 1e-3f);

	// The box's half diagonal is about 17.32, so the given sphere of radius 10 is the tighter
	// choice and is kept.
	const FBoxSphereBounds Tight(FBox(FVector(-10.f), FVector(10.f)), FSphere(FVector::ZeroVector, 10.f));
	EXPECT_FLOAT_EQ(Tight.SphereRadius, 10.f);
}

TEST(Sphere, MergesTransformsAndTestsContainment)
{
	FSphere A(FVector(0.f, 0.f, 0.f), 1.f);
	const FSphere B(FVector(10.f, 0.f, 0.f), 1.f);
	// The merged sphere spans x from -1 to 11, so its centre is 5 and its radius 6. The probes at
	// 10.9 and 11.1 lie on either side of that edge.
	A += B;
	EXPECT_TRUE(NearlyEqual(A.Center, FVector(5.f, 0.f, 0.f)));
	EXPECT_FLOAT_EQ(A.W, 6.f);
	EXPECT_TRUE(A.IsInside(FVector(10.9f, 0.f, 0.f)));
	EXPECT_FALSE(A.IsInside(FVector(11.1f, 0.f, 0.f)));

	FSphere Empty;
	// An empty sphere takes over the other one whole; merging it as a point at the origin would
	// give a larger sphere.
	Empty += B;
	EXPECT_TRUE(Empty.Equals(B));

	// Scale comes first, then rotation, then translation: (10, 0, 0) stays as it is under the x
	// scale 1, turns to (0, 10, 0) and moves to (0, 10, 5). The radius takes the largest axis
	// scale, 1 * 3 = 3.
	const FSphere Moved = B.TransformBy(FTransform(FRotator(0.f, 90.f, 0.f), FVector(0.f, 0.f, 5.f), FVector(1.f, 3.f, 2.f)));
	EXPECT_TRUE(NearlyEqual(Moved.Center, FVector(0.f, 10.f, 5.f)));
	EXPECT_FLOAT_EQ(Moved.W, 3.f);
}

TEST(Box2D, GrowsAndTestsContainment)
{
	FBox2D Box;
	EXPECT_FALSE(Box.bIsValid);
	Box += FVector2D(1.f, 2.f);
	Box += FVector2D(-1.f, 4.f);
	EXPECT_EQ(Box.Min, FVector2D(-1.f, 2.f));
	EXPECT_EQ(Box.Max, FVector2D(1.f, 4.f));
	EXPECT_EQ(Box.GetCenter(), FVector2D(0.f, 3.f));
	EXPECT_TRUE(Box.IsInside(FVector2D(0.f, 3.f)));
	// A point on an edge is outside, as in the 3D box, while the boxes below that share only the
	// corner (1, 4) do intersect.
	EXPECT_FALSE(Box.IsInside(FVector2D(1.f, 3.f)));
	EXPECT_TRUE(Box.Intersect(FBox2D(FVector2D(1.f, 4.f), FVector2D(2.f, 5.f))));
}
