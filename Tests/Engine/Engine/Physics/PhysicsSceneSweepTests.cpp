#include "PhysicsTestScene.h"

namespace
{
using PhysicsSceneSweeps = FPhysicsTestScene;
}

TEST_F(PhysicsSceneSweeps, ASweepReportsTheCentreAtImpactAndTheContactOnTheSurface)
{
	struct FCase
	{
		const char* What;
		FCollisionShape Swept;
		FVector Start;
		FVector End;
		FVector ExpectedLocation;
		FVector ExpectedImpactPoint;
		FVector ExpectedNormal;
		FVector ExpectedImpactNormal;
	};
	// Target: a sphere of radius 50 at (500, 0, 0), and a floor whose top is at z = -100.
	const float OffCentre = FMath::Sqrt(60.f * 60.f - 20.f * 20.f);
	const FVector SlantNormal = FVector(-OffCentre, 20.f, 0.f) / 60.f;
	const FCase Cases[] = {
		{"bullet sphere head on", FCollisionShape::MakeSphere(5.f), FVector(0.f), FVector(1000.f, 0.f, 0.f), FVector(445.f, 0.f, 0.f),
			FVector(450.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f)},
		{"sphere off centre", FCollisionShape::MakeSphere(10.f), FVector(0.f, 20.f, 0.f), FVector(1000.f, 20.f, 0.f),
			FVector(500.f - OffCentre, 20.f, 0.f), FVector(500.f, 0.f, 0.f) + SlantNormal * 50.f, SlantNormal, SlantNormal},
		{"capsule onto the floor", FCollisionShape::MakeCapsule(30.f, 90.f), FVector(-500.f, 0.f, 200.f), FVector(-500.f, 0.f, -300.f),
			FVector(-500.f, 0.f, -10.f), FVector(-500.f, 0.f, -100.f), FVector(0.f, 0.f, 1.f), FVector(0.f, 0.f, 1.f)},
		{"box onto the floor", FCollisionShape::MakeBox(FVector(20.f, 20.f, 20.f)), FVector(-500.f, 0.f, 200.f),
			FVector(-500.f, 0.f, -300.f), FVector(-500.f, 0.f, -80.f), FVector(-500.f, 0.f, -100.f), FVector(0.f, 0.f, 1.f),
			FVector(0.f, 0.f, 1.f)},
	};
	AddShape(FCollisionShape::MakeSphere(50.f), FVector(500.f, 0.f, 0.f));
	AddShape(FCollisionShape::MakeBox(FVector(200.f, 200.f, 50.f)), FVector(-500.f, 0.f, -150.f));

	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		FHitResult Hit;
		ASSERT_TRUE(Scene.SweepSingleByChannel(Hit, Case.Start, Case.End, FQuat::Identity, ECC_Visibility, Case.Swept));
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_FALSE(Hit.bStartPenetrating);
		ExpectNear(Hit.Location, Case.ExpectedLocation, 0.3f);
		EXPECT_NEAR(Hit.Distance, (Case.ExpectedLocation - Case.Start).Size(), 0.3f);
		EXPECT_NEAR(Hit.Time, Hit.Distance / (Case.End - Case.Start).Size(), 1.e-3f);
		if (!Case.Swept.IsBox()) // a box on a face touches along a whole square: any point of it will do
		{
			ExpectNear(Hit.ImpactPoint, Case.ExpectedImpactPoint, 0.3f);
		}
		else
		{
			EXPECT_NEAR(Hit.ImpactPoint.Z, Case.ExpectedImpactPoint.Z, 0.3f);
		}
		ExpectNear(Hit.Normal, Case.ExpectedNormal, 0.02f);
		ExpectNear(Hit.ImpactNormal, Case.ExpectedImpactNormal, 0.02f);
	}
}

TEST_F(PhysicsSceneSweeps, ASweepThatStartsInsideABlockerAndGoesDeeperSaysSoWithTheWayOut)
{
	AddBox(FVector(0.f, 0.f, 0.f), 50.f);
	const FVector Start(40.f, 0.f, 0.f);
	const FCollisionShape Sphere = FCollisionShape::MakeSphere(20.f);
	for (const FVector& End : {FVector(-1000.f, 0.f, 0.f), Start})
	{
		FHitResult Hit;
		ASSERT_TRUE(Scene.SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Visibility, Sphere));
		EXPECT_TRUE(Hit.bStartPenetrating);
		EXPECT_TRUE(Hit.bBlockingHit);
		EXPECT_FALSE(Hit.IsValidBlockingHit());
		EXPECT_EQ(Hit.Time, 0.f);
		// Nearest way out: +X by 50 + 20 - 40.
		ExpectNear(Hit.Normal, FVector(1.f, 0.f, 0.f), 0.02f);
		EXPECT_NEAR(Hit.PenetrationDepth, 30.f, 0.5f);
	}

	// Leaving is free.
	EXPECT_FALSE(Scene.SweepTestByChannel(Start, FVector(1000.f, 0.f, 0.f), FQuat::Identity, ECC_Visibility, Sphere));

	// Asked not to, the sweep passes what it starts in.
	FCollisionQueryParams Params;
	Params.bFindInitialOverlaps = false;
	FHitResult Hit;
	EXPECT_FALSE(Scene.SweepSingleByChannel(Hit, Start, FVector(-40.f, 0.f, 0.f), FQuat::Identity, ECC_Visibility, Sphere, Params) &&
		Hit.bStartPenetrating);
}

TEST_F(PhysicsSceneSweeps, ASweepMissesWhatItOnlyGrazesPastAndSeesResponsesLikeATrace)
{
	AddBox(FVector(500.f, 100.f, 0.f), 50.f); // its near face at y = 50
	FBodyInstance& Overlapper = AddBox(FVector(300.f, 0.f, 0.f), 20.f, "OverlapAll");
	const FCollisionShape Bullet = FCollisionShape::MakeSphere(5.f);
	EXPECT_FALSE(Scene.SweepTestByChannel(
		FVector(0.f, 45.f - 5.1f, 0.f), FVector(1000.f, 45.f - 5.1f, 0.f), FQuat::Identity, ECC_Visibility, Bullet));

	TArray<FHitResult> Hits;
	EXPECT_TRUE(Scene.SweepMultiByChannel(
		Hits, FVector(0.f, 45.f, 0.f), FVector(1000.f, 45.f, 0.f), FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.f)));
	ASSERT_EQ(Hits.Num(), 1); // the overlapper is off this path
	EXPECT_TRUE(Hits[0].bBlockingHit);

	EXPECT_FALSE(Scene.SweepMultiByChannel(Hits, FVector(0.f), FVector(1000.f, 0.f, 0.f), FQuat::Identity, ECC_Visibility, Bullet));
	ASSERT_EQ(Hits.Num(), 1);
	EXPECT_FALSE(Hits[0].bBlockingHit);
	EXPECT_NEAR(Hits[0].Location.X, 275.f, 0.3f);

	Overlapper.SetResponseToChannel(ECC_Visibility, ECR_Block);
	FHitResult Hit;
	ASSERT_TRUE(Scene.SweepSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), FQuat::Identity, ECC_Visibility, Bullet));
	EXPECT_NEAR(Hit.Location.X, 275.f, 0.3f);
}

TEST_F(PhysicsSceneSweeps, ACapsuleSweptPastAnotherCapsuleHitsExactlyWhenTheirRoundsMeet)
{
	struct FCase
	{
		const char* What;
		FQuat TargetRotation;
		FVector Start;
		FVector End;
		bool bHits;
		FVector ExpectedLocation;
	};
	// Both capsules: radius 30, half height 90 (axes 60 long each way from the centre); the target at the
	// origin. From above, upright axes must come within 60 of each other to touch.
	const FQuat Upright = FQuat::Identity;
	const FQuat Lying = FQuat(FVector(1.f, 0.f, 0.f), PI / 2.f); // its axis along Y
	const float Beside = FMath::Sqrt(60.f * 60.f - 45.f * 45.f);
	const FCase Cases[] = {
		{"down past the corner of its box", Upright, FVector(45.f, 45.f, 300.f), FVector(45.f, 45.f, -300.f), false, FVector()},
		{"down onto its rounded top", Upright, FVector(40.f, 40.f, 300.f), FVector(40.f, 40.f, -300.f), true,
			FVector(40.f, 40.f, 60.f + 20.f + 60.f)},
		{"along beside it", Upright, FVector(-300.f, 45.f, 0.f), FVector(300.f, 45.f, 0.f), true, FVector(-Beside, 45.f, 0.f)},
		{"along, clear of it diagonally", Upright, FVector(-300.f, -210.f, 0.f), FVector(210.f, 300.f, 0.f), false, FVector()},
		{"down onto one lying along its way", Lying, FVector(45.f, 45.f, 300.f), FVector(45.f, 45.f, -300.f), true,
			FVector(45.f, 45.f, 60.f + Beside)},
		{"starting inside it, going deeper", Upright, FVector(50.f, 0.f, 0.f), FVector(-300.f, 0.f, 0.f), true, FVector(50.f, 0.f, 0.f)},
	};
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(30.f, 90.f);
	FVector Origin(0.f);
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		Origin.X += 2000.f; // each case its own target, far from the others
		AddShape(Capsule, Origin, "BlockAll", Case.TargetRotation);
		FHitResult Hit;
		ASSERT_EQ(
			Scene.SweepSingleByChannel(Hit, Origin + Case.Start, Origin + Case.End, FQuat::Identity, ECC_Visibility, Capsule), Case.bHits);
		if (Case.bHits)
		{
			ExpectNear(Hit.Location, Origin + Case.ExpectedLocation, 0.3f);
		}
	}
}

TEST_F(PhysicsSceneSweeps, CapsulesWhosePathsMeetTouchAndOnesPassingAFewMillimetresApartDoNot)
{
	// Axes 60 apart touch (radius 30 each); the sweeps pass the target's side at their nearest, along
	// the ground and slanting down.
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(30.f, 90.f);
	AddShape(Capsule, FVector(0.f));
	for (const auto& [Clearance, bTouches] : {std::pair(-0.05f, true), std::pair(0.3f, false), std::pair(0.8f, false)})
	{
		SCOPED_TRACE(testing::Message() << "clear by " << Clearance << " cm");
		const float Y = 60.f + Clearance;
		EXPECT_EQ(Scene.SweepTestByChannel(FVector(-300.f, Y, 0.f), FVector(300.f, Y, 0.f), FQuat::Identity, ECC_Visibility, Capsule),
			bTouches);
		EXPECT_EQ(Scene.SweepTestByChannel(FVector(-300.f, Y, 40.f), FVector(300.f, Y, -40.f), FQuat::Identity, ECC_Visibility, Capsule),
			bTouches);
		EXPECT_EQ(Scene.OverlapBlockingTestByChannel(FVector(0.f, Y, 20.f), FQuat::Identity, ECC_Visibility, Capsule), bTouches)
			<< "standing there";
	}
	// Standing in touch is no overlap: a tenth of a millimetre deep is the least that counts.
	EXPECT_FALSE(Scene.OverlapBlockingTestByChannel(FVector(0.f, 60.f - 0.005f, 20.f), FQuat::Identity, ECC_Visibility, Capsule));
	EXPECT_TRUE(Scene.OverlapBlockingTestByChannel(FVector(0.f, 60.f - 0.02f, 20.f), FQuat::Identity, ECC_Visibility, Capsule));
}

TEST_F(PhysicsSceneSweeps, ARepeatedSweepDownAnswersAfreshWhenABodyOnItsWayComesMovesOrGoes)
{
	// The floor check of a character standing still, asked again after each change round it.
	FBodyInstance& Floor = AddBox(FVector(0.f, 0.f, -50.f), 50.f); // its top at z = 0
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(30.f, 90.f);
	const FVector Start(0.f, 0.f, 92.f);
	const FVector End(0.f, 0.f, 0.f);
	auto FloorZ = [&]()
	{
		FHitResult Hit;
		return Scene.SweepSingleByChannel(Hit, Start, End, FQuat::Identity, ECC_Visibility, Capsule) ? Hit.ImpactPoint.Z : -1000.f;
	};
	EXPECT_NEAR(FloorZ(), 0.f, 0.1f);
	EXPECT_NEAR(FloorZ(), 0.f, 0.1f);

	Floor.SetBodyTransform(FTransform(FVector(0.f, 0.f, -51.f)));
	EXPECT_NEAR(FloorZ(), -1.f, 0.1f) << "the floor moved down";

	FBodyInstance& Step = AddBox(FVector(20.f, 0.f, -49.5f), 50.f);
	EXPECT_NEAR(FloorZ(), 0.5f, 0.1f) << "a step came under it";
	EXPECT_NEAR(FloorZ(), 0.5f, 0.1f);

	Step.SetResponseToChannel(ECC_Visibility, ECR_Ignore);
	EXPECT_NEAR(FloorZ(), -1.f, 0.1f) << "the step no longer blocks";

	Step.SetResponseToChannel(ECC_Visibility, ECR_Block);
	EXPECT_NEAR(FloorZ(), 0.5f, 0.1f);
	Step.SetBodyTransform(FTransform(FQuat::Identity, FVector(20.f, 0.f, -49.5f), FVector(1.f, 1.f, 0.99f)));
	EXPECT_NEAR(FloorZ(), 0.f, 0.1f) << "the step was made lower";

	Step.TermBody();
	EXPECT_NEAR(FloorZ(), -1.f, 0.1f) << "the step went";
	Floor.TermBody();
	EXPECT_EQ(FloorZ(), -1000.f) << "nothing is left";
}

TEST_F(PhysicsSceneSweeps, ASweepOfANearlyZeroShapeIsATrace)
{
	AddBox(FVector(500.f, 0.f, 0.f), 50.f);
	FHitResult Hit;
	ASSERT_TRUE(Scene.SweepSingleByChannel(
		Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(0.f)));
	EXPECT_NEAR(Hit.Location.X, 450.f, 0.1f);
}

TEST_F(PhysicsSceneSweeps, OverlapTestsTellBlockersFromOverlappersAndIgnoreTouching)
{
	AddBox(FVector(0.f, 0.f, 0.f), 50.f, "BlockAll");
	AddBox(FVector(300.f, 0.f, 0.f), 50.f, "OverlapAll");
	const FCollisionShape Probe = FCollisionShape::MakeSphere(20.f);

	EXPECT_TRUE(Scene.OverlapBlockingTestByChannel(FVector(60.f, 0.f, 0.f), FQuat::Identity, ECC_Pawn, Probe));
	EXPECT_FALSE(Scene.OverlapBlockingTestByChannel(FVector(70.5f, 0.f, 0.f), FQuat::Identity, ECC_Pawn, Probe)); // touching at most
	EXPECT_FALSE(Scene.OverlapBlockingTestByChannel(FVector(300.f, 0.f, 0.f), FQuat::Identity, ECC_Pawn, Probe));
	EXPECT_TRUE(Scene.OverlapAnyTestByChannel(FVector(300.f, 0.f, 0.f), FQuat::Identity, ECC_Pawn, Probe));

	TArray<FOverlapResult> Overlaps;
	EXPECT_TRUE(Scene.OverlapMultiByChannel(
		Overlaps, FVector(150.f, 0.f, 0.f), FQuat::Identity, ECC_Pawn, FCollisionShape::MakeBox(FVector(120.f, 10.f, 10.f))));
	ASSERT_EQ(Overlaps.Num(), 2);
	EXPECT_NE(Overlaps[0].bBlockingHit, Overlaps[1].bBlockingHit);
}

TEST_F(PhysicsSceneSweeps, AmongManyBodiesQueriesFromEitherEndAnswerWithTheNearestAndTheDeepest)
{
	// A row of boxes along X with spheres beside it, so that the broad phase hands over bodies both
	// nearer and farther than the answer, in whatever order its tree holds them.
	for (int32 Index = 1; Index <= 12; ++Index)
	{
		AddBox(FVector(100.f * Index, 0.f, 0.f), 20.f);
		AddShape(FCollisionShape::MakeSphere(15.f), FVector(100.f * Index + 50.f, 40.f, 0.f));
		AddShape(FCollisionShape::MakeCapsule(20.f, 60.f), FVector(100.f * Index, 300.f, 0.f)); // a row of characters
	}
	struct FCase
	{
		const char* What;
		FVector Start;
		FVector End;
		float TraceX;   // the face the line stops at
		float SweepX;   // the centre of a sphere of radius 10 when it stops
		FVector FarBox; // the box at the far end
	};
	const FCase Cases[] = {
		{"along +X", FVector(0.f, 0.f, 0.f), FVector(1300.f, 0.f, 0.f), 80.f, 70.f, FVector(1200.f, 0.f, 0.f)},
		{"along -X", FVector(1300.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), 1220.f, 1230.f, FVector(100.f, 0.f, 0.f)},
		{"along +X from the middle", FVector(630.f, 0.f, 0.f), FVector(1300.f, 0.f, 0.f), 680.f, 670.f, FVector(1200.f, 0.f, 0.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.What);
		FHitResult Hit;
		ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Case.Start, Case.End, ECC_Visibility));
		EXPECT_NEAR(Hit.Location.X, Case.TraceX, 0.1f);
		// Through the row of capsules, 10 off their axes: the nearest one's side.
		const FVector AlongCapsules(0.f, 310.f, 30.f);
		ASSERT_TRUE(Scene.LineTraceSingleByChannel(Hit, Case.Start + AlongCapsules, Case.End + AlongCapsules, ECC_Visibility));
		const float CapsuleSide = FMath::Sqrt(20.f * 20.f - 10.f * 10.f) * (Case.End.X > Case.Start.X ? -1.f : 1.f);
		EXPECT_NEAR(Hit.Location.X, Case.TraceX + (Case.End.X > Case.Start.X ? 20.f : -20.f) + CapsuleSide, 1.f);
		ASSERT_TRUE(
			Scene.SweepSingleByChannel(Hit, Case.Start, Case.End, FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(10.f)));
		EXPECT_NEAR(Hit.Location.X, Case.SweepX, 0.3f);
		EXPECT_FALSE(Hit.bStartPenetrating);

		// A sweep that starts inside the box at the far end: it says so, with the way out of the box.
		const FVector Inside = Case.FarBox + FVector(0.f, 5.f, 0.f);
		ASSERT_TRUE(Scene.SweepSingleByChannel(
			Hit, Inside, Inside + FVector(0.f, 0.f, 1.f), FQuat::Identity, ECC_Visibility, FCollisionShape::MakeSphere(34.f)));
		EXPECT_TRUE(Hit.bStartPenetrating);
		EXPECT_NEAR(Hit.PenetrationDepth, 49.f, 0.5f); // 15 to the box's side, and the radius
	}
}
