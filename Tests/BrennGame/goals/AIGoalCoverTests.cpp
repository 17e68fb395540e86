/*
 * Checks the cover goal of an AI fighter, from the choice of a cover to the moment it gives the
 * cover up. Most tests use an open floor with the target, the covers and the fighter at chosen
 * places, start the goal and call its update steps directly, so that one step and one queued
 * random value decide each case. The covers' bOccupied flags are checked alongside the goal's
 * state, because a cover has to be marked when taken and freed when left. When a search with a
 * live target finds no cover, the character ends up in Ranged. The last test plays the whole
 * course frame by frame on a map with a wall.
 */
#include "CombatGoalTestWorld.h"

#include "CoverLocation.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"
#include "goals/AIGoalCover.h"

#include <vector>

namespace
{
const TCHAR* const Rifle = TEXT("/Game/Weapons/DA_TestRifle.DA_TestRifle");

// The target stands at the origin. A cover facing Yaw 0 at (X, Y) shields from it when X is positive.
class CoverGoal : public FCombatGoalTestWorld
{
protected:
	// A cover fighter at (X, Y) facing +X, holding the test rifle, whose cover goal is the test subclass.
	ATestAICharacter* AddCoverFighter(float X, float Y)
	{
		// Made by the first fighter of a test and kept for the later ones, so a loop over cases
		// does not make a new class each time.
		if (!GoalClass)
		{
			GoalClass = MakeClass(UTestCoverGoal::StaticClass(), TEXT("Cover"));
		}
		ATestAICharacter* AI = AddFighterAI(X, Y);
		AI->GetWeaponComponent()->ChangeWeapon(Load<UWeaponDefinition>(Rifle));
		return AI;
	}
	ACoverLocation* AddCover(float X, float Y, float Yaw = 0.f, float Z = Standing)
	{
		return Spawn<ACoverLocation>(FVector(X, Y, Z), FRotator(0.f, Yaw, 0.f));
	}
	static UTestCoverGoal* Cover(const AAICharacter* Character) { return Cast<UTestCoverGoal>(Character->GetGoalOfType(EAIGoal::Cover)); }

	UClass* GoalClass = nullptr;
};

// Tests/BrennGame/goals/Maps/CoverArena.json: on a floor, a target of the player's side stands west of
// a wall; behind the wall (east of it) is cover "BehindWall", facing east; farther south is cover "South",
// facing the target's start, so that it shields only once the target has come round the wall. A cover
// fighter with the test rifle waits south-east.
class CoverArena : public FCombatGoalTestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/goals/Maps/CoverArena.json"); }
};
} // namespace

TEST_F(CoverGoal, ItTakesAFreeCoverThatShieldsFromTheTargetWithinRangeEitherEndIncludedOrElseFightsFromRange)
{
	const struct
	{
		const char* Name;
		float Distance; // from the target, along +X
		float Yaw;
		bool bOccupied;
		bool bTaken;
	} Cases[] = {
		{"nearer than the range", 299.9f, 0.f, false, false},
		{"at the near end", 300.f, 0.f, false, true},
		{"at the far end", 3000.f, 0.f, false, true},
		{"beyond the range", 3000.1f, 0.f, false, false},
		{"occupied", 1000.f, 0.f, true, false},
		{"facing the target: no shield", 1000.f, 180.f, false, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ACoverLocation* Marker = AddCover(Case.Distance, 0.f, Case.Yaw);
		Marker->bOccupied = Case.bOccupied;
		// The fighter stands 800 cm to the side of the line of covers, so it has to request a move
		// to reach any of them.
		ATestAICharacter* AI = AddCoverFighter(500.f, 800.f);
		UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
		EXPECT_EQ(AI->GetGoalKind(), Case.bTaken ? EAIGoal::Cover : EAIGoal::Ranged);
		EXPECT_EQ(Goal->GetTargetCover(), Case.bTaken ? Marker : nullptr);
		// In the occupied case the flag was set by the test and must stay set, though this fighter
		// did not take the cover.
		EXPECT_EQ(Marker->bOccupied, Case.bTaken || Case.bOccupied);
		if (Case.bTaken)
		{
			// Stops the test here if no move was recorded, because back() on an empty list is
			// undefined.
			ASSERT_FALSE(Recorder(AI)->Moves.empty());
			const FAIMoveRequest& Move = Recorder(AI)->Moves.back().Request;
			EXPECT_EQ(Move.GoalLocation, Marker->GetActorLocation());
			EXPECT_EQ(Move.AcceptanceRadius, 10.f);
			EXPECT_FALSE(Move.bReachTestIncludesAgentRadius);
			EXPECT_FALSE(Move.bCanStrafe);
			EXPECT_TRUE(Move.bProjectGoalOnNavigation && Move.bAllowPartialPath);
		}
		// The cases share one world. A cover left behind would be a candidate in the next case and
		// change its pick.
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Marker})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(CoverGoal, OfTwoCoversEachIsPickedByHalfTheDrawsAndANewPickNeverTakesTheCoverItLeaves)
{
	ATestFighter* Target = AddTarget(0.f, 0.f);
	ACoverLocation* First = AddCover(1000.f, 0.f);
	// Turned to yaw 90 at +Y, it faces away from the target just as First does at +X. Both are
	// 1000 cm from the target, so only the draw chooses between them.
	ACoverLocation* Second = AddCover(0.f, 1000.f, 90.f);
	ATestAICharacter* AI = AddCoverFighter(500.f, 800.f);
	AI->SetTarget(Target, true);
	UTestCoverGoal* Goal = Cover(AI);
	const struct
	{
		// One raw rand() value from 0 to 32767. 16383 is just under half of 32768 and still picks
		// the first cover; 16384 is exactly half and picks the second.
		int32 Rand;
		ACoverLocation* Picked;
	} Cases[] = {{0, First}, {16383, First}, {16384, Second}, {32767, Second}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Rand);
		FCrtRandom::QueueValuesForTest({Case.Rand});
		AI->TransitionGoal(EAIGoal::Cover);
		EXPECT_EQ(Goal->GetTargetCover(), Case.Picked);
		EXPECT_TRUE(Case.Picked->bOccupied);
		// Switching to Num ends the cover goal, so that the next case starts it afresh with both
		// covers free.
		AI->TransitionGoal(EAIGoal::Num);
		EXPECT_EQ(Goal->GetTargetCover(), nullptr);
		EXPECT_FALSE(First->bOccupied || Second->bOccupied) << "the end releases the cover";
	}

	// Holding the first, a new pick takes the second whatever the draw and releases the first.
	FCrtRandom::QueueValuesForTest({0, 0});
	// The first queued 0 serves this start, the second is there for PickCover below. A 0 picks
	// First as long as First is a candidate, so ending up with Second shows that the held cover
	// was left out of the search.
	AI->TransitionGoal(EAIGoal::Cover);
	ASSERT_EQ(Goal->GetTargetCover(), First);
	Goal->PickCover();
	EXPECT_EQ(Goal->GetTargetCover(), Second);
	EXPECT_FALSE(First->bOccupied);
	EXPECT_TRUE(Second->bOccupied);
	EXPECT_EQ(Goal->GetCoverState(), ECoverState::MovingIntoCover);

	// A search that finds nothing (the other cover is taken) switches to Ranged, which releases the held one.
	First->bOccupied = true;
	Goal->PickCover();
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Ranged);
	EXPECT_FALSE(Second->bOccupied);
}

TEST_F(CoverGoal, ItIsInCoverOnceWithinTheEnterDistanceHorizontallyAndThenStopsAndEndsItsMove)
{
	const struct
	{
		const char* Name;
		// The first case is about 54 cm away in three dimensions (the root of 20² + 50²), yet it
		// counts as arrived, because only the 20 cm along the floor are measured. Exactly 30 cm is
		// still outside, so the limit itself is excluded.
		FVector Offset; // of the cover from the fighter
		bool bInCover;
	} Cases[] = {
		{"20 cm away and 50 cm below", FVector(20.f, 0.f, -50.f), true},
		{"29.9 cm away", FVector(0.f, 29.9f, 0.f), true},
		{"30 cm away", FVector(0.f, 30.f, 0.f), false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ATestAICharacter* AI = AddCoverFighter(1000.f, 0.f);
		ACoverLocation* Marker = AddCover(1000.f + Case.Offset.X, Case.Offset.Y, 0.f, Standing + Case.Offset.Z);
		UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
		ASSERT_EQ(Goal->GetTargetCover(), Marker);
		// Stops are counted from here, so any that the goal's start made do not disturb the
		// result.
		const int32 StopsBefore = Recorder(AI)->Stops;
		Goal->UpdateMovement(1.f / 60.f);
		EXPECT_EQ(Goal->GetCoverState(), Case.bInCover ? ECoverState::InCover : ECoverState::MovingIntoCover);
		EXPECT_EQ(Recorder(AI)->Stops - StopsBefore, Case.bInCover ? 1 : 0) << "the move ends with the arrival";
		if (Case.bInCover)
		{
			EXPECT_EQ(Recorder(AI)->GetMoveStatus(), EPathFollowingStatus::Idle);
			// The step that brings the arrival adds nothing to the time in cover, which begins at
			// 0 and not at 1/60 s.
			EXPECT_EQ(Goal->GetTimeInCover(), 0.f);
		}
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Marker})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(CoverGoal, InCoverTheChanceToLeaveGrowsFromTheFirstToTheSecondTimeInCover)
{
	const struct
	{
		const char* Name;
		// X is the time at which leaving becomes possible, Y the time at which it is certain, with
		// a straight rise between them. For (4, 10) at 7 s the chance is (7 - 4) / (10 - 4) = 0.5,
		// so 16383 leaves and 16384 stays. With X equal to Y the rise has no width and a division
		// by it would fail; the cases expect a plain step from never to certain at 5 s.
		FVector2D TimeInCover;
		float Seconds;
		int32 Rand;
		bool bLeaves;
	} Cases[] = {
		{"before 4 s: never", FVector2D(4.f, 10.f), 3.9f, 1, false},
		{"at 7 s: a chance of one half, drawn below it", FVector2D(4.f, 10.f), 7.f, 16383, true},
		{"at 7 s: drawn above it", FVector2D(4.f, 10.f), 7.f, 16384, false},
		{"at 10 s: certain", FVector2D(4.f, 10.f), 10.f, 32767, true},
		{"both times 5 s, before them", FVector2D(5.f, 5.f), 4.9f, 1, false},
		{"both times 5 s, at them", FVector2D(5.f, 5.f), 5.f, 1, true},
		{"both times 5 s, after them", FVector2D(5.f, 5.f), 6.f, 32767, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ATestAICharacter* AI = AddCoverFighter(1000.f, 0.f);
		ACoverLocation* Marker = AddCover(1000.f, 0.f);
		UTestCoverGoal* Goal = Cover(AI);
		Member<FVector2D>(Goal, TEXT("TimeInCover")) = Case.TimeInCover;
		GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
		// The fighter already stands on its cover, so a step of 0 s is enough to arrive. The time
		// in cover is still 0 afterwards, and Case.Seconds alone sets it in UpdateState.
		Goal->UpdateMovement(0.f);
		ASSERT_EQ(Goal->GetCoverState(), ECoverState::InCover);

		// Leaving finds no other cover here, so it switches to Ranged.
		FCrtRandom::QueueValuesForTest({Case.Rand});
		Goal->UpdateState(Case.Seconds);
		// This holds for the impossible and the certain cases too: the random value is taken
		// whatever the chance is.
		EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0) << "one draw";
		EXPECT_EQ(AI->GetGoalKind(), Case.bLeaves ? EAIGoal::Ranged : EAIGoal::Cover);
		EXPECT_EQ(Marker->bOccupied, !Case.bLeaves);
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Marker})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(CoverGoal, ItMovesOnWhenItsCoverNoLongerShieldsOrTheTargetIsFarFromIt)
{
	const struct
	{
		const char* Name;
		bool bInCover;
		// The cover stands at X 1000 and faces +X. At X 1500 the target is on its open side; X
		// -3800 is exactly 4800 cm away and still accepted, X -3801 is one centimetre too far. A
		// held cover is thus kept at distances well beyond the 3000 cm that limit a new pick.
		FVector TargetMovesTo;
		bool bMovesOn;
	} Cases[] = {
		{"in cover, the target comes round in front of it", true, FVector(1500.f, 100.f, Standing), true},
		{"on the way, the same", false, FVector(1500.f, 100.f, Standing), true},
		{"the target moves 4800 cm from it", true, FVector(-3800.f, 0.f, Standing), false},
		{"the target moves beyond 4800 cm from it", true, FVector(-3801.f, 0.f, Standing), true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ATestAICharacter* AI = AddCoverFighter(Case.bInCover ? 1000.f : 500.f, 0.f);
		ACoverLocation* Marker = AddCover(1000.f, 0.f);
		// Shields from every place the target goes to; too far from the target once it is 3000 cm off.
		ACoverLocation* Other = AddCover(-1000.f, -2500.f, -90.f);
		// At the start both covers qualify: Other is about 2693 cm from the target at the origin
		// and shields from it as well. The 0 makes the goal pick Marker, the cover that each case
		// is about.
		FCrtRandom::QueueValuesForTest({0});
		UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
		ASSERT_EQ(Goal->GetTargetCover(), Marker);
		Goal->UpdateMovement(0.f);
		ASSERT_EQ(Goal->GetCoverState(), Case.bInCover ? ECoverState::InCover : ECoverState::MovingIntoCover);

		Target->SetActorLocation(Case.TargetMovesTo);
		// A step of 0 s leaves the time in cover at 0, so a change here comes from where the
		// target went and not from the growing chance to leave.
		Goal->UpdateState(0.f);
		// From (1500, 100) Other is about 3607 cm away and from (-3801, 0) about 3754 cm. In both
		// places it is out of range, so the cases that move on find no cover and end in Ranged.
		const bool bOtherInRange = FVector::Dist(Other->GetActorLocation(), Case.TargetMovesTo) <= 3000.f;
		ACoverLocation* Expected = !Case.bMovesOn ? Marker : bOtherInRange ? Other : nullptr;
		EXPECT_EQ(Goal->GetTargetCover(), Expected);
		EXPECT_EQ(AI->GetGoalKind(), Expected ? EAIGoal::Cover : EAIGoal::Ranged);
		EXPECT_EQ(Marker->bOccupied, !Case.bMovesOn);
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Marker, Other})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(CoverGoal, OnTheWayItTurnsToTheTargetWhileShootingOrAboutToAndInCoverNever)
{
	const struct
	{
		const char* Name;
		bool bInCover;
		bool bShooting;
		// Seconds left until the trigger is next toggled. While resting, less than 0.2 s means
		// that shooting is about to begin; exactly 0.2 s does not count yet.
		float ShootTimer;
		bool bTurns;
	} Cases[] = {
		{"resting with 0.2 s left", false, false, 0.2f, false},
		{"resting with less than 0.2 s left", false, false, 0.19f, true},
		{"shooting", false, true, 1.f, true},
		{"in cover, shooting", true, true, 0.f, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ATestAICharacter* AI = AddCoverFighter(1000.f, 500.f);
		// Either right where the fighter stands, so that the first step arrives, or 500 cm away,
		// so that it is still on the way.
		ACoverLocation* Marker = AddCover(1000.f, Case.bInCover ? 500.f : 0.f);
		UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
		Goal->UpdateMovement(0.f);
		Goal->SetShooting(Case.bShooting, Case.ShootTimer);
		// The target lies at a yaw of about -153 from (1000, 500), some 117 degrees away from 90.
		// A goal that turns has plenty to turn in the 0.1 s step, so more than 1 degree tells a
		// turn from rounding.
		AI->SetActorRotation(FRotator(0.f, 90.f, 0.f));
		const float Before = AI->GetActorRotation().Yaw;
		Goal->UpdateMovement(0.1f);
		EXPECT_EQ(FMath::Abs(AI->GetActorRotation().Yaw - Before) > 1.f, Case.bTurns) << AI->GetActorRotation().Yaw;
		EXPECT_EQ(AI->GetActorRotation().Pitch, 0.f);
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Marker})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(CoverGoal, ItTogglesTheTriggerInCoverWithoutSightAndOnTheWayOnlyInSight)
{
	const struct
	{
		const char* Name;
		bool bInCover;
		// On the way the fighter is at (1000, 200): X 600 is about 447 cm from it and X -500 about
		// 1513 cm. In cover it is 1500 cm from the target, beyond its sight.
		float TargetX; // sight reaches 1000 cm
		bool bShootingAfter;
	} Cases[] = {
		{"on the way, in sight", false, 600.f, true},
		{"on the way, out of sight", false, -500.f, false},
		{"in cover, out of sight", true, -500.f, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(Case.TargetX, 0.f);
		ATestAICharacter* AI = AddCoverFighter(1000.f, Case.bInCover ? 0.f : 200.f);
		ACoverLocation* Marker = AddCover(1000.f, 0.f);
		UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
		Goal->UpdateMovement(0.f);
		ASSERT_EQ(Goal->GetCoverState(), Case.bInCover ? ECoverState::InCover : ECoverState::MovingIntoCover);
		// The highest draw gives the upper end of the time range, which makes the expected timer
		// an exact number.
		FCrtRandom::QueueValuesForTest({32767});
		Goal->UpdateShooting(0.1f);
		EXPECT_EQ(Goal->IsShooting(), Case.bShootingAfter);
		EXPECT_EQ(AI->GetWeaponComponent()->IsShooting(), Case.bShootingAfter);
		// The timer begins at 0 and the 0.1 s step takes it to -0.1, so a toggle is due. If the
		// trigger may be toggled, the new time of 2 s replaces that value; if not, the timer stays
		// at -0.1 and the toggle stays due.
		EXPECT_NEAR(Goal->GetShootTimer(), Case.bShootingAfter ? 2.f : -0.1f, 1e-6f) << "a draw in ShootingTime";
		AI->TransitionGoal(EAIGoal::Num);
		EXPECT_EQ(AI->GetWeaponComponent()->IsShooting(), Case.bShootingAfter) << "the end leaves the trigger to the next goal";
		EXPECT_FALSE(Marker->bOccupied);
		// The case out of sight leaves its value unused, and the next case would receive it in
		// place of its own.
		FCrtRandom::ClearQueuedValuesForTest();
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Marker})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(CoverGoal, ItShowsHidingOrStandShootingInCoverAndItsDebugTextNamesItsState)
{
	ATestFighter* Target = AddTarget(0.f, 0.f);
	ATestAICharacter* AI = AddCoverFighter(1000.f, 0.f);
	AddCover(1000.f, 0.f);
	UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, Target);
	// One whole Tick both arrives, because the fighter stands on the cover, and adds the 0.25 s
	// that the debug text shows.
	Goal->Tick(0.25f);
	FString Text;
	Goal->GetDebugString(Text);
	EXPECT_EQ(Text, FString(TEXT("(TimeActive: 0.25) State: InCover")));
	// Set by hand, because the Tick above may have toggled the trigger itself.
	Goal->SetShooting(false, 1.f);
	EXPECT_EQ(Goal->GetAnimation(), EAnimation::Hiding_LowCover);
	Goal->SetShooting(true, 1.f);
	EXPECT_EQ(Goal->GetAnimation(), EAnimation::Shooting_Stand);

	AI->TransitionGoal(EAIGoal::Num);
	AddCover(0.f, 1000.f, 90.f)->bOccupied = false;
	// Two covers are free now and the highest draw takes the later one. It is about 1414 cm from
	// the fighter, so the goal is on its way to it instead of arriving at once.
	FCrtRandom::QueueValuesForTest({32767});
	AI->TransitionGoal(EAIGoal::Cover);
	Text.Empty();
	Goal->GetDebugString(Text);
	EXPECT_EQ(Text, FString(TEXT("(TimeActive: 0.0) State: MovingIntoCover")));
	// No frame runs between the start and this check, so the velocity that the movement animation
	// depends on is written directly.
	AI->GetRootComponent()->ComponentVelocity = FVector(0.f, 300.f, 0.f);
	EXPECT_EQ(Goal->GetAnimation(), EAnimation::Shooting_Run) << "on the way, its movement animation";
	EXPECT_EQ(Goal->GetName(), FString(TEXT("Cover")));
}

TEST_F(CoverGoal, WithoutATargetOrWithADestroyedOneItDoesNothing)
{
	for (const bool bDestroyed : {false, true})
	{
		SCOPED_TRACE(bDestroyed ? "destroyed target" : "no target");
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ACoverLocation* Marker = AddCover(1000.f, 0.f);
		ATestAICharacter* AI = AddCoverFighter(500.f, 500.f);
		if (bDestroyed)
		{
			// Destroyed before it is handed to the goal, so the goal gets a pointer that is not
			// null but names an actor already going away.
			Target->Destroy();
		}
		UTestCoverGoal* Goal = GiveGoal<UTestCoverGoal>(AI, EAIGoal::Cover, bDestroyed ? Target : nullptr);
		Tick(30);
		// It waits in Cover. Falling back to Ranged belongs to a search that has a target and
		// finds no cover, and here no search has a target to judge by.
		EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Cover);
		EXPECT_EQ(Goal->GetTargetCover(), nullptr);
		EXPECT_FALSE(Marker->bOccupied);
		EXPECT_FALSE(Goal->IsShooting());
		AI->Destroy();
		Marker->Destroy();
	}
}

TEST_F(CoverArena, AFighterTakesACoverThatShieldsItFiresFromThereAndMovesOnWhenTheTargetWalksRound)
{
	ATestAICharacter* Fighter = Find<ATestAICharacter>(TEXT("CoverFighter"));
	ATestFighter* Target = Find<ATestFighter>(TEXT("Target"));
	ACoverLocation* BehindWall = Find<ACoverLocation>(TEXT("BehindWall"));
	ACoverLocation* South = Find<ACoverLocation>(TEXT("South"));
	ASSERT_TRUE(Fighter && Target && BehindWall && South);
	// The target gets long senses, so that its failure to see the fighter below is due to the wall
	// and not to distance.
	Target->SetSenses(5000.f, 2000.f);
	Tick(); // equips the rifle
	Fighter->SetTarget(Target, true);
	Fighter->TransitionGoal(EAIGoal::Cover);
	UAIGoalCover* Goal = Cast<UAIGoalCover>(Fighter->GetGoal());
	ASSERT_NE(Goal, nullptr);
	ASSERT_EQ(Goal->GetTargetCover(), BehindWall) << "the only cover that shields from the target's start";

	// The loop is bounded at 900 frames, 15 s at 60 frames a second, so a fighter that does not
	// arrive fails the check after it instead of hanging the test.
	for (int32 Frame = 0; Frame < 900 && Goal->GetCoverState() != ECoverState::InCover; ++Frame)
	{
		Tick();
	}
	ASSERT_EQ(Goal->GetCoverState(), ECoverState::InCover);
	EXPECT_LT(FVector::Dist2D(Fighter->GetActorLocation(), BehindWall->GetActorLocation()), 30.f);
	EXPECT_FALSE(Target->CanSeeActor(Fighter)) << "the wall is between them";

	// In cover it shoots without sight of the target (and the target walks off before the cover's
	// time is up).
	const int32 Ammo = Fighter->GetWeaponComponent()->Ammo;
	for (int32 Frame = 0; Frame < 30; ++Frame)
	{
		Tick();
	}
	EXPECT_EQ(Goal->GetTargetCover(), BehindWall);
	EXPECT_LT(Fighter->GetWeaponComponent()->Ammo, Ammo);

	// The target walks round the wall; once in front of the cover, the fighter leaves for the other.
	ASSERT_EQ(Cast<AAIController>(Target->GetController())->MoveToLocation(FVector(1800.f, 0.f, 0.f), 20.f, false, true, true),
		EPathFollowingRequestResult::RequestSuccessful);
	// Stops in the first frame in which the goal no longer holds this cover, so the flags below
	// are read right after the change.
	for (int32 Frame = 0; Frame < 900 && Goal->GetTargetCover() == BehindWall; ++Frame)
	{
		Tick();
	}
	EXPECT_EQ(Goal->GetTargetCover(), South);
	EXPECT_FALSE(BehindWall->bOccupied);
	EXPECT_TRUE(South->bOccupied);
	for (int32 Frame = 0; Frame < 900 && Goal->GetCoverState() != ECoverState::InCover; ++Frame)
	{
		Tick();
	}
	EXPECT_EQ(Goal->GetCoverState(), ECoverState::InCover);
	EXPECT_LT(FVector::Dist2D(Fighter->GetActorLocation(), South->GetActorLocation()), 30.f);
}
