#include "GoalsTestWorld.h"

#include "Math/CrtRandom.h"
#include "UObject/WeakObjectPtr.h"
#include "goals/AIGoalHide.h"

namespace
{
class HideGoal : public FGoalsTestWorld
{
protected:
	static ACoverLocation* CoverOf(const AAICharacter* AI)
	{
		return Member<ACoverLocation*>(AI->GetGoalOfType(EAIGoal::Hide), TEXT("Cover"));
	}
};

class RefugeHide : public FRefugeTestWorld
{
};
} // namespace

TEST_F(HideGoal, ItHoldsTheCoverHandedOverWhileItRunsAndForgetsItAtTheEnd)
{
	ACoverLocation* Cover = AddCover(500.f, 0.f);
	ACoverLocation* OtherCover = AddCover(-500.f, 0.f);
	ATestAICharacter* AI = AddFollower(0.f, 0.f, nullptr);

	AI->HideAtCover(Cover);
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Hide);
	EXPECT_EQ(CoverOf(AI), Cover) << "the character hands the cover over";
	EXPECT_TRUE(Cover->bOccupied);
	EXPECT_EQ(AI->GetGoal()->GetAnimation(), EAnimation::Hiding_LowCover);
	AI->TransitionGoal(EAIGoal::Idle);
	EXPECT_FALSE(Cover->bOccupied);
	EXPECT_EQ(CoverOf(AI), nullptr);

	// Entered another way, it holds nothing and frees nothing.
	OtherCover->bOccupied = true;
	AI->TransitionGoal(EAIGoal::Hide);
	EXPECT_EQ(CoverOf(AI), nullptr);
	EXPECT_FALSE(Cover->bOccupied);
	AI->TransitionGoal(EAIGoal::Idle);
	EXPECT_TRUE(OtherCover->bOccupied);
}

// The target is put at exactly Distance cm from the hiding character. A cover for a flight chosen by
// chance (ChanceToHide 1) lies 1200 cm from the target, and a flee location for one that runs Normal.
TEST_F(HideGoal, ItLeavesForAFlightWhenTheTargetIsNearerOrFartherThanItsRangeAndStaysAtBothEdges)
{
	const struct
	{
		const char* Name;
		float Distance;   // cm
		float SightRange; // cm, the hiding character's
		EAIGoal Goal;
		const TCHAR* FleeType; // of the flight that starts
	} Cases[] = {
		{"299 cm: a flight of a type chosen by chance", 299.f, 100.f, EAIGoal::Flee, TEXT("Cover")},
		{"exactly 300 cm: it stays", 300.f, 100.f, EAIGoal::Hide, nullptr},
		{"exactly 3000 cm: it stays", 3000.f, 100.f, EAIGoal::Hide, nullptr},
		{"3000.5 cm: a flight for a way out, whatever the chances", 3000.5f, 100.f, EAIGoal::Flee, TEXT("Normal")},
		// The distance sends it off, and the sight in the same Tick starts the flight again: that one
		// chooses by chance, the forced type being used up.
		{"3000.5 cm and in sight: a second flight, by chance", 3000.5f, 5000.f, EAIGoal::Flee, TEXT("Cover")},
	};
	AddExit(0.f, -2500.f);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ACoverLocation* Spot = AddCover(0.f, 0.f);
		ATestFighter* Target = AddTarget(-2000.f, 2000.f);
		ATestAICharacter* AI = AddFollower(0.f, 0.f, Target, 1.f, 0.f);
		Member<float>(AI, TEXT("SightRange")) = Case.SightRange;
		AI->HideAtCover(Spot);
		ASSERT_EQ(AI->GetGoalKind(), EAIGoal::Hide);
		Target->SetActorLocation(AI->GetActorLocation() - FVector(Case.Distance, 0.f, 0.f));
		ASSERT_EQ(FVector::Dist(AI->GetActorLocation(), Target->GetActorLocation()), Case.Distance);
		ACoverLocation* Refuge = AddCover(Target->GetActorLocation().X, 1200.f);

		AI->GetGoal()->Tick(1.f / 60.f);
		EXPECT_EQ(AI->GetGoalKind(), Case.Goal);
		if (Case.FleeType)
		{
			EXPECT_EQ(FleeType(AI), FString(Case.FleeType));
			EXPECT_EQ(Refuge->bOccupied, FString(Case.FleeType) == TEXT("Cover"));
		}
		EXPECT_EQ(Spot->bOccupied, Case.Goal == EAIGoal::Hide) << "a flight frees the cover it hid at";
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Spot, Refuge})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(HideGoal, ItLooksForItsTargetEveryTickRateFromItsStart)
{
	const struct
	{
		const char* Name;
		bool bWall;
		int32 Frames; // until it flees; -1: it stays
	} Cases[] = {
		// At 1/60 s a frame, 42 frames sum to exactly 0.7 s, which is not past the rate.
		{"in sight: the first frame past 0.7 s", false, 43},
		{"behind a wall: it stays", true, -1},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestFighter* Target = AddTarget(-800.f, 0.f);
		ATestBlockActor* Wall = Case.bWall ? AddWall(FVector(-400.f, 0.f, 150.f), FVector(20.f, 300.f, 150.f)) : nullptr;
		ATestAICharacter* AI = AddFollower(0.f, 0.f, Target);
		ACoverLocation* Spot = AddCover(0.f, 0.f);
		AI->HideAtCover(Spot);
		EXPECT_EQ(TickUntil([AI] { return AI->GetGoalKind() != EAIGoal::Hide; }, 5 * 60), Case.Frames);
		for (AActor* Actor : std::initializer_list<AActor*>{AI, Target, Spot, Wall})
		{
			if (Actor)
			{
				Actor->Destroy();
			}
		}
	}
}

TEST_F(HideGoal, WithoutATargetOrWithItsTargetGoneItStays)
{
	for (bool bDestroyed : {false, true})
	{
		SCOPED_TRACE(bDestroyed ? "gone" : "none");
		ATestFighter* Target = AddTarget(-100.f, 0.f);
		ATestAICharacter* AI = AddFollower(0.f, 0.f, bDestroyed ? Target : nullptr);
		ACoverLocation* Spot = AddCover(0.f, 0.f);
		AI->HideAtCover(Spot);
		Target->Destroy();
		Tick(60);
		EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Hide);
		EXPECT_TRUE(Spot->bOccupied);
		AI->Destroy();
		Spot->Destroy();
	}
}

TEST_F(RefugeHide, AFrightenedFollowerRunsToACoverHidesThereAndLeavesWhenTheTargetComesTooNear)
{
	ATestFighter* ThePlayer = Player();
	ATestAICharacter* Follower = AddFollower(-1000.f, 300.f, nullptr, 1.f, 0.f);
	const TWeakObjectPtr<ATestAICharacter> Weak(Follower);
	FCrtRandom::QueueValuesForTest({1}); // it hides unless rand() gives 0
	ThePlayer->MakeNoise(ThePlayer->GetActorLocation());
	ASSERT_EQ(Follower->GetGoalKind(), EAIGoal::Flee);
	EXPECT_EQ(FleeType(Follower), FString(TEXT("Cover")));
	EXPECT_TRUE(Cover()->bOccupied) << "held from the choice on";

	ASSERT_GT(TickUntil([Follower] { return Follower->GetGoalKind() == EAIGoal::Hide; }, 10 * 60), 30);
	EXPECT_LE(FVector::Dist2D(Follower->GetActorLocation(), Cover()->GetActorLocation()), 21.f);
	EXPECT_EQ(Member<ACoverLocation*>(Follower->GetGoal(), TEXT("Cover")), Cover());
	EXPECT_TRUE(Cover()->bOccupied);

	// 1500 cm away and out of sight, the player leaves it be.
	const FVector Hidden = Follower->GetActorLocation();
	Tick(120);
	EXPECT_EQ(Follower->GetGoalKind(), EAIGoal::Hide);
	EXPECT_LT(FVector::Dist(Follower->GetActorLocation(), Hidden), 1.f);

	// The player comes within 300 cm: no cover lies in the band from there, so it runs for the exit.
	ThePlayer->SetActorLocation(Follower->GetActorLocation() - FVector(250.f, 0.f, 0.f));
	Tick();
	EXPECT_EQ(Follower->GetGoalKind(), EAIGoal::Flee);
	EXPECT_EQ(FleeType(Follower), FString(TEXT("Normal")));
	EXPECT_FALSE(Cover()->bOccupied);
	FVector LastSeen = Hidden;
	const int32 Frames = TickUntilGone(Weak, LastSeen);
	ASSERT_GT(Frames, 60);
	EXPECT_LE(FVector::Dist2D(LastSeen, Exit()->GetActorLocation()), 25.f) << "it left the level at the exit";
}
