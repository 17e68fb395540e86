/*
 * Tests the ranged goal: it closes in on a target, then circles it at a randomly drawn range while
 * firing in bursts. A test subclass opens up the goal's state, orbit and shooting timer, so single
 * steps can be set up and called on their own. The values that fix a start's three draws must be
 * queued before the goal starts, and one meant for the shooting timer after it. The arena test
 * runs all phases together on a small map.
 */
#include "CombatGoalTestWorld.h"

#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"
#include "goals/AIGoalRanged.h"

#include <cmath>
#include <vector>

namespace
{
const TCHAR* const Rifle = TEXT("/Game/Weapons/DA_TestRifle.DA_TestRifle");

class RangedGoal : public FCombatGoalTestWorld
{
protected:
	// A ranged fighter at the origin facing +X (its right is +Y), holding the test rifle, whose goal of
	// the kind is the test subclass of the ranged goal.
	ATestAICharacter* AddRangedFighter()
	{
		// Built on the first call, before the fighter is spawned, and kept for further fighters of
		// the same test.
		if (!GoalClass)
		{
			GoalClass = MakeClass(UTestRangedGoal::StaticClass(), TEXT("Ranged"));
		}
		ATestAICharacter* AI = AddFighterAI(0.f, 0.f);
		AI->GetWeaponComponent()->ChangeWeapon(Load<UWeaponDefinition>(Rifle));
		return AI;
	}
	static UTestRangedGoal* Ranged(const AAICharacter* Character)
	{
		return Cast<UTestRangedGoal>(Character->GetGoalOfType(EAIGoal::Ranged));
	}

	UClass* GoalClass = nullptr;
};

// Tests/BrennGame/goals/Maps/RangedArena.json: on a floor, a ranged fighter with the test rifle stands
// 1500 cm from a target of the player's side that can take a lot of hits.
class RangedArena : public FCombatGoalTestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/goals/Maps/RangedArena.json"); }
};
} // namespace

TEST_F(RangedGoal, StartDrawsTheOrbitSpeedThenTheDesiredRangeThenTheDirection)
{
	const struct
	{
		int32 SpeedRand, RangeRand, DirectionRand;
		// Runs from 425 to 500 as 425 + 75 * rand() / 32767: a draw of 16383 adds 37.499. The
		// range below works the same way from 400 to 900, so 13107 gives 600.003.
		float OrbitSpeed; // of an owner with the default 500
		float DesiredRange;
		// The draws 16383 and 16384 lie on either side of the middle, where the direction flips.
		bool bClockwise;
	} Cases[] = {
		{0, 0, 0, 425.f, 400.f, false},
		{32767, 32767, 32767, 500.f, 900.f, true},
		{16383, 16384, 16383, 462.499f, 650.008f, false},
		{0, 13107, 16384, 425.f, 600.003f, true},
	};
	ATestAICharacter* AI = AddRangedFighter();
	UTestRangedGoal* Goal = Ranged(AI);
	ASSERT_NE(Goal, nullptr);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << Case.SpeedRand << " " << Case.RangeRand << " " << Case.DirectionRand);
		FCrtRandom::QueueValuesForTest({Case.SpeedRand, Case.RangeRand, Case.DirectionRand});
		// From the second case on this restarts a goal that is already running, which must draw
		// all three values again.
		AI->TransitionGoal(EAIGoal::Ranged);
		EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0) << "three draws";
		EXPECT_NEAR(Goal->GetOrbitSpeed(), Case.OrbitSpeed, 1e-3f);
		EXPECT_NEAR(Goal->GetDesiredRange(), Case.DesiredRange, 1e-3f);
		EXPECT_EQ(Goal->IsOrbitClockwise(), Case.bClockwise);
		EXPECT_EQ(Goal->GetRangedState(), ERangedState::ClosingIn);
	}
}

TEST_F(RangedGoal, ItClosesInUntilNearerThanTheDesiredRangeThenStopsAndEndsItsMove)
{
	ATestAICharacter* AI = AddRangedFighter();
	ATestFighter* Target = AddTarget(1200.f, 0.f);
	FCrtRandom::QueueValuesForTest({0, 0, 0}); // desired range 400
	UTestRangedGoal* Goal = GiveGoal<UTestRangedGoal>(AI, EAIGoal::Ranged, Target);

	// Moves are asked for on due Ticks, and the turn to the target runs on every Tick.
	AI->SetActorRotation(FRotator(0.f, 90.f, 0.f));
	// Six steps of 0.05 s make a move due twice, on the third and the sixth, while each one turns
	// the fighter.
	for (int32 Step = 0; Step < 6; ++Step)
	{
		Goal->Tick(0.05f);
	}
	const std::vector<ATestMoveRecorder::FRecordedMove>& Moves = Recorder(AI)->Moves;
	ASSERT_EQ(Moves.size(), 2u);
	EXPECT_EQ(Moves[0].Request.GoalLocation, Target->GetActorLocation());
	EXPECT_EQ(Moves[0].Request.AcceptanceRadius, 70.f);
	EXPECT_TRUE(Moves[0].Request.bReachTestIncludesAgentRadius && Moves[0].Request.bProjectGoalOnNavigation);
	EXPECT_FALSE(Moves[0].Request.bCanStrafe);
	// Six turns that each leave 70 % of the angle leave 90 * 0.7^6, about 10.6 degrees; one degree
	// is added as slack.
	EXPECT_LT(AI->GetActorRotation().Yaw, 90.f * std::pow(0.7f, 6.f) + 1.f) << "turned 30 % of the way on each Tick";
	EXPECT_EQ(Recorder(AI)->GetMoveStatus(), EPathFollowingStatus::Moving);

	// At the desired range it goes on closing in; nearer, it stops and ends the move request as well.
	Target->SetActorLocation(FVector(400.f, 0.f, Standing));
	// The comparison is strict: at exactly 400 cm the state stays, and 0.1 cm less changes it.
	Goal->Tick(0.05f);
	EXPECT_EQ(Goal->GetRangedState(), ERangedState::ClosingIn);
	EXPECT_EQ(Recorder(AI)->Stops, 0);
	Target->SetActorLocation(FVector(399.9f, 0.f, Standing));
	Goal->Tick(0.05f);
	EXPECT_EQ(Goal->GetRangedState(), ERangedState::Following);
	EXPECT_EQ(Recorder(AI)->Stops, 1);
	EXPECT_EQ(Recorder(AI)->GetMoveStatus(), EPathFollowingStatus::Idle);
	EXPECT_EQ(AI->GetVelocity(), FVector::ZeroVector);
	// 0.2 s is more than the three steps of 0.05 s that made a move due above, so a goal still
	// closing in would ask for one here.
	Goal->Tick(0.2f);
	EXPECT_EQ(Moves.size(), 2u) << "no more moves once orbiting";
}

TEST_F(RangedGoal, OrbitingItMovesSidewaysAndSteersBackWhenItDriftsOffTheDesiredRange)
{
	// The target stands 600 cm ahead; the fighter's right is +Y.
	const struct
	{
		const char* Name;
		float DesiredRange;
		// With a speed or time of 0 the step length is 0, which leaves nothing to scale the pull
		// by, and the whole pull is expected.
		float OrbitSpeed;
		bool bClockwise;
		float DeltaTime;
		// The numbers fit a blend: 0.2 of the 600 cm way to the target, or away from it, and 0.8
		// of a unit step to the side, so 120 and 0.8. The error allowed is 100 cm, edge included,
		// as the range of 500 shows. At 490 the fighter is 110 cm off, 10 past the error, while
		// one step covers 500 * 0.1 = 50 cm; 10 / 50 leaves a fifth of the pull, 24.
		FVector Input;
	} Cases[] = {
		{"within the error, clockwise: to the right", 650.f, 500.f, true, 1.f / 60.f, FVector(0.f, 1.f, 0.f)},
		{"within the error, counter-clockwise: to the left", 500.f, 500.f, false, 1.f / 60.f, FVector(0.f, -1.f, 0.f)},
		{"300 too far: mostly at the target", 300.f, 425.f, true, 1.f / 60.f, FVector(120.f, 0.8f, 0.f)},
		{"300 too far, the other way round", 300.f, 425.f, false, 1.f / 60.f, FVector(120.f, -0.8f, 0.f)},
		{"300 too close: away from it", 900.f, 500.f, true, 1.f / 60.f, FVector(-120.f, 0.8f, 0.f)},
		{"a little off at a long step: part of the pull", 490.f, 500.f, true, 0.1f, FVector(24.f, 0.8f, 0.f)},
		{"no orbit speed: the whole pull", 300.f, 0.f, true, 1.f / 60.f, FVector(120.f, 0.8f, 0.f)},
		{"no time: the whole pull", 900.f, 500.f, false, 0.f, FVector(-120.f, -0.8f, 0.f)},
	};
	ATestAICharacter* AI = AddRangedFighter();
	ATestFighter* Target = AddTarget(600.f, 0.f);
	UTestRangedGoal* Goal = GiveGoal<UTestRangedGoal>(AI, EAIGoal::Ranged, Target);
	Goal->SetState(ERangedState::Following);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Goal->SetOrbit(Case.DesiredRange, Case.OrbitSpeed, Case.bClockwise);
		AI->SetActorRotation(FRotator::ZeroRotator);
		// Pending input adds up until it is consumed, so what the last case left has to go first.
		AI->ConsumeMovementInputVector();
		Goal->UpdateMovement(Case.DeltaTime);
		const FVector Input = AI->GetPendingMovementInputVector();
		EXPECT_TRUE(Input.Equals(Case.Input, 1e-3f)) << Input.X << " " << Input.Y << " " << Input.Z;
	}
}

TEST_F(RangedGoal, ItTogglesTheTriggerWhenItsTimerRunsOutAndWhileClosingInOnlyInSight)
{
	const struct
	{
		const char* Name;
		ERangedState State;
		float TargetDistance; // sight reaches 1000 cm
		bool bShooting;
		float Timer;
		bool bShootingAfter;
		// A toggle sets a fresh period and does not carry over the time it ran past: 0.05 - 0.1 is
		// -0.05, and the timer then reads 0.5, not 0.45.
		float TimerAfter; // after 0.1 s; a draw of rand() 0 gives the minimum
	} Cases[] = {
		{"closing in, in sight: a shooting period", ERangedState::ClosingIn, 600.f, false, 0.f, true, 0.5f},
		{"closing in, out of sight: the timer runs on below 0", ERangedState::ClosingIn, 1200.f, false, 0.f, false, -0.1f},
		{"orbiting, out of sight: sight is not needed", ERangedState::Following, 1200.f, false, 0.05f, true, 0.5f},
		{"shooting when it starts again: the first toggle releases", ERangedState::ClosingIn, 600.f, true, -0.5f, false, 0.5f},
		{"time left", ERangedState::Following, 600.f, false, 0.2f, false, 0.1f},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddRangedFighter();
		ATestFighter* Target = AddTarget(Case.TargetDistance, 0.f);
		UTestRangedGoal* Goal = GiveGoal<UTestRangedGoal>(AI, EAIGoal::Ranged, Target);
		Goal->SetState(Case.State);
		Goal->SetShooting(Case.bShooting, Case.Timer);
		if (Case.bShooting)
		{
			// The weapon has to be shooting along with the goal's flag, or the toggle in this case
			// would have nothing to release.
			AI->GetWeaponComponent()->StartShooting();
		}
		// Queued after the goal's start, which makes draws of its own. A case without a toggle
		// leaves the value unused, hence the clearing at the end.
		FCrtRandom::QueueValuesForTest({0});
		Goal->UpdateShooting(0.1f);
		EXPECT_EQ(Goal->IsShooting(), Case.bShootingAfter);
		EXPECT_NEAR(Goal->GetShootTimer(), Case.TimerAfter, 1e-6f);
		EXPECT_EQ(AI->GetWeaponComponent()->IsShooting(), Case.bShootingAfter) << "the trigger follows";
		AI->TransitionGoal(EAIGoal::Num);
		EXPECT_EQ(AI->GetWeaponComponent()->IsShooting(), Case.bShootingAfter) << "the end leaves the trigger to the next goal";
		FCrtRandom::ClearQueuedValuesForTest();
		AI->Destroy();
		Target->Destroy();
	}
}

TEST_F(RangedGoal, WithoutATargetOrWithADestroyedOneItDoesNothing)
{
	for (const bool bDestroyed : {false, true})
	{
		SCOPED_TRACE(bDestroyed ? "destroyed target" : "no target");
		ATestAICharacter* AI = AddRangedFighter();
		ATestFighter* Target = AddTarget(1200.f, 0.f);
		UTestRangedGoal* Goal = GiveGoal<UTestRangedGoal>(AI, EAIGoal::Ranged, bDestroyed ? Target : nullptr);
		if (bDestroyed)
		{
			Target->Destroy();
		}
		// Half a second is time for several due Ticks; a timer still at 0 shows that not even the
		// countdown runs without a target.
		Tick(30);
		EXPECT_EQ(Goal->GetRangedState(), ERangedState::ClosingIn);
		EXPECT_FALSE(Goal->IsShooting());
		EXPECT_EQ(Goal->GetShootTimer(), 0.f);
		EXPECT_TRUE(Recorder(AI)->Moves.empty());
		AI->Destroy();
	}
}

TEST_F(RangedGoal, ItShowsItsMovementAnimationAndItsDebugTextNamesItsState)
{
	ATestAICharacter* AI = AddRangedFighter();
	UTestRangedGoal* Goal = GiveGoal<UTestRangedGoal>(AI, EAIGoal::Ranged, nullptr);
	Goal->Tick(1.25f);
	const struct
	{
		ERangedState State;
		const TCHAR* Text;
	} Cases[] = {
		{ERangedState::ClosingIn, TEXT("(TimeActive: 1.25) State: ClosingIn")},
		{ERangedState::Following, TEXT("(TimeActive: 1.25) State: Following")},
	};
	for (const auto& Case : Cases)
	{
		Goal->SetState(Case.State);
		FString Text;
		Goal->GetDebugString(Text);
		EXPECT_EQ(Text, FString(Case.Text));
	}
	Goal->SetShooting(true, 1.f);
	EXPECT_EQ(Goal->GetAnimation(), EAnimation::Idle) << "standing";
	// Nothing moves the fighter here, so its velocity is set by hand; the same shooting goal then
	// shows a run instead of standing.
	AI->GetRootComponent()->ComponentVelocity = FVector(0.f, 300.f, 0.f);
	EXPECT_EQ(Goal->GetAnimation(), EAnimation::Shooting_Run);
	EXPECT_EQ(Goal->GetName(), FString(TEXT("Ranged")));
}

TEST_F(RangedArena, AFighterClosesInThenCirclesTheTargetAtItsDrawnRangeFiringBursts)
{
	const TArray<ATestAICharacter*> Fighters = GetActorsOf<ATestAICharacter>();
	const TArray<ATestFighter*> Targets = GetActorsOf<ATestFighter>();
	ASSERT_TRUE(Fighters.Num() == 1 && Targets.Num() == 1);
	ATestAICharacter* Fighter = Fighters[0];
	ATestFighter* Target = Targets[0];
	Tick();                                                // equips the rifle
	// Queued right before the start, which uses up all three. The shooting periods drawn later are
	// not fixed, so the checks on the bursts are lower bounds.
	FCrtRandom::QueueValuesForTest({32767, 13107, 32767}); // orbit speed 500, range 600, clockwise
	Fighter->SetTarget(Target, true);
	Fighter->TransitionGoal(EAIGoal::Ranged);
	UAIGoalRanged* Goal = Cast<UAIGoalRanged>(Fighter->GetGoal());
	ASSERT_NE(Goal, nullptr);

	auto Distance = [&] { return FVector::Dist2D(Fighter->GetActorLocation(), Target->GetActorLocation()); };
	auto Bearing = [&]
	{
		const FVector Away = Fighter->GetActorLocation() - Target->GetActorLocation();
		return std::atan2(Away.Y, Away.X);
	};
	int32 Frames = 0;
	for (; Frames < 600 && Goal->GetRangedState() == ERangedState::ClosingIn; ++Frames)
	{
		Tick();
	}
	ASSERT_EQ(Goal->GetRangedState(), ERangedState::Following) << "still " << Distance() << " cm away";
	EXPECT_EQ(Cast<AAIController>(Fighter->GetController())->GetMoveStatus(), EPathFollowingStatus::Idle);

	// Ten seconds of circling: the distance keeps within the error band (and the braking after it) of the
	// drawn 600 cm, the bearing turns the clockwise way (to the fighter's right, so decreasing here), and
	// the trigger is pressed and released again and again.
	const int32 AmmoBefore = Fighter->GetWeaponComponent()->Ammo;
	float Nearest = 1.e9f, Farthest = 0.f, Turned = 0.f;
	float Previous = Bearing();
	int32 Presses = 0;
	bool bWasShooting = Goal->IsShooting();
	for (int32 Frame = 0; Frame < 600; ++Frame)
	{
		Tick();
		Nearest = FMath::Min(Nearest, Distance());
		Farthest = FMath::Max(Farthest, Distance());
		float Step = Bearing() - Previous;
		// The bearing jumps by a full turn where it passes between -PI and PI. From -3.1 to 3.1
		// the raw step is 6.2, and less 2 * PI it is the true -0.08.
		Step = Step > PI ? Step - 2.f * PI : Step < -PI ? Step + 2.f * PI : Step;
		Turned += Step;
		Previous = Bearing();
		// Counts changes from released to shooting, so a period that lasts many frames counts
		// once.
		Presses += Goal->IsShooting() && !bWasShooting ? 1 : 0;
		bWasShooting = Goal->IsShooting();
	}
	EXPECT_GT(Nearest, 600.f - 100.f - 60.f);
	EXPECT_LT(Farthest, 600.f + 100.f + 60.f);
	// At the full 500 cm/s, ten seconds on a circle of 600 cm would turn about 8.3 radians, so PI
	// leaves room for slower movement.
	EXPECT_LT(Turned, -PI) << "more than half way round";
	EXPECT_GE(Presses, 2);
	EXPECT_GE(AmmoBefore - Fighter->GetWeaponComponent()->Ammo, 6) << "bursts of three";
	EXPECT_FALSE(Target->Damage.empty()) << "some bullets hit";
}
