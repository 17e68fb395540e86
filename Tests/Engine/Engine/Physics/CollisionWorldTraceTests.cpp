/*
 * Fires line traces and overlap tests into a small world and checks which actor answers and where.
 * The fixture supplies the world and spawns blocks and characters whose bodies the queries meet.
 * The tests then change responses, collision, position or scale through the components and repeat
 * the query, with no tick between, so a change must reach the scene at once.
 */
#include "PhysicsTestWorld.h"

namespace
{
using CollisionWorldTraces = FPhysicsTestWorld;
}

TEST_F(CollisionWorldTraces, ATraceNamesTheActorAndComponentItHitsAndPassesAnIgnoredActor)
{
	// The second vector holds half sizes: a block at x = 300 with 20 has its near face at 280, and
	// the one at 600 has it at 580.
	ATestBlockActor* Near = AddBlock(FVector(300.f, 0.f, 0.f), FVector(20.f, 50.f, 50.f));
	ATestBlockActor* Far = AddBlock(FVector(600.f, 0.f, 0.f), FVector(20.f, 50.f, 50.f));
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Near);
	EXPECT_EQ(Hit.GetComponent(), Near->Box);
	EXPECT_NEAR(Hit.Location.X, 280.f, 0.1f);

	// Ignoring the near block lets the same trace go on to the far one.
	const FCollisionQueryParams Params(FName(TEXT("Test")), false, Near);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Visibility, Params));
	EXPECT_EQ(Hit.GetActor(), Far);
	EXPECT_NEAR(Hit.Location.X, 580.f, 0.1f);

	// Both ways of ignoring work together here, one by component and one by actor, and leave
	// nothing to hit.
	FCollisionQueryParams IgnoreComponent;
	IgnoreComponent.AddIgnoredComponent(Far->Box);
	IgnoreComponent.AddIgnoredActor(Near);
	EXPECT_FALSE(World->LineTraceSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Visibility, IgnoreComponent));
}

TEST_F(CollisionWorldTraces, TracesAnswerByChannelAsTheComponentsResponsesSay)
{
	ATestBlockActor* Block = AddBlock(FVector(300.f, 0.f, 0.f), FVector(20.f, 50.f, 50.f));
	ACharacter* Character = AddCharacter(FVector(600.f, 0.f, 0.f));
	// Only this channel changes; the block still stops visibility traces below.
	Block->Box->SetCollisionResponseToChannel(ECC_GameTraceChannel1, ECR_Ignore);

	FHitResult Hit;
	// Line of sight passes the block and stops at the pawn.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_GameTraceChannel1));
	EXPECT_EQ(Hit.GetActor(), Character);
	// Visibility stops at the block, and pawns ignore it anyway.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Visibility));
	EXPECT_EQ(Hit.GetActor(), Block);
	// Starting at x = 500, past the block, leaves only the character in the way, so a miss shows
	// that it ignores visibility.
	EXPECT_FALSE(World->LineTraceTestByChannel(FVector(500.f, 0.f, 0.f), FVector(1000.f, 0.f, 0.f), ECC_Visibility));
	// The finisher's aim, on the pawn channel.
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(500.f, 0.f, 0.f), FVector(1000.f, 0.f, 0.f), ECC_Pawn));
	EXPECT_EQ(Hit.GetActor(), Character);
	// The capsule's radius is 34, so its near side is at x = 566.
	EXPECT_NEAR(Hit.ImpactPoint.X, 600.f - 34.f, 0.1f);

	// Without collision the block drops out of the query, and a trace from the origin runs through
	// it to the character.
	Block->Box->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Pawn));
	EXPECT_EQ(Hit.GetActor(), Character);

	// Destroyed actors leave the scene with their components.
	Character->Destroy();
	EXPECT_FALSE(World->LineTraceTestByChannel(FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Pawn));
}

TEST_F(CollisionWorldTraces, BodiesFollowTheirComponentsWhenTheyMove)
{
	ATestBlockActor* Block = AddBlock(FVector(300.f, 0.f, 0.f), FVector(20.f, 50.f, 50.f));
	// The block now spans y 450 to 550, which clears the line along y = 0.
	Block->SetActorLocation(FVector(300.f, 500.f, 0.f));
	EXPECT_FALSE(World->LineTraceTestByChannel(FVector(0.f), FVector(1000.f, 0.f, 0.f), ECC_Visibility));
	FHitResult Hit;
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f, 500.f, 0.f), FVector(1000.f, 500.f, 0.f), ECC_Visibility));
	EXPECT_NEAR(Hit.Location.X, 280.f, 0.1f);

	// Doubling the X scale makes the half depth 40, so the face moves from 280 to 260.
	Block->GetRootComponent()->SetWorldScale3D(FVector(2.f, 1.f, 1.f));
	ASSERT_TRUE(World->LineTraceSingleByChannel(Hit, FVector(0.f, 500.f, 0.f), FVector(1000.f, 500.f, 0.f), ECC_Visibility));
	EXPECT_NEAR(Hit.Location.X, 260.f, 0.1f);
}

TEST_F(CollisionWorldTraces, ASpawnTestFindsBlockersAroundAShape)
{
	// The top of this floor is at z = 0.
	AddBlock(FVector(0.f, 0.f, -50.f), FVector(500.f, 500.f, 50.f));
	const FCollisionShape Capsule = FCollisionShape::MakeCapsule(34.f, 88.f);
	// With a half height of 88, a centre at z = 90 leaves the capsule 2 cm clear, and one at 80
	// sinks it 8 cm into the floor.
	EXPECT_FALSE(World->OverlapBlockingTestByChannel(FVector(0.f, 0.f, 90.f), FQuat::Identity, ECC_Pawn, Capsule));
	EXPECT_TRUE(World->OverlapBlockingTestByChannel(FVector(0.f, 0.f, 80.f), FQuat::Identity, ECC_Pawn, Capsule));
}
