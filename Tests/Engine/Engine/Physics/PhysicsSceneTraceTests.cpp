/*
 * Checks what line traces report about bodies placed by hand: where they stop, which responses and
 * collision settings let them through, and how results follow a body that moves, changes scale or
 * leaves. The fixture supplies the scene and the helpers that add bodies to it, and expected
 * values are worked out from the geometry of each shape. Table-driven tests either replace the
 * body for each case or change the settings of one body in place. The test of a body that outlives
 * its scene makes its own scene instead, since it has to destroy it halfway.
 */
#include "PhysicsTestScene.h"

namespace
{
using PhysicsSceneTraces = FPhysicsTestScene;

// The usual ray runs 1000 along +X, so a hit at X = 450 has a Time of 0.45. FarX also serves as an
// offset for rays that start elsewhere.
const FVector Origin(0.f, 0.f, 0.f);
const FVector FarX(1000.f, 0.f, 0.f);
}

TEST_F(PhysicsSceneTraces, ALineTraceStopsAtTheSurfaceOfEachShape)
{
	struct FCase
	{
		const char* What;
		FCollisionShape Shape;
		FQuat Rotation;
		FVector Scale;
		FVector Start;
		FVector ExpectedLocation;
		FVector ExpectedNormal;
	};
	const float HalfSqrt2 = 0.70710678f;
	// Each shape is centred at X = 500. The sphere scaled by (2, 3, 2) is expected at 400, so its
	// radius grows by 2 to 100, not by 3. The turned box has its corner 50 / 0.7071 = 70.7 before
	// the centre, and a ray 20 to the side meets the slanted face 20 later, at about 449.3. The
	// cap's centre is at z = 70, so a ray at z = 90 passes 20 above it and enters Sqrt(900 - 400)
	// = 22.4 before X = 500.
	const FCase Cases[] = {
		{"sphere", FCollisionShape::MakeSphere(50.f), FQuat::Identity, FVector(1.f), Origin, FVector(450.f, 0.f, 0.f),
			FVector(-1.f, 0.f, 0.f)},
		{"scaled sphere", FCollisionShape::MakeSphere(50.f), FQuat::Identity, FVector(2.f, 3.f, 2.f), Origin, FVector(400.f, 0.f, 0.f),
			FVector(-1.f, 0.f, 0.f)},
		{"box", FCollisionShape::MakeBox(FVector(50.f, 20.f, 20.f)), FQuat::Identity, FVector(1.f), Origin, FVector(450.f, 0.f, 0.f),
			FVector(-1.f, 0.f, 0.f)},
		{"box scaled along X", FCollisionShape::MakeBox(FVector(50.f, 20.f, 20.f)), FQuat::Identity, FVector(2.f, 1.f, 1.f), Origin,
			FVector(400.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f)},
		{"box turned 45 degrees", FCollisionShape::MakeBox(FVector(50.f, 50.f, 50.f)), FQuat(FRotator(0.f, 45.f, 0.f)), FVector(1.f),
			FVector(0.f, 20.f, 0.f), FVector(500.f - 50.f / HalfSqrt2 + 20.f, 20.f, 0.f), FVector(-HalfSqrt2, HalfSqrt2, 0.f)},
		{"capsule side", FCollisionShape::MakeCapsule(30.f, 100.f), FQuat::Identity, FVector(1.f), Origin, FVector(470.f, 0.f, 0.f),
			FVector(-1.f, 0.f, 0.f)},
		{"capsule cap", FCollisionShape::MakeCapsule(30.f, 100.f), FQuat::Identity, FVector(1.f), FVector(0.f, 0.f, 90.f),
			FVector(500.f - FMath::Sqrt(500.f), 0.f, 90.f), FVector(-FMath::Sqrt(500.f) / 30.f, 0.f, 20.f / 30.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		// The shapes all take the same place, so the last one must go before the next is added, or
		// the ray could stop at it.
		Bodies.clear();
		AddShape(Case.Shape, FVector(500.f, 0.f, 0.f), "BlockAll", Case.Rotation, Case.Scale);
		const FVector End = Case.Start + FarX;
		FHitResult Hit;
		ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Case.Start, End, ECC_Visibility));
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		ExpectNear(Hit.Location, Case.ExpectedLocation, 0.1f);
		// A line has no thickness, so the impact point and the location are the same point.
		ExpectNear(Hit.ImpactPoint, Case.ExpectedLocation, 0.1f);
		ExpectNear(Hit.ImpactNormal, Case.ExpectedNormal, 0.01f);
		ExpectNear(Hit.Normal, Case.ExpectedNormal, 0.01f);
		EXPECT_NEAR(Hit.Distance, (Case.ExpectedLocation - Case.Start).Size(), 0.1f);
		EXPECT_NEAR(Hit.Time, Hit.Distance / 1000.f, 1.e-4f);
		// No tolerance here: the ends of the trace must come back just as they were given.
		ExpectNear(Hit.TraceStart, Case.Start, 0.f);
		ExpectNear(Hit.TraceEnd, End, 0.f);
	}
}

TEST_F(PhysicsSceneTraces, ALineTracePastACapsuleHitsExactlyWhenItComesWithinTheRadius)
{
	struct FCase
	{
		const char* What;
		FQuat Rotation;
		FVector Start;
		FVector End;
		bool bHits;
		// Read only when bHits is set; the cases that miss leave it and the tolerance at 0.
		float ExpectedX;
		float Tolerance; // Bullet's ray cast finds a grazed round surface only to a few centimetres
	};
	// A capsule of radius 30 and half height 100 at (500, 0, 0): its axis runs 70 either way of the centre.
	const FQuat Lying = FQuat(FVector(1.f, 0.f, 0.f), PI / 2.f); // its axis along Y
	// At 29.5 from the axis the ray enters Sqrt(900 - 870.25) = 5.5 before the centre, near X =
	// 494.5. The two misses by a rounded end go through the capsule's bounding box: at y = 25, z =
	// 90 the ray is 25 and 20 off the cap centre, which is 32 away and more than the radius of 30.
	// The short ray ends at 465, before the side at 470.
	const FCase Cases[] = {
		{"just inside its side", FQuat::Identity, FVector(0.f, 29.5f, 0.f), FVector(1000.f, 29.5f, 0.f), true,
			500.f - FMath::Sqrt(900.f - 29.5f * 29.5f), 5.f},
		{"just beside it", FQuat::Identity, FVector(0.f, 30.5f, 0.f), FVector(1000.f, 30.5f, 0.f), false, 0.f, 0.f},
		{"just under its top", FQuat::Identity, FVector(0.f, 0.f, 99.5f), FVector(1000.f, 0.f, 99.5f), true,
			500.f - FMath::Sqrt(900.f - 29.5f * 29.5f), 5.f},
		{"past the corner of its box", FQuat::Identity, FVector(0.f, 25.f, 90.f), FVector(1000.f, 25.f, 90.f), false, 0.f, 0.f},
		{"ending short of it", FQuat::Identity, FVector(0.f), FVector(465.f, 0.f, 0.f), false, 0.f, 0.f},
		{"across one lying along Y", Lying, FVector(0.f, 65.f, 0.f), FVector(1000.f, 65.f, 0.f), true, 470.f, 0.1f},
		{"past the rounded end of one lying", Lying, FVector(0.f, 95.f, 20.f), FVector(1000.f, 95.f, 20.f), false, 0.f, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Bodies.clear();
		AddShape(FCollisionShape::MakeCapsule(30.f, 100.f), FVector(500.f, 0.f, 0.f), "BlockAll", Case.Rotation);
		FHitResult Hit;
		ASSERT_EQ(Scene.LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility), Case.bHits);
		if (Case.bHits)
		{
			EXPECT_NEAR(Hit.Location.X, Case.ExpectedX, Case.Tolerance);
		}
	}
}

TEST_F(PhysicsSceneTraces, OnlyBlockingResponsesToTheTraceChannelStopASingleTrace)
{
	FBodyInstance& Box = AddBox(FVector(500.f, 0.f, 0.f));
	// Must come before the single channels, as it would overwrite them. ECC_GameTraceChannel2 is
	// not set again and so shows that the others leave it blocking.
	Box.SetResponseToAllChannels(ECR_Block);
	Box.SetResponseToChannel(ECC_Camera, ECR_Overlap);
	Box.SetResponseToChannel(ECC_Pawn, ECR_Ignore);
	Box.SetResponseToChannel(ECC_GameTraceChannel1, ECR_Ignore);

	struct FCase
	{
		ECollisionChannel Channel;
		bool bHit;
	};
	for (const FCase& Case : {FCase{ECC_Visibility, true}, FCase{ECC_Camera, false}, FCase{ECC_Pawn, false},
			 FCase{ECC_GameTraceChannel1, false}, FCase{ECC_GameTraceChannel2, true}})
	{
		FHitResult Hit;
		EXPECT_EQ(Scene.LineTraceSingleByChannel(Hit, Origin, FarX, Case.Channel), Case.bHit) << "channel " << int(Case.Channel);
		// The hit result has to agree with the return value, also for the overlapping channel,
		// which gives a single trace no hit.
		EXPECT_EQ(Hit.bBlockingHit, Case.bHit);
		EXPECT_EQ(Scene.LineTraceTestByChannel(Origin, FarX, Case.Channel), Case.bHit);
		if (!Case.bHit)
		{
			// A miss reads as having gone the whole way.
			EXPECT_EQ(Hit.Time, 1.f);
		}
	}
}

TEST_F(PhysicsSceneTraces, AMultiTraceReturnsOverlapsNearestFirstUpToTheFirstBlock)
{
	// Added out of order along the line, so that the sorting is put to the test. The boxes at 700
	// and 900 lie behind the first block at 500 and must be left out, and the one without
	// collision at 400 must not show up between the two hits.
	AddBox(FVector(700.f, 0.f, 0.f), 20.f, "OverlapAll");
	AddBox(FVector(300.f, 0.f, 0.f), 20.f, "OverlapAll");
	AddBox(FVector(500.f, 0.f, 0.f), 20.f, "BlockAll");
	AddBox(FVector(900.f, 0.f, 0.f), 20.f, "BlockAll");
	AddBox(FVector(400.f, 0.f, 0.f), 20.f, "NoCollision");

	TArray<FHitResult> Hits;
	EXPECT_TRUE(Scene.LineTraceMultiByChannel(Hits, Origin, FarX, ECC_Visibility));
	ASSERT_EQ(Hits.Num(), 2);
	EXPECT_FALSE(Hits[0].bBlockingHit);
	EXPECT_NEAR(Hits[0].Location.X, 280.f, 0.1f);
	EXPECT_TRUE(Hits[1].bBlockingHit);
	EXPECT_NEAR(Hits[1].Location.X, 480.f, 0.1f);
	EXPECT_EQ(FHitResult::GetFirstBlockingHitIndex(Hits), 1);

	// Only overlaps: everything on the line, and no block.
	EXPECT_FALSE(Scene.LineTraceMultiByChannel(Hits, Origin, FVector(450.f, 0.f, 0.f), ECC_Visibility));
	// The line ends at 450, short of the blocker's face at 480. Hits still held two entries from
	// the trace before, so a count of 1 also shows that they were dropped.
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_FALSE(Hits[0].bBlockingHit);

	// The single trace sees through the overlap to the block.
	FHitResult Hit;
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Origin, FarX, ECC_Visibility));
	EXPECT_NEAR(Hit.Location.X, 480.f, 0.1f);
}

TEST_F(PhysicsSceneTraces, TheQueryResponseToTheObjectTypeCountsWithTheBodysOwn)
{
	AddBox(FVector(300.f, 0.f, 0.f), 20.f, "BlockAllDynamic"); // object type WorldDynamic
	AddBox(FVector(600.f, 0.f, 0.f), 20.f, "BlockAll");        // WorldStatic

	// The box's own response to the channel is still to block; ignoring its object type on the
	// query's side is enough to let the trace through to the face at 600 - 20 = 580.
	FCollisionResponseParams IgnoreDynamic;
	IgnoreDynamic.CollisionResponse.SetResponse(ECC_WorldDynamic, ECR_Ignore);
	FHitResult Hit;
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Origin, FarX, ECC_Visibility, FCollisionQueryParams::DefaultQueryParam, IgnoreDynamic));
	EXPECT_NEAR(Hit.Location.X, 580.f, 0.1f);

	// Block on the body's side and overlap on the query's give an overlap: the weaker of the two
	// counts. The nearer box is then reported without ending the trace.
	FCollisionResponseParams OverlapDynamic;
	OverlapDynamic.CollisionResponse.SetResponse(ECC_WorldDynamic, ECR_Overlap);
	TArray<FHitResult> Hits;
	ASSERT_TRUE(
		Scene.LineTraceMultiByChannel(Hits, Origin, FarX, ECC_Visibility, FCollisionQueryParams::DefaultQueryParam, OverlapDynamic));
	ASSERT_EQ(Hits.Num(), 2);
	EXPECT_FALSE(Hits[0].bBlockingHit);
	EXPECT_TRUE(Hits[1].bBlockingHit);
}

TEST_F(PhysicsSceneTraces, CollisionEnabledDecidesWhetherABodyAnswersQueries)
{
	FBodyInstance& Box = AddBox(FVector(500.f, 0.f, 0.f));
	struct FCase
	{
		ECollisionEnabled::Type Enabled;
		bool bHit;
	};
	for (const FCase& Case : {FCase{ECollisionEnabled::NoCollision, false}, FCase{ECollisionEnabled::PhysicsOnly, false},
			 FCase{ECollisionEnabled::QueryOnly, true}, FCase{ECollisionEnabled::QueryAndPhysics, true}})
	{
		// The same body is switched in place, and the cases that answer come after those that
		// don't, so it must also return to the queries once it has left them.
		Box.SetCollisionEnabled(Case.Enabled);
		EXPECT_EQ(Scene.LineTraceTestByChannel(Origin, FarX, ECC_Visibility), Case.bHit) << int(Case.Enabled);
		EXPECT_EQ(Scene.OverlapBlockingTestByChannel(
					  FVector(500.f, 0.f, 0.f), FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.f)),
			Case.bHit)
			<< int(Case.Enabled);
	}
}

TEST_F(PhysicsSceneTraces, ABodyFollowsItsTransformAndLeavesWithTermBody)
{
	FBodyInstance& Box = AddBox(FVector(500.f, 0.f, 0.f), 20.f);
	Box.SetBodyTransform(FTransform(FQuat::Identity, FVector(200.f, 0.f, 0.f)));
	FHitResult Hit;
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Origin, FarX, ECC_Visibility));
	EXPECT_NEAR(Hit.Location.X, 180.f, 0.1f);

	// A new scale remakes the shape.
	Box.SetBodyTransform(FTransform(FQuat::Identity, FVector(200.f, 0.f, 0.f), FVector(3.f, 1.f, 1.f)));
	ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Origin, FarX, ECC_Visibility));
	// The half extent along X is now 20 * 3 = 60, which puts the near face at 200 - 60 = 140.
	EXPECT_NEAR(Hit.Location.X, 140.f, 0.1f);
	// Remaking the shape must replace the old body, not add a second one.
	EXPECT_EQ(Scene.GetNumBodies(), 1);

	// Box still refers to a living instance after this; only its body in the scene is gone.
	Box.TermBody();
	EXPECT_FALSE(Box.IsValidBodyInstance());
	EXPECT_EQ(Scene.GetNumBodies(), 0);
	EXPECT_FALSE(Scene.LineTraceTestByChannel(Origin, FarX, ECC_Visibility));
}

TEST(PhysicsScene, BodiesOutliveTheirSceneSafely)
{
	// Declared outside the inner block so that the scene is destroyed first. The body must then
	// report itself invalid, and moving or ending it must do no harm with no scene behind it.
	FBodyInstance Body;
	{
		FPhysScene Scene;
		Body.InitBody(FCollisionShape::MakeSphere(10.f), FTransform::Identity, nullptr, &Scene);
		EXPECT_TRUE(Body.IsValidBodyInstance());
	}
	EXPECT_FALSE(Body.IsValidBodyInstance());
	Body.SetBodyTransform(FTransform(FVector(1.f, 2.f, 3.f)));
	Body.TermBody();
}

TEST_F(PhysicsSceneTraces, ALineShapeMakesNoBody)
{
	// The helper still hands back an instance, but there is no volume to make a body from, so it
	// stays invalid and the scene's count stays at 0.
	FBodyInstance& Body = AddShape(FCollisionShape::LineShape, Origin);
	EXPECT_FALSE(Body.IsValidBodyInstance());
	EXPECT_EQ(Scene.GetNumBodies(), 0);
}

TEST_F(PhysicsSceneTraces, ZeroLengthTracesHitNothing)
{
	// The box surrounds the point, so the misses come from the trace having no length, not from an
	// empty place.
	AddBox(Origin);
	FHitResult Hit;
	EXPECT_FALSE(Scene.LineTraceSingleByChannel(Hit, Origin, Origin, ECC_Visibility));
	TArray<FHitResult> Hits;
	EXPECT_FALSE(Scene.LineTraceMultiByChannel(Hits, Origin, Origin, ECC_Visibility));
	EXPECT_EQ(Hits.Num(), 0);
}
