/*
 * Drives characters over a floor and checks walking, sliding, braking, falling, stepping up and
 * blocking by the position and velocity they end with. Input or a requested velocity is given
 * before each tick, and the movement component turns it into motion during the tick. Advance lets
 * time pass without input, which is how braking and falling are seen. Expected positions follow
 * from a capsule with radius 34 and half height 88, and from a top walking speed of 600 cm/s.
 */
#include "PhysicsTestWorld.h"

namespace
{
// A floor whose top is at z = 0, 40 m across.
struct CharacterMovement : public FPhysicsTestWorld
{
	// The base set-up runs first so that the floor is added to a world that is ready.
	void SetUp() override
	{
		FPhysicsTestWorld::SetUp();
		AddBlock(FVector(0.f, 0.f, -50.f), FVector(2000.f, 2000.f, 50.f));
	}

	// Holds the input for Seconds.
	void Walk(ACharacter* Character, const FVector& Direction, float Seconds)
	{
		// The small tolerance absorbs the rounding from adding up FixedStep, which could otherwise
		// allow one step too many.
		for (float Time = 0.f; Time < Seconds - 1.e-4f; Time += FixedStep)
		{
			Character->AddMovementInput(Direction, 1.f);
			Tick(1);
		}
	}

	// Only X and Y of Location count. The centre is put at z = 90.15, the half height plus a gap
	// of 2.15, so that the character starts at walking height and doesn't have to drop first.
	ACharacter* AddStandingCharacter(const FVector& Location) { return AddCharacter(FVector(Location.X, Location.Y, 88.f + 2.15f)); }
};
}

TEST_F(CharacterMovement, WalksAtMaxWalkSpeedOnTheFloorAndStopsAgainstAWall)
{
	AddBlock(FVector(550.f, 0.f, 100.f), FVector(50.f, 500.f, 100.f)); // its face at x = 500
	ACharacter* Character = AddStandingCharacter(FVector(0.f, 0.f, 0.f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Tick(1);
	EXPECT_TRUE(Movement->IsMovingOnGround());

	// Half a second at 600 covers at most 300 cm, short of touching the wall at x = 466, so this
	// measures free walking.
	Walk(Character, FVector(1.f, 0.f, 0.f), 0.5f);
	EXPECT_NEAR(Movement->Velocity.Size(), Movement->MaxWalkSpeed, 1.f);
	EXPECT_NEAR(Movement->Velocity.Z, 0.f, 1.e-3f);
	EXPECT_GT(Character->GetActorLocation().X, 150.f);

	Walk(Character, FVector(1.f, 0.f, 0.f), 2.f);
	// The centre stops one capsule radius before the face, and pushing on must not shift it
	// sideways.
	EXPECT_NEAR(Character->GetActorLocation().X, 500.f - 34.f, 1.f);
	EXPECT_NEAR(Character->GetActorLocation().Y, 0.f, 0.1f);
	EXPECT_LT(FMath::Abs(Movement->Velocity.X), 1.f);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_FALSE(Movement->IsFalling());
	// A walking capsule hovers slightly above the floor, and the gap has to stay within the
	// component's own limits.
	const float Gap = FeetGap(Character, 0.f);
	EXPECT_GE(Gap, UCharacterMovementComponent::MinFloorDist - 0.2f);
	EXPECT_LE(Gap, UCharacterMovementComponent::MaxFloorDist + 0.2f);
}

TEST_F(CharacterMovement, SlidesAlongAWallItWalksIntoAtAnAngle)
{
	AddBlock(FVector(550.f, 0.f, 100.f), FVector(50.f, 2000.f, 100.f));
	// Contact comes at x = 466, 66 cm ahead. The diagonal input has a share of 0.707 along the
	// wall, about 424 of 600 cm/s, which is why a speed over 400 is expected there.
	ACharacter* Character = AddStandingCharacter(FVector(400.f, 0.f, 0.f));
	Walk(Character, FVector(1.f, 1.f, 0.f).GetSafeNormal(), 2.f);
	EXPECT_NEAR(Character->GetActorLocation().X, 466.f, 1.f);
	EXPECT_GT(Character->GetActorLocation().Y, 500.f);
	// Along the wall, no faster than it may walk.
	EXPECT_GT(Character->GetCharacterMovement()->Velocity.Y, 400.f);
	EXPECT_LE(Character->GetCharacterMovement()->Velocity.Size(), 600.f + 0.5f);
}

TEST_F(CharacterMovement, BrakesToAStopWithoutInputAndStopMovementImmediatelyStopsAtOnce)
{
	ACharacter* Character = AddStandingCharacter(FVector(0.f, 0.f, 0.f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Walk(Character, FVector(0.f, 1.f, 0.f), 1.f);
	ASSERT_GT(Movement->Velocity.Size(), 500.f);
	// The braking distance is measured from here. It must be more than nothing, as braking takes
	// time, but less than a metre.
	const FVector Released = Character->GetActorLocation();
	Advance(0.5f);
	EXPECT_EQ(Movement->Velocity.Size(), 0.f);
	const float BrakingDistance = (Character->GetActorLocation() - Released).Size();
	EXPECT_GT(BrakingDistance, 5.f);
	EXPECT_LT(BrakingDistance, 100.f);

	Walk(Character, FVector(0.f, 1.f, 0.f), 1.f);
	// No tick runs between the call and the checks, so the velocity and the one reported by the
	// root component must both be cleared by the call itself.
	Movement->StopMovementImmediately();
	EXPECT_EQ(Movement->Velocity.Size(), 0.f);
	EXPECT_EQ(Character->GetRootComponent()->GetComponentVelocity().Size(), 0.f);
	const FVector Stopped = Character->GetActorLocation();
	// One more tick shows that no leftover input or speed moves the character afterwards.
	Tick(1);
	EXPECT_LT((Character->GetActorLocation() - Stopped).Size(), 0.01f);
}

TEST_F(CharacterMovement, FallsUnderGravityAndLandsOnTheFloor)
{
	// The feet start 312 cm up, and falling that far takes about 0.8 s: still in the air after 0.2
	// s, landed well before 1.7 s.
	ACharacter* Character = AddCharacter(FVector(0.f, 0.f, 400.f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Advance(0.2f);
	EXPECT_TRUE(Movement->IsFalling());
	EXPECT_NEAR(Movement->Velocity.Z, -980.f * 0.2f, 20.f);
	Advance(1.5f);
	EXPECT_TRUE(Movement->IsMovingOnGround());
	EXPECT_EQ(Movement->Velocity.Z, 0.f);
	const float Gap = FeetGap(Character, 0.f);
	EXPECT_GE(Gap, UCharacterMovementComponent::MinFloorDist - 0.2f);
	EXPECT_LE(Gap, UCharacterMovementComponent::MaxFloorDist + 0.2f);
}

TEST_F(CharacterMovement, WalksOffALedgeIntoAFallAndStepsUpLowLedgesButNotHighOnes)
{
	// A step of 30 cm and, on it, a wall 60 cm higher; at the far side of the floor a drop.
	AddBlock(FVector(450.f, 0.f, 15.f), FVector(150.f, 300.f, 15.f));
	// The step spans x 300 to 600 with its top at 30; this wall begins at x = 600 with its top at
	// 90. The climber should therefore end on the step, its centre 34 cm before the wall.
	AddBlock(FVector(700.f, 0.f, 45.f), FVector(100.f, 300.f, 45.f));
	ACharacter* Climber = AddStandingCharacter(FVector(0.f, 0.f, 0.f));
	Walk(Climber, FVector(1.f, 0.f, 0.f), 2.f);
	EXPECT_TRUE(Climber->GetCharacterMovement()->IsMovingOnGround());
	EXPECT_NEAR(FeetGap(Climber, 30.f), 2.15f, 0.5f);
	EXPECT_NEAR(Climber->GetActorLocation().X, 600.f - 34.f, 1.5f);

	// The floor ends at x = 2000, 100 cm ahead, and y = 1000 keeps the walker clear of the step
	// and the wall.
	ACharacter* Walker = AddStandingCharacter(FVector(1900.f, 1000.f, 0.f));
	Walk(Walker, FVector(1.f, 0.f, 0.f), 0.5f);
	EXPECT_TRUE(Walker->GetCharacterMovement()->IsFalling());
	EXPECT_LT(Walker->GetCharacterMovement()->Velocity.Z, 0.f);
	// Leaving the edge adds a fall but keeps the forward speed.
	EXPECT_GT(Walker->GetCharacterMovement()->Velocity.X, 500.f);
}

TEST_F(CharacterMovement, PawnsBlockEachOtherUntilOneIgnoresPawns)
{
	ACharacter* A = AddStandingCharacter(FVector(0.f, 0.f, 0.f));
	ACharacter* B = AddStandingCharacter(FVector(300.f, 0.f, 0.f));
	// Both characters need input before the same tick, so Walk, which drives only one, doesn't fit
	// here.
	for (float Time = 0.f; Time < 1.5f; Time += FixedStep)
	{
		A->AddMovementInput(FVector(1.f, 0.f, 0.f));
		B->AddMovementInput(FVector(-1.f, 0.f, 0.f));
		Tick(1);
	}
	const float Apart = B->GetActorLocation().X - A->GetActorLocation().X;
	// Two capsules that touch are 68 cm apart, twice the radius.
	EXPECT_GE(Apart, 68.f - 0.5f);
	EXPECT_LT(Apart, 75.f);

	// As a dying character does: its capsule no longer blocks pawns.
	B->GetCapsuleComponent()->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore);
	// Only B's response was changed, and that is enough to let A through although A still blocks
	// pawns.
	Walk(A, FVector(1.f, 0.f, 0.f), 1.f);
	EXPECT_GT(A->GetActorLocation().X, B->GetActorLocation().X + 100.f);
}

TEST_F(CharacterMovement, FollowsTheVelocityPathFollowingRequests)
{
	ACharacter* Character = AddStandingCharacter(FVector(0.f, 0.f, 0.f));
	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	for (float Time = 0.f; Time < 1.f; Time += FixedStep)
	{
		// The request is renewed for each tick, like input. With false as the second argument the
		// character keeps to the requested 300 cm/s.
		Movement->RequestDirectMove(FVector(0.f, 300.f, 0.f), false);
		Tick(1);
	}
	EXPECT_NEAR(Movement->Velocity.Y, 300.f, 1.f);
	EXPECT_NEAR(Movement->Velocity.X, 0.f, 1.e-3f);
	// Speeding up takes 300 / MaxAcceleration seconds and covers half of what full speed would in
	// that time, so that half is taken off the 300 cm of a full second.
	EXPECT_NEAR(Character->GetActorLocation().Y, 300.f * 1.f - 0.5f * 300.f * 300.f / Movement->MaxAcceleration, 10.f);

	for (float Time = 0.f; Time < 0.5f; Time += FixedStep)
	{
		Movement->RequestDirectMove(FVector(0.f, 300.f, 0.f), true); // at full speed
		Tick(1);
	}
	EXPECT_NEAR(Movement->Velocity.Y, Movement->MaxWalkSpeed, 1.f);
}
