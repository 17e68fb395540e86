/*
 * Tests when a melee fighter attacks, when the hit lands and when it asks to move instead. The
 * arena test runs a whole approach on a small map; the others place the actors by hand, give the
 * fighter the goal and read the target's damage list or the goal's own state. With an anim
 * instance the hit waits for an animation event, and without one it lands at once, so the asset
 * chosen when the fighter is made decides which path a test takes.
 */
#include "CombatGoalTestWorld.h"

#include "Components/CapsuleComponent.h"
#include "VoxelAnimation.h"
#include "goals/AIGoalMelee.h"

#include <vector>

namespace
{
const TCHAR* const FighterAnimations = TEXT("/Game/Animations/DA_TestFighterAnimations.DA_TestFighterAnimations");
const TCHAR* const UnarmedAnimations = TEXT("/Game/Animations/DA_TestUnarmedAnimations.DA_TestUnarmedAnimations");

class MeleeGoal : public FCombatGoalTestWorld
{
protected:
	// A melee fighter at the origin facing +X, animated by the asset (none: without an anim instance).
	ATestAICharacter* AddMeleeFighter(const TCHAR* Animations)
	{
		return AddFighterAI(0.f, 0.f, 0.f,
			[this, Animations](ATestAICharacter& Character)
			{
				if (Animations)
				{
					Animate(Character, Animations);
				}
			});
	}
	static UAIGoalMelee* Melee(const AAICharacter* Character) { return Cast<UAIGoalMelee>(Character->GetGoalOfType(EAIGoal::Melee)); }
	static UVoxelAnimInstance* LiveAnimation(ATestAICharacter* Character) { return Character->GetAnimation()->GetAnimInstance(); }
};

// Tests/BrennGame/goals/Maps/MeleeArena.json: on a floor, a melee fighter with the test fighter
// animations stands 800 cm from a target of the player's side.
class MeleeArena : public FCombatGoalTestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/goals/Maps/MeleeArena.json"); }
};
} // namespace

TEST_F(MeleeGoal, WithinItsMeleeDistanceItAttacksAndOutsideItAsksToRunWithinReachOnDueTicks)
{
	const struct
	{
		const char* Name;
		float Distance;
		int32 Hits;  // in six Ticks of 0.05 s, without an anim instance
		// The time has to go past the 0.1 s rate: 0.05 and 0.1 do not, 0.15 does, so the third and
		// sixth Ticks are due and two moves are made.
		int32 Moves; // due on every third of them
	} Cases[] = {
		{"exactly the melee distance away", 130.f, 0, 2},
		{"just inside", 129.9f, 6, 0},
		{"far away", 800.f, 0, 2},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddMeleeFighter(nullptr);
		ATestFighter* Target = AddTarget(Case.Distance, 0.f);
		// Six hits of 20 take 120, more than the 100 a target starts with, so it needs extra
		// health to live through the case.
		Target->SetHealth(1000.f);
		UAIGoalMelee* Goal = GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, Target);
		ASSERT_NE(Goal, nullptr);
		for (int32 Step = 0; Step < 6; ++Step)
		{
			Goal->Tick(0.05f);
		}
		EXPECT_EQ(int32(Target->Damage.size()), Case.Hits);
		EXPECT_EQ(Target->GetHealth(), 1000.f - 20.f * float(Case.Hits)) << "the character's melee damage per hit";
		const std::vector<ATestMoveRecorder::FRecordedMove>& Moves = Recorder(AI)->Moves;
		ASSERT_EQ(int32(Moves.size()), Case.Moves);
		for (const ATestMoveRecorder::FRecordedMove& Move : Moves)
		{
			EXPECT_EQ(Move.Request.GoalLocation, Target->GetActorLocation());
			// The move ends within reach: acceptance plus the capsule radius is the melee distance less 5.
			EXPECT_TRUE(Move.Request.bReachTestIncludesAgentRadius);
			EXPECT_FLOAT_EQ(Move.Request.AcceptanceRadius + AI->GetCapsuleComponent()->GetScaledCapsuleRadius(), 125.f);
			EXPECT_TRUE(Move.Request.bUsePathfinding && Move.Request.bProjectGoalOnNavigation && Move.Request.bAllowPartialPath);
			EXPECT_FALSE(Move.Request.bCanStrafe);
			EXPECT_EQ(Move.Result, EPathFollowingRequestResult::RequestSuccessful);
		}
		AI->Destroy();
		Target->Destroy();
	}
}

TEST_F(MeleeGoal, AHitIsPointDamageOfTheMeleeDamageFromTheFighterAlongTheWayToTheTarget)
{
	ATestAICharacter* AI = AddMeleeFighter(nullptr);
	Member<float>(AI, TEXT("MeleeDamage")) = 35.f;
	// 60 and 80 cm to the sides make a distance of 100 cm, so the expected direction is simply 0.6
	// and 0.8.
	ATestFighter* Target = AddTarget(60.f, 80.f);
	GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, Target)->ApplyMeleeDamage();
	ASSERT_EQ(Target->Damage.size(), 1u);
	EXPECT_EQ(Target->Damage[0].Amount, -35.f) << "damage is a negative health change";
	EXPECT_EQ(Target->Damage[0].Causer, AI);
	EXPECT_EQ(Target->Damage[0].Instigator, AI->GetController());
	EXPECT_TRUE(Target->Damage[0].ShotDirection.Equals(FVector(0.6f, 0.8f, 0.f), 1e-6f));
	EXPECT_EQ(Target->GetHealth(), 65.f);
}

TEST_F(MeleeGoal, TheFirstAttackHitsWhenItsAnimationStartsAndAnAttackStraightAfterItEndsWithoutAHit)
{
	ATestAICharacter* AI = AddMeleeFighter(FighterAnimations);
	ATestFighter* Target = AddTarget(100.f, 0.f);
	UAIGoalMelee* Goal = GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, Target);
	ASSERT_NE(LiveAnimation(AI), nullptr);

	// The goal's Tick attacks; the animation tick of the same frame starts the attack over what played.
	Tick(1);
	ASSERT_EQ(Target->Damage.size(), 1u);
	const UVoxelAnimation* Attack = LiveAnimation(AI)->GetAnimationContext().Animation;
	ASSERT_NE(Attack, nullptr);
	EXPECT_EQ(LiveAnimation(AI)->GetPlayedMontage(), Attack);
	// The hit ends the attack, so the goal is free to begin another on its next Tick although the
	// animation plays on.
	EXPECT_FALSE(Goal->IsAttacking());

	// The next attack begins while the attack animation still plays: no loop event comes, and it ends
	// with the montage after one pass of 0.4 s, without a hit. So does every one after it.
	Tick(1);
	EXPECT_TRUE(Goal->IsAttacking());
	// Starts at 1 because the Tick above already belongs to this attack; 0.4 s at 60 frames a
	// second is the 24 expected below, give or take one.
	int32 Frames = 1;
	while (Goal->IsAttacking() && Frames < 60)
	{
		Tick(1);
		++Frames;
	}
	EXPECT_FALSE(Goal->IsAttacking());
	EXPECT_NEAR(float(Frames), 24.f, 1.f);
	// Three more seconds hold about seven passes of 0.4 s, and the count must still be one.
	Tick(180);
	EXPECT_EQ(Target->Damage.size(), 1u);
	EXPECT_EQ(LiveAnimation(AI)->GetAnimationContext().Animation, Attack);
}

TEST_F(MeleeGoal, WithoutAnAttackAnimationTheHitComesWithEachPassOfThePlayingAnimationAndWithoutAnAnimInstanceOnEveryTick)
{
	const struct
	{
		const char* Name;
		const TCHAR* Animations;
		// Running starts at once and its passes end at 0.4 and 0.8 s, which makes three hits; the
		// next end, at 1.2 s, falls outside the second.
		int32 HitsInOneSecond; // of 60 frames
	} Cases[] = {
		{"no Attack_Melee: when Running starts, then at the end of each 0.4 s pass", UnarmedAnimations, 3},
		{"no anim instance: at once, on every Tick", nullptr, 60},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddMeleeFighter(Case.Animations);
		ATestFighter* Target = AddTarget(100.f, 0.f);
		Target->SetHealth(10000.f);
		GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, Target);
		Tick(60);
		EXPECT_EQ(int32(Target->Damage.size()), Case.HitsInOneSecond);
		AI->Destroy();
		Target->Destroy();
	}
}

TEST_F(MeleeGoal, AnAttackLeftOverFromAnEarlierActivationHitsAfterTheEndUnlessAStartClearsIt)
{
	const struct
	{
		const char* Name;
		// EAIGoal::Num ends the running goal without starting another; a Melee after it starts the
		// same goal object again.
		std::vector<EAIGoal> Then; // transitions after the attack, before its animation starts
		int32 Hits;
	} Cases[] = {
		{"the goal stays", {}, 1},
		{"the goal ended: the handlers still finish the attack", {EAIGoal::Num}, 1},
		{"the goal started again: the pending hit is dropped", {EAIGoal::Num, EAIGoal::Melee}, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddMeleeFighter(FighterAnimations);
		// Out of reach, so that the goal's own Ticks do not attack.
		ATestFighter* Target = AddTarget(400.f, 0.f);
		UAIGoalMelee* Goal = GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, Target);
		// Attack does not look at the distance: it goes ahead at 400 cm and the hit still lands.
		// The reach is checked in the goal's Tick, before it attacks.
		Goal->Attack();
		EXPECT_TRUE(Goal->IsAttacking());
		EXPECT_TRUE(Target->Damage.empty()) << "the hit waits for the animation";
		for (EAIGoal Kind : Case.Then)
		{
			AI->TransitionGoal(Kind);
		}
		Tick(1);
		EXPECT_EQ(int32(Target->Damage.size()), Case.Hits);
		// The attack is over after one frame in each case: finished by its hit in the first two,
		// cleared by the new start in the third.
		EXPECT_FALSE(Goal->IsAttacking());
		AI->Destroy();
		Target->Destroy();
	}
}

TEST_F(MeleeGoal, WithoutATargetOrWithADestroyedOneItDoesNothing)
{
	for (const bool bDestroyed : {false, true})
	{
		SCOPED_TRACE(bDestroyed ? "destroyed target" : "no target");
		ATestAICharacter* AI = AddMeleeFighter(nullptr);
		ATestFighter* Target = AddTarget(100.f, 0.f);
		// The goal gets a live target first and loses it afterwards, so the second case covers a
		// target that goes away during the goal.
		UAIGoalMelee* Goal = GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, bDestroyed ? Target : nullptr);
		if (bDestroyed)
		{
			Target->Destroy();
		}
		Tick(12);
		// Called directly as well, because Attack has to turn down a missing target by itself and
		// not only through the Tick.
		Goal->Attack();
		EXPECT_FALSE(Goal->IsAttacking());
		EXPECT_TRUE(Recorder(AI)->Moves.empty());
		EXPECT_TRUE(Target->Damage.empty());
		AI->Destroy();
	}
}

TEST_F(MeleeGoal, ItShowsRunningAndItsDebugTextIsTheBases)
{
	ATestAICharacter* AI = AddMeleeFighter(nullptr);
	UAIGoalMelee* Goal = GiveGoal<UAIGoalMelee>(AI, EAIGoal::Melee, nullptr);
	Goal->Tick(0.5f);
	FString Text;
	Goal->GetDebugString(Text);
	EXPECT_EQ(Text, FString(TEXT("(TimeActive: 0.5) ")));
	EXPECT_EQ(Goal->GetAnimation(), EAnimation::Running);
	EXPECT_EQ(Goal->GetName(), FString(TEXT("Melee")));
	EXPECT_EQ(Goal->TickRate, 0.1f);
}

TEST_F(MeleeArena, AFighterRunsUpToAStandingTargetAndHitsItWhenItsAttackAnimationStarts)
{
	ATestAICharacter* Fighter = nullptr;
	for (ATestAICharacter* Character : GetActorsOf<ATestAICharacter>())
	{
		Fighter = Character;
	}
	const TArray<ATestFighter*> Targets = GetActorsOf<ATestFighter>();
	ASSERT_TRUE(Fighter && Targets.Num() == 1);
	ATestFighter* Target = Targets[0];
	UVoxelAnimInstance* Animation = Fighter->GetAnimation()->GetAnimInstance();
	ASSERT_NE(Animation, nullptr);
	Fighter->SetTarget(Target, true);
	Fighter->TransitionGoal(EAIGoal::Melee);

	const UVoxelAnimation* Running = nullptr;
	float Distance = 0.f;
	// Gives the fighter ten seconds to cover the 800 cm and stops on the frame of the first hit,
	// so that the checks below see the state of that very frame.
	for (int32 Frame = 0; Frame < 600 && Target->Damage.empty(); ++Frame)
	{
		// Read before the Tick, so after the loop it holds what played just before the hit and can
		// be told from the attack animation.
		Running = Animation->GetAnimationContext().Animation;
		Tick();
		Distance = FVector::Dist(Fighter->GetActorLocation(), Target->GetActorLocation());
	}
	ASSERT_EQ(Target->Damage.size(), 1u) << "it stopped " << Distance << " cm from the target";
	EXPECT_LT(Distance, 130.f);
	EXPECT_NE(Running, nullptr) << "it ran up";
	EXPECT_NE(Animation->GetAnimationContext().Animation, Running) << "the hit came as the attack started";
	// A play time of 0 shows that the hit came with the start of the animation and not at the end
	// of a pass.
	EXPECT_EQ(Animation->GetAnimationContext().PlayTime, 0.f);
	EXPECT_EQ(Target->GetHealth(), 80.f);
}
