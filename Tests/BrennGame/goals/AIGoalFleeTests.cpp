/*
 * Checks the flee goal: how it chooses between a cover, a smart and a normal flight, where each
 * one runs, and what happens when its move ends or cannot begin. The start draws the type, looks
 * for a destination and requests a move; the goal then waits for the report of that one move. A
 * flight that cannot go on as cover or smart becomes a normal one, and a normal one without a
 * usable destination falls back to Idle. Hiding and removal follow in the Tick after the arrival,
 * not in the report itself. Random values are queued in the order in which the start takes them.
 */
#include "GoalsTestWorld.h"

#include "Math/CrtRandom.h"
#include "Navigation/PathFollowingComponent.h"
#include "UObject/WeakObjectPtr.h"
#include "VoxelMeshComponent.h"
#include "goals/AIGoalFlee.h"
#include "goals/AIGoalHide.h"

#include <vector>

namespace
{
class FleeGoal : public FGoalsTestWorld
{
protected:
	static UAIGoalFlee* Flee(const AAICharacter* AI) { return Cast<UAIGoalFlee>(AI->GetGoalOfType(EAIGoal::Flee)); }
	// Read through the property's name. It is set only while a flight occupies a cover, so it
	// stays null for a smart flight even when that runs to one.
	static ACoverLocation* TargetCover(const AAICharacter* AI) { return Member<ACoverLocation*>(Flee(AI), TEXT("TargetCover")); }
	static const FAIMoveRequest& Request(const AAICharacter* AI)
	{
		return ControllerOf(AI)->GetPathFollowingComponent()->GetCurrentRequest();
	}
	static bool IsMovingTo(const AAICharacter* AI, const AActor* Marker)
	{
		// The request alone does not tell whether the move still runs, so the status is checked as
		// well. The distance ignores height, which may differ between the marker and the requested
		// point.
		return ControllerOf(AI)->GetMoveStatus() == EPathFollowingStatus::Moving &&
			FVector::Dist2D(Request(AI).GoalLocation, Marker->GetActorLocation()) < 1.f;
	}
	// Ends the flight's move as the engine would (the request running now, with that result).
	static void CompleteMove(const AAICharacter* AI, EPathFollowingResult::Type Code)
	{
		AAICharacterController* Controller = ControllerOf(AI);
		// This makes only the report and does not stop the path following. The current request's
		// ID is passed, because the flight ignores reports about other moves.
		Controller->OnMoveCompleted(Controller->GetCurrentMoveRequestID(), FPathFollowingResult(Code, FPathFollowingResultFlags::None));
	}
};

class RefugeFlee : public FRefugeTestWorld
{
};
} // namespace

TEST_F(FleeGoal, ItsTypeIsTheForcedOneOrElseCoverOrSmartByTheOwnersChancesWithSeparateDraws)
{
	// A target with a free valid cover 1500 cm from it and a flee location, so that no type falls back.
	ATestFighter* Target = AddTarget(0.f, 0.f);
	AddCover(1500.f, 0.f);
	AddExit(3000.f, 2000.f);
	const struct
	{
		const char* Name;
		float ChanceToHide;
		float ChanceToSmartFlee;
		// The first value decides hiding and the second, taken only if the first fails, decides
		// the smart flight. At a chance of 0.5, 16383 succeeds and 16384 fails; a 0 fails even at
		// a chance of 1.
		std::initializer_list<int32> Rands;
		const TCHAR* Type;
	} Cases[] = {
		{"never hiding, never smart", 0.f, 0.f, {32767, 1}, TEXT("Normal")},
		{"always hiding", 1.f, 0.f, {1}, TEXT("Cover")},
		{"always hiding, unless rand() gives 0", 1.f, 0.f, {0, 1}, TEXT("Normal")},
		{"smart when the second draw says so", 0.f, 1.f, {1, 1}, TEXT("Smart")},
		{"the hide chance is drawn first", 1.f, 1.f, {1}, TEXT("Cover")},
		{"half and half: the first draw", 0.5f, 0.5f, {16384, 16383}, TEXT("Smart")},
		{"half and half: neither draw", 0.5f, 0.5f, {16384, 16384}, TEXT("Normal")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddFollower(400.f, 0.f, Target, Case.ChanceToHide, Case.ChanceToSmartFlee);
		FCrtRandom::QueueValuesForTest(Case.Rands);
		AI->TransitionGoal(EAIGoal::Flee);
		EXPECT_EQ(FleeType(AI), FString(Case.Type));
		// Drops values that the start did not take, so they cannot reach the next character.
		FCrtRandom::ClearQueuedValuesForTest();
		AI->Destroy();
	}

	// A forced type serves the next Start only.
	ATestAICharacter* AI = AddFollower(400.f, 0.f, Target, 1.f, 0.f);
	// The owner's chance to hide is 1 here, so a Normal flight can only come from the forced type.
	Flee(AI)->SetForcedFleeType(EFlee::Normal);
	AI->TransitionGoal(EAIGoal::Flee);
	EXPECT_EQ(FleeType(AI), FString(TEXT("Normal")));
	AI->TransitionGoal(EAIGoal::Idle);
	// A 1 is queued because a real draw could be 0, which would refuse even a certain chance.
	FCrtRandom::QueueValuesForTest({1});
	AI->TransitionGoal(EAIGoal::Flee);
	EXPECT_EQ(FleeType(AI), FString(TEXT("Cover")));
}

TEST_F(FleeGoal, AFlightThatFindsNothingToRunToFallsBackToNormalAndThenToIdle)
{
	enum class ETarget
	{
		Present,
		None,
		Destroyed,
	};
	const struct
	{
		const char* Name;
		float ChanceToHide;
		float ChanceToSmartFlee;
		// A cover is usable from 900 to 2000 cm from the target, so 1500 lies inside the band and
		// 2500 outside.
		float CoverX; // from the target; 0: no cover
		bool bExit;
		ETarget Target;
		bool bController;
		EAIGoal Goal;
		const TCHAR* Type;
		bool bRunsForTheExit;
		bool bHoldsTheCover;
	} Cases[] = {
		{"a cover flight with its cover in the band", 1.f, 0.f, 1500.f, true, ETarget::Present, true, EAIGoal::Flee, TEXT("Cover"), false,
			true},
		{"a cover flight without a cover in the band", 1.f, 0.f, 2500.f, true, ETarget::Present, true, EAIGoal::Flee, TEXT("Normal"), true,
			false},
		{"a smart flight without one", 0.f, 1.f, 2500.f, true, ETarget::Present, true, EAIGoal::Flee, TEXT("Normal"), true, false},
		{"a cover flight without a target to judge covers by", 1.f, 0.f, 1500.f, true, ETarget::None, true, EAIGoal::Flee, TEXT("Normal"),
			true, false},
		{"a smart flight whose target is gone", 0.f, 1.f, 1500.f, true, ETarget::Destroyed, true, EAIGoal::Flee, TEXT("Normal"), true,
			false},
		{"a normal flight without a flee location", 0.f, 0.f, 0.f, false, ETarget::Present, true, EAIGoal::Idle, TEXT("Normal"), false,
			false},
		{"a cover flight with neither", 1.f, 0.f, 2500.f, false, ETarget::Present, true, EAIGoal::Idle, TEXT("Normal"), false, false},
		{"a cover flight whose move is refused stands, holding its cover", 1.f, 0.f, 1500.f, true, ETarget::Present, false, EAIGoal::Flee,
			TEXT("Cover"), false, true},
		{"a normal flight whose move is refused", 0.f, 0.f, 0.f, true, ETarget::Present, false, EAIGoal::Idle, TEXT("Normal"), false,
			false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		ACoverLocation* Cover = Case.CoverX > 0.f ? AddCover(Case.CoverX, 0.f) : nullptr;
		AFleeLocation* Exit = Case.bExit ? AddExit(-2000.f, 2000.f) : nullptr;
		ATestAICharacter* AI = AddFollower(
			400.f, 0.f, Case.Target == ETarget::None ? nullptr : Target, Case.ChanceToHide, Case.ChanceToSmartFlee);
		if (Case.Target == ETarget::Destroyed)
		{
			// Destroyed only after the follower has been given it, so the flight starts with a
			// target that is gone, not with none.
			Target->Destroy();
		}
		if (!Case.bController)
		{
			// Without a controller no move can be requested, but a cover can still be searched for
			// and occupied. That separates a refused move from a missing destination: the cover
			// flight stays where it is and keeps its cover, while the normal flight gives up.
			AI->GetController()->Destroy();
			ASSERT_EQ(AI->GetController(), nullptr);
		}

		AI->TransitionGoal(EAIGoal::Flee);
		EXPECT_EQ(AI->GetGoalKind(), Case.Goal);
		EXPECT_EQ(FleeType(AI), FString(Case.Type));
		if (Case.bRunsForTheExit)
		{
			EXPECT_TRUE(IsMovingTo(AI, Exit));
		}
		if (Cover)
		{
			EXPECT_EQ(Cover->bOccupied, Case.bHoldsTheCover);
			EXPECT_EQ(TargetCover(AI), Case.bHoldsTheCover ? Cover : nullptr);
		}
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Cover, Exit})
		{
			if (Actor)
			{
				Actor->Destroy();
			}
		}
	}
}

TEST_F(FleeGoal, ACoverIsACandidateWithinTheBandBothEndsIncludedAndValidAgainstTheThreat)
{
	struct FCover
	{
		float X; // cm from the target along X, level with its centre
		// Yaw 0 faces away from the target and shields from it; yaw 180 faces it, which makes the
		// cover invalid.
		float Yaw;
		bool bOccupied;
	};
	const struct
	{
		const char* Name;
		EFlee Type; // the flight's type by chance: Cover or Smart
		std::vector<FCover> Covers;
		const TCHAR* FleeType;
		int32 Taken;    // index of the cover the flight runs to; -1: none
		bool bOccupies; // the flight holds the cover it runs to
	} Cases[] = {
		{"exactly 900 cm", EFlee::Cover, {{900.f, 0.f, false}}, TEXT("Cover"), 0, true},
		{"exactly 2000 cm", EFlee::Cover, {{2000.f, 0.f, false}}, TEXT("Cover"), 0, true},
		{"899.5 cm is too near", EFlee::Cover, {{899.5f, 0.f, false}}, TEXT("Normal"), -1, false},
		{"2000.5 cm is too far", EFlee::Cover, {{2000.5f, 0.f, false}}, TEXT("Normal"), -1, false},
		{"of two, the one valid against the threat", EFlee::Cover, {{1000.f, 180.f, false}, {1500.f, 0.f, false}}, TEXT("Cover"), 1, true},
		{"a cover flight skips an occupied one", EFlee::Cover, {{1000.f, 0.f, true}, {1500.f, 0.f, false}}, TEXT("Cover"), 1, true},
		{"a cover flight never takes an occupied one", EFlee::Cover, {{1000.f, 0.f, true}}, TEXT("Normal"), -1, false},
		{"a smart flight takes an occupied one", EFlee::Smart, {{1000.f, 0.f, true}}, TEXT("Smart"), 0, false},
		{"a smart flight does not occupy its cover", EFlee::Smart, {{1000.f, 0.f, false}}, TEXT("Smart"), 0, false},
		{"a smart flight judges validity too", EFlee::Smart, {{1000.f, 180.f, false}}, TEXT("Normal"), -1, false},
	};
	AFleeLocation* Exit = AddExit(-2000.f, 2000.f);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(0.f, 0.f);
		TArray<ACoverLocation*> Covers;
		for (const FCover& Cover : Case.Covers)
		{
			// Offset from the target's own location, so there is no height difference and the
			// distance is exactly X. At the ends of the band half a centimetre decides.
			Covers.Add(Spawn<ACoverLocation>(Target->GetActorLocation() + FVector(Cover.X, 0.f, 0.f), FRotator(0.f, Cover.Yaw, 0.f)));
			Covers.Last()->bOccupied = Cover.bOccupied;
		}
		const bool bCover = Case.Type == EFlee::Cover;
		ATestAICharacter* AI = AddFollower(-400.f, 0.f, Target, bCover ? 1.f : 0.f, bCover ? 0.f : 1.f);

		AI->TransitionGoal(EAIGoal::Flee);
		EXPECT_EQ(FleeType(AI), FString(Case.FleeType));
		EXPECT_TRUE(IsMovingTo(AI, Case.Taken >= 0 ? static_cast<AActor*>(Covers[Case.Taken]) : Exit));
		// A cover flight must stand at its cover; a smart one only passes by, as a flight to an exit.
		EXPECT_EQ(Request(AI).AcceptanceRadius, Case.Taken >= 0 && !bCover ? 100.f : 20.f);
		EXPECT_EQ(TargetCover(AI), Case.bOccupies ? Covers[Case.Taken] : nullptr);
		for (int32 Index = 0; Index < Covers.Num(); ++Index)
		{
			// A smart flight leaves the flag as it found it, set or clear; only the cover a cover
			// flight runs to may change.
			EXPECT_EQ(Covers[Index]->bOccupied, Case.Covers[Index].bOccupied || (Case.bOccupies && Index == Case.Taken))
				<< "cover " << Index;
		}
		AI->Destroy();
		Target->Destroy();
		for (ACoverLocation* Cover : Covers)
		{
			Cover->Destroy();
		}
	}
}

TEST_F(FleeGoal, ANormalFlightRunsForTheNearestFleeLocationAtThePerfectChanceElseForAnyOne)
{
	// Two exits equally near the character and a far one.
	AddExit(1000.f, 0.f);
	AddExit(0.f, 1000.f);
	AddExit(-2500.f, 0.f);
	// Read from the registry and not taken from the order of spawning, because both the choice
	// between equally near exits and the random pick follow this order.
	const TArray<AFleeLocation*> Listed = AllFleeLocations.Array(); // registry order
	ASSERT_EQ(Listed.Num(), 3);
	AFleeLocation* FirstNear = nullptr;
	for (AFleeLocation* Exit : Listed)
	{
		// The two near exits have X 1000 and 0, the far one has -2500. The margin of 1 cm allows
		// for rounding at 0.
		if (!FirstNear && Exit->GetActorLocation().X > -1.f)
		{
			FirstNear = Exit;
		}
	}
	const struct
	{
		const char* Name;
		// 19660 / 32767 is just under 0.6 and 19661 / 32767 just over it. Past that edge a second
		// value picks among the three exits: 0 the first, 16384 the middle one, 32767 the last.
		std::initializer_list<int32> Rands; // after the two draws of the type
		AFleeLocation* Destination;
	} Cases[] = {
		{"the perfect chance: the nearest, the first of equals in registry order", {1}, FirstNear},
		{"the perfect chance at its edge (0.6)", {19660}, FirstNear},
		{"past it: the random pick, first", {19661, 0}, Listed[0]},
		{"the random pick, middle", {32767, 16384}, Listed[1]},
		{"the random pick, last", {32767, 32767}, Listed[2]},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
		FCrtRandom::QueueValuesForTest({1, 1});
		FCrtRandom::QueueValuesForTest(Case.Rands);
		AI->TransitionGoal(EAIGoal::Flee);
		// An empty queue shows that the draws were taken as planned: two for the type, one for the
		// perfect chance and, past it, one more for the pick.
		EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0);
		EXPECT_TRUE(IsMovingTo(AI, Case.Destination));
		AI->Destroy();
	}
}

TEST_F(FleeGoal, TheEndOfItsOwnMoveDecidesTheFlightAndTheFlightMovesTowardsNormal)
{
	const struct
	{
		const char* Name;
		EFlee Type;
		EPathFollowingResult::Type Result;
		EAIGoal GoalAfterTick;
		const TCHAR* TypeAfter;
		// True for a normal flight even after its report, since that report starts nothing new and
		// its move simply runs on.
		bool bRunsForTheExit; // after the report (a normal flight's own move was never stopped)
		bool bRemoved;
	} Cases[] = {
		{"a cover flight at its cover hides there", EFlee::Cover, EPathFollowingResult::Success, EAIGoal::Hide, TEXT("Cover"), false,
			false},
		{"a smart flight at its cover flees on", EFlee::Smart, EPathFollowingResult::Success, EAIGoal::Flee, TEXT("Normal"), true, false},
		{"a normal flight that got away", EFlee::Normal, EPathFollowingResult::Success, EAIGoal::Flee, TEXT("Normal"), true, true},
		{"a blocked cover flight flees on", EFlee::Cover, EPathFollowingResult::Blocked, EAIGoal::Flee, TEXT("Normal"), true, false},
		{"a smart flight pushed off its path", EFlee::Smart, EPathFollowingResult::OffPath, EAIGoal::Flee, TEXT("Normal"), true, false},
		{"a blocked normal flight is over too", EFlee::Normal, EPathFollowingResult::Blocked, EAIGoal::Flee, TEXT("Normal"), true, true},
	};
	ATestFighter* Target = AddTarget(0.f, 0.f);
	AFleeLocation* Exit = AddExit(-2000.f, 2000.f);
	ACoverLocation* Cover = AddCover(1500.f, 0.f);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddFollower(
			400.f, 0.f, Target, Case.Type == EFlee::Cover ? 1.f : 0.f, Case.Type == EFlee::Smart ? 1.f : 0.f);
		const TWeakObjectPtr<ATestAICharacter> Weak(AI);
		AI->TransitionGoal(EAIGoal::Flee);
		ASSERT_TRUE(IsMovingTo(AI, Case.Type == EFlee::Normal ? static_cast<AActor*>(Exit) : Cover));

		// The report itself turns a smart or a failed flight into a normal one and requests the
		// new move at once. Hiding and removal wait for the Tick below, which is why type and
		// destination are checked before it and the goal after it.
		CompleteMove(AI, Case.Result);
		EXPECT_EQ(FleeType(AI), FString(Case.TypeAfter));
		EXPECT_EQ(IsMovingTo(AI, Exit), Case.bRunsForTheExit);
		if (Case.Type == EFlee::Cover)
		{
			EXPECT_TRUE(Cover->bOccupied) << "a cover flight holds its cover until it ends";
		}
		Tick();
		// Asserted and not just expected, because the checks after it use the character and may do
		// so only if it is still there.
		ASSERT_EQ(!Weak.IsValid() || Weak->IsActorBeingDestroyed(), Case.bRemoved);
		if (Case.bRemoved)
		{
			continue;
		}
		EXPECT_EQ(AI->GetGoalKind(), Case.GoalAfterTick);
		if (Case.GoalAfterTick == EAIGoal::Hide)
		{
			// The cover passes from the flight to the hide goal without being freed in between, so
			// another character cannot take it during the switch.
			EXPECT_EQ(Member<ACoverLocation*>(AI->GetGoal(), TEXT("Cover")), Cover) << "the flight handed its cover over";
			EXPECT_TRUE(Cover->bOccupied);
		}
		AI->Destroy();
		EXPECT_FALSE(Cover->bOccupied) << "freed as the character goes";
	}
}

// An earlier goal's move that the flight's own request aborts is reported to the flight, which is the
// current goal by then: it is not the flight's failure.
TEST_F(FleeGoal, OnlyTheEndOfTheMoveItRequestedCountsForTheFlight)
{
	AFleeLocation* Exit = AddExit(-2000.f, 2000.f);
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);
	const TWeakObjectPtr<ATestAICharacter> Weak(AI);
	AAICharacterController* Controller = ControllerOf(AI);
	ASSERT_EQ(Controller->MoveToLocation(FVector(3000.f, 0.f, 0.f), 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Earlier = Controller->GetCurrentMoveRequestID();
	// Gets the earlier move under way, so that the flight's request has a running move to replace.
	Tick(10);

	AI->TransitionGoal(EAIGoal::Flee);
	ASSERT_TRUE(IsMovingTo(AI, Exit));
	EXPECT_NE(Controller->GetCurrentMoveRequestID(), Earlier);
	// Reports the earlier move as blocked after the flight has begun. Had the flight taken this
	// for its own move, the next Tick would have removed the character, as a blocked normal flight
	// does above.
	Controller->OnMoveCompleted(Earlier, FPathFollowingResult(EPathFollowingResult::Blocked, FPathFollowingResultFlags::None));
	Tick(30);
	ASSERT_TRUE(Weak.IsValid());
	EXPECT_FALSE(AI->IsActorBeingDestroyed()) << "still running";
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Flee);
	EXPECT_TRUE(IsMovingTo(AI, Exit));
	EXPECT_GT(AI->GetVelocity().Size(), 100.f);
}

TEST_F(FleeGoal, ACharacterAlreadyAtItsDestinationHasArrivedAtOnce)
{
	ATestFighter* Target = AddTarget(0.f, 0.f);
	ACoverLocation* Cover = AddCover(1500.f, 0.f);
	AFleeLocation* Exit = AddExit(-2000.f, 2000.f);
	const struct
	{
		const char* Name;
		EFlee Type;
		AActor* StandingAt;
		bool bRunsForTheExit; // in the Start already
		EAIGoal GoalAfterTick;
		bool bRemoved;
	} Cases[] = {
		{"a cover flight at its cover hides on the next Tick", EFlee::Cover, Cover, false, EAIGoal::Hide, false},
		{"a smart flight at its cover runs on", EFlee::Smart, Cover, true, EAIGoal::Flee, false},
		{"a normal flight at its exit is removed on the next Tick", EFlee::Normal, Exit, false, EAIGoal::Flee, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The character is spawned right on its destination, so there is no way to go and the
		// arrival has to be noticed in the start itself.
		const FVector At = Case.StandingAt->GetActorLocation();
		ATestAICharacter* AI = AddFollower(
			At.X, At.Y, Target, Case.Type == EFlee::Cover ? 1.f : 0.f, Case.Type == EFlee::Smart ? 1.f : 0.f);
		const TWeakObjectPtr<ATestAICharacter> Weak(AI);
		UAIGoalFlee* Goal = Flee(AI);
		AI->TransitionGoal(EAIGoal::Flee);
		// Only the smart flight acts inside the start: passing its cover is no end, so it asks for
		// the way to the exit right away.
		EXPECT_EQ(IsMovingTo(AI, Exit), Case.bRunsForTheExit);
		EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Flee) << "until the next Tick";

		// A mark to be read after the Tick. Had the character gone on with its own Tick after
		// being removed, it would have set the model's scale again and the 2 would be lost.
		AI->GetModel()->SetRelativeScale3D(FVector(2.f));
		Tick();
		ASSERT_EQ(!Weak.IsValid() || AI->IsActorBeingDestroyed(), Case.bRemoved);
		if (Case.bRemoved)
		{
			// Removed inside its goal's Tick: nothing of it runs after that.
			EXPECT_EQ(AI->GetModel()->RelativeScale3D, FVector(2.f)) << "not scaled after its goal removed it";
			EXPECT_FALSE(Goal->IsActive()) << "its end of play ended the flight";
			Tick(3);
			EXPECT_EQ(Goal->GetTimeActive(), 0.f) << "never ticked again";
			continue;
		}
		EXPECT_EQ(AI->GetGoalKind(), Case.GoalAfterTick);
		AI->Destroy();
	}
}

TEST_F(FleeGoal, EndingACoverFlightFreesItsCover)
{
	ATestFighter* Target = AddTarget(0.f, 0.f);
	ACoverLocation* Cover = AddCover(1500.f, 0.f);
	ATestAICharacter* AI = AddFollower(400.f, 0.f, Target, 1.f, 0.f);
	AI->TransitionGoal(EAIGoal::Flee);
	ASSERT_TRUE(Cover->bOccupied);
	// Idle does not take the cover over as Hide does after an arrival, so the end of the flight
	// has to free it.
	AI->TransitionGoal(EAIGoal::Idle);
	EXPECT_FALSE(Cover->bOccupied);
	EXPECT_EQ(TargetCover(AI), nullptr);
}

TEST_F(RefugeFlee, AFollowerWithNoCoverRunsToAFleeLocationAndLeavesTheLevel)
{
	Cover()->Destroy();
	// The game's chances: without a cover every flight runs for the exit.
	ATestAICharacter* Follower = AddAI(FVector(-1000.f, -300.f, StandingZ));
	const TWeakObjectPtr<ATestAICharacter> Weak(Follower);
	ATestFighter* ThePlayer = Player();
	// The flight begins as in play: the follower hears the player's noise, takes the player as its
	// target and changes to Flee by itself.
	ThePlayer->MakeNoise(ThePlayer->GetActorLocation());
	ASSERT_EQ(Follower->GetGoalKind(), EAIGoal::Flee);
	EXPECT_EQ(Follower->GetTarget(), ThePlayer);
	EXPECT_EQ(FleeType(Follower), FString(TEXT("Normal")));
	EXPECT_EQ(Follower->GetGoal()->GetAnimation(), EAnimation::Fleeing);

	// Handed to TickUntilGone to keep the follower's last place, which cannot be read from the
	// actor once it is gone.
	FVector LastSeen = Follower->GetActorLocation();
	const int32 Frames = TickUntilGone(Weak, LastSeen);
	ASSERT_GT(Frames, 60) << "it ran there";
	// The move accepts 20 cm from the exit; the rest allows for the distance covered between the
	// last look and the removal.
	EXPECT_LE(FVector::Dist2D(LastSeen, Exit()->GetActorLocation()), 25.f);
	// Collecting now shows that the character does not outlive its removal, instead of waiting for
	// some later collection.
	CollectGarbageNow();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_TRUE(GetActorsOf<AAICharacter>().IsEmpty());
}
