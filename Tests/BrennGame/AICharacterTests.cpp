/*
 * Takes an AI character from its construction to its removal from play and checks the goals it
 * builds, how it switches between them, and what noises, lost health, finished moves and covers do
 * to it. The tests make their goal classes first and spawn the character afterwards, because it
 * builds its goals from the classes that exist by then. Results are read from the current goal
 * kind, from counters on the test goals and from a shared goal log, which a test empties just
 * before the step it measures. Properties are written by name through Member, for starting values
 * in the callback that runs before play. A second fixture loads a map with a director, for the
 * effects that reach beyond the character.
 */
#include "AITestWorld.h"

#include "AICharacterController.h"
#include "AITypes.h"
#include "BNGameMode.h"
#include "CoverLocation.h"
#include "Curves/CurveFloat.h"
#include "Navigation/PathFollowingComponent.h"
#include "VoxelMeshComponent.h"
#include "Weapons/WeaponComponent.h"

#include <cmath>

namespace
{
// Fixture for the tests that need no director. GoogleTest makes a new instance for each test, so
// the flee counter starts at 0 every time.
class AICharacter : public FAITestWorld
{
protected:
	// An AI character class whose script counts the OnCharacterFlee events it receives.
	UClass* MakeFleeCountingClass()
	{
		// The override below keeps the fixture's address, so characters of this class may receive
		// the event only while the test object is alive.
		UClass* Script = MakeClass(ATestAICharacter::StaticClass(), TEXT("FleeCountingAI"));
		Script->AddFunctionOverride(TEXT("OnCharacterFlee"), [this](UObject*, void*) { ++FleeEvents; });
		return Script;
	}

	// Shared by all characters of the class above. A test that runs several cases sets it back to
	// 0 for each of them.
	int32 FleeEvents = 0;
};

// Tests/BrennGame/Maps/Directed.json: its game mode (a data class of the game's) has a test director.
class DirectedAICharacter : public FAITestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/Maps/Directed.json"); }

	ATestDirector* Director() const
	{
		// Both casts give null on a mismatch, so a map with the wrong game mode or director yields
		// null here. The tests assert on the result before they use it.
		ABNGameMode* GameMode = Cast<ABNGameMode>(GetWorld()->GetAuthGameMode());
		return GameMode ? Cast<ATestDirector>(GameMode->GetAIDirector()) : nullptr;
	}
};

// Counts the lines that equal the whole entry. A line that merely contains it does not count, so
// an entry with a character's name in it must be given complete.
int32 CountOf(const TArray<FString>& Log, const TCHAR* Entry)
{
	int32 Count = 0;
	for (const FString& Line : Log)
	{
		Count += Line == Entry ? 1 : 0;
	}
	return Count;
}
} // namespace

// Looks at the character at two moments: the callback sees it before play begins, the checks after
// AddAI see it in play.
TEST_F(AICharacter, ItIsAnEnemyWithAWeaponOnItsModelAndTheGamesControllerAndNoGoalBeforePlay)
{
	ATestAICharacter* AI = AddAI(FVector(0.f, 0.f, 100.f),
		[](ATestAICharacter& Character)
		{
			// Num is the value that stands for no goal, here and in the later tests.
			EXPECT_EQ(Character.GetGoalKind(), EAIGoal::Num);
			EXPECT_TRUE(Character.GetGoals().IsEmpty());
			EXPECT_EQ(Character.GetTarget(), nullptr);
		});
	EXPECT_EQ(AI->GetConflictSide(), EConflictSide::Enemy);
	EXPECT_TRUE(AI->IsAICharacter());
	EXPECT_FALSE(AI->IsPlayerCharacter());
	UWeaponComponent* Weapon = AI->GetWeaponComponent();
	ASSERT_NE(Weapon, nullptr);
	EXPECT_EQ(Weapon->GetName(), FString(TEXT("WeaponComponent")));
	EXPECT_EQ(Weapon->GetAttachParent(), AI->GetModel());
	EXPECT_EQ(Weapon->ConflictSide, EConflictSide::Enemy) << "its bullets are the enemy's";
	EXPECT_EQ(AI->AIControllerClass.Get(), AAICharacterController::StaticClass());
	EXPECT_NE(Cast<AAICharacterController>(AI->GetController()), nullptr);

	EXPECT_EQ(AI->GetMeleeDamage(), 20.f);
	EXPECT_EQ(AI->GetMeleeDistance(), 130.f);
	EXPECT_EQ(AI->GetOrbitMovementSpeed(), 500.f);
	EXPECT_EQ(AI->GetChanceToHide(), 0.4f);
	EXPECT_EQ(AI->GetChanceToSmartFlee(), 0.35f);
	// Melee or ranged alone is enough to make CanFight true, so this also shows that both are off
	// by default.
	EXPECT_FALSE(AI->CanFight());
}

// The table keeps one goal for each kind. Two Idle classes are made with a Flee class between
// them, so the second Idle has to displace the first while Flee stays untouched.
TEST_F(AICharacter, ItBuildsAGoalOfEveryConcreteGoalClassAndALaterClassOfAKindReplacesAnEarlierOne)
{
	UClass* FirstIdle = MakeGoalClass(EAIGoal::Idle, TEXT("Idle_A"));
	UClass* Flee = MakeGoalClass(EAIGoal::Flee, TEXT("Flee"));
	UClass* SecondIdle = MakeGoalClass(EAIGoal::Idle, TEXT("Idle_B"));
	ATestAICharacter* AI = AddAI();

	ASSERT_NE(AI->GetGoalOfType(EAIGoal::Idle), nullptr);
	ASSERT_NE(AI->GetGoalOfType(EAIGoal::Flee), nullptr);
	EXPECT_EQ(AI->GetGoalOfType(EAIGoal::Idle)->GetClass(), SecondIdle) << "the class met later stays";
	EXPECT_EQ(AI->GetGoalOfType(EAIGoal::Flee)->GetClass(), Flee);
	EXPECT_EQ(AI->GetGoalOfType(EAIGoal::Num), nullptr) << "nothing is stored as no goal";
	// Walks the whole table and not just the two kinds made above, so any goal built from another
	// class has to keep the same rules: it is stored under its own kind and belongs to this
	// character.
	for (const auto& Pair : AI->GetGoals())
	{
		SCOPED_TRACE(*Pair.Value->GetClass()->GetName());
		EXPECT_EQ(Pair.Value->GetType(), Pair.Key);
		EXPECT_EQ(Pair.Value->GetOuter(), AI);
		EXPECT_EQ(Pair.Value->GetOwner(), AI);
		EXPECT_FALSE(Pair.Value->GetClass()->HasAnyClassFlags(CLASS_Abstract)) << "abstract goal classes are never built";
	}
	EXPECT_EQ(TestGoal(AI, EAIGoal::Idle)->Inits, 1);

	// The replaced goal was made and initialised too; only the table forgot it.
	int32 Replaced = 0;
	// The table no longer leads to the replaced goal, so the search goes over all live objects of
	// the type. Comparing the outer leaves out goals that belong to other characters.
	for (TObjectIterator<UTestGoal> It; It; ++It)
	{
		if (It->GetClass() == FirstIdle && It->GetOuter() == AI)
		{
			++Replaced;
			EXPECT_EQ(It->Inits, 1);
		}
	}
	EXPECT_EQ(Replaced, 1);

	const ATestAICharacter* Other = AddAI(FVector(500.f, 0.f, 0.f));
	EXPECT_NE(Other->GetGoalOfType(EAIGoal::Idle), AI->GetGoalOfType(EAIGoal::Idle)) << "every character has goals of its own";
}

TEST_F(AICharacter, PlayStartsTheGoalOfTheStartingBehaviorWhenTheTableHasOne)
{
	MakeGoalClassesForEveryKind();
	const struct
	{
		const char* Name;
		// False leaves the property alone, so that case tests the default of the class and not a
		// value written by the test.
		bool bSet;
		EAIGoal StartingBehavior;
		EAIGoal Goal;
		TArray<FString> Log;
	} Cases[] = {
		{"the default starts Idle", false, EAIGoal::Idle, EAIGoal::Idle, {"Start Idle"}},
		{"another kind", true, EAIGoal::Cover, EAIGoal::Cover, {"Start Cover"}},
		{"a kind without a goal starts nothing", true, EAIGoal::Num, EAIGoal::Num, {}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The log is shared by all characters. Without this, the end logged when the previous
		// case's character was destroyed would still stand in front of the new entry.
		GoalTestLog().Empty();
		ATestAICharacter* AI = AddAI(FVector::ZeroVector,
			[&Case](ATestAICharacter& Character)
			{
				if (Case.bSet)
				{
					// Has to be written before play begins, because that is when the starting goal
					// is chosen. After AddAI has returned, it would be too late.
					Member<EAIGoal>(&Character, TEXT("StartingBehavior")) = Case.StartingBehavior;
				}
			});
		EXPECT_EQ(AI->GetGoalKind(), Case.Goal);
		EXPECT_EQ(GoalTestLog(), Case.Log) << "no goal is ended";
		EXPECT_EQ(AI->GetGoal(), AI->GetGoalOfType(Case.Goal));
		// In the Num case there is no goal, the cast gives null and the block is skipped.
		if (UTestGoal* Started = Cast<UTestGoal>(AI->GetGoal()))
		{
			EXPECT_EQ(Started->OwnersGoalAtStart, Case.Goal) << "the kind is recorded before the goal starts";
			EXPECT_TRUE(Started->IsActive());
		}
		Tick(2);
		int32 Ticks = 0;
		for (const auto& Pair : AI->GetGoals())
		{
			// The cast result is used at once, so the loop relies on each goal in the table being
			// a UTestGoal.
			Ticks += Cast<UTestGoal>(Pair.Value)->Ticks;
		}
		// Two frames with one running goal add up to 2. A second goal ticking alongside would make
		// it 4.
		EXPECT_EQ(Ticks, Case.Goal == EAIGoal::Num ? 0 : 2);
		AI->Destroy();
	}
}

TEST_F(AICharacter, EveryFrameTicksTheCurrentGoalOnlyAndItsWorkFallsDueAtTheGamesStep)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	UTestGoal* Idle = TestGoal(AI, EAIGoal::Idle);
	Idle->TickRate = 0.1f;
	Tick(70);
	EXPECT_EQ(Idle->Ticks, 70);
	EXPECT_EQ(Idle->LastDelta, FixedStep);
	// The time gathered has to exceed the rate, not just reach it. After six frames it equals 0.1
	// s and nothing is due; the seventh makes the work due and the sum starts again from zero, so
	// 70 frames give 70 / 7 = 10. A comparison that accepted equality would fire on every sixth
	// frame and give 11.
	EXPECT_EQ(Idle->DueTicks, 10) << "due on every 7th frame: six frames of 1/60 s sum to exactly 0.1 s";
	EXPECT_EQ(TestGoal(AI, EAIGoal::Flee)->Ticks, 0);
}

TEST_F(AICharacter, ATransitionEndsTheCurrentGoalRecordsTheKindAndStartsTheNewGoal)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	UTestGoal* Idle = TestGoal(AI, EAIGoal::Idle);
	UTestGoal* Flee = TestGoal(AI, EAIGoal::Flee);
	// Removes the start of Idle that the spawn has just logged, so the comparisons below see the
	// transitions alone.
	GoalTestLog().Empty();

	AI->TransitionGoal(EAIGoal::Flee);
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Idle"), TEXT("Start Flee")}));
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Flee);
	// The goal noted its owner's kind while it was starting. It could not have seen Flee if the
	// kind were recorded after the start.
	EXPECT_EQ(Flee->OwnersGoalAtStart, EAIGoal::Flee);
	EXPECT_FALSE(Idle->IsActive());
	EXPECT_TRUE(Flee->IsActive());

	GoalTestLog().Empty();
	AI->TransitionGoal(EAIGoal::Flee);
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Flee"), TEXT("Start Flee")})) << "the same kind again restarts its goal";

	// A goal asks through TransitionTo, scripts through the registered function.
	Flee->TransitionTo(EAIGoal::Hide);
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Hide);
	EAIGoal Melee = EAIGoal::Melee;
	// ProcessEvent takes the address of the parameter block. The function has a single enum
	// parameter, so the address of the enum itself will do.
	AI->ProcessEvent(AI->FindFunctionChecked(TEXT("TransitionGoal")), &Melee);
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Melee);

	// A kind without a goal still becomes the kind; then no goal runs until the next transition.
	GoalTestLog().Empty();
	AI->TransitionGoal(EAIGoal::Num);
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Melee")}));
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Num);
	EXPECT_EQ(AI->GetGoal(), nullptr);
	// The count is taken after Melee has ended, so any increase in the next three frames would
	// mean that an ended goal still runs.
	const int32 MeleeTicks = TestGoal(AI, EAIGoal::Melee)->Ticks;
	Tick(3);
	EXPECT_EQ(TestGoal(AI, EAIGoal::Melee)->Ticks, MeleeTicks);
	AI->TransitionGoal(EAIGoal::Idle);
	// The log was not emptied since the move to Num, so End Melee is left over from there. Coming
	// from no goal adds a start but no end.
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Melee"), TEXT("Start Idle")}));

	// Leaving play ends the current goal and keeps its kind.
	GoalTestLog().Empty();
	AI->Destroy();
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Idle")}));
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Idle);
}

// Each case sends three noises: one from First, one from Second while the resulting goal still
// runs, and one from Second after a forced return to Idle. The last one shows that the memory of
// the first noise blocks a second flight, and not the Flee goal being in progress.
TEST_F(AICharacter, TheFirstNoiseHeardMakesItFleeFromTheNoiseMakerOnceInItsLife)
{
	MakeGoalClassesForEveryKind();
	UClass* Script = MakeFleeCountingClass();
	const struct
	{
		const char* Name;
		bool bFleeOnNoise;
		EAIGoal StartingBehavior;
		EAIGoal GoalAfterNoise;
		int32 FleeEvents;
	} Cases[] = {
		{"fleeing on noise", true, EAIGoal::Idle, EAIGoal::Flee, 1},
		{"a fighter flees too", true, EAIGoal::Ranged, EAIGoal::Flee, 1},
		{"without a starting goal", true, EAIGoal::Num, EAIGoal::Flee, 1},
		{"not fleeing on noise", false, EAIGoal::Idle, EAIGoal::Idle, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		FleeEvents = 0;
		ATestAICharacter* AI = AddAI(
			FVector::ZeroVector,
			[&Case](ATestAICharacter& Character)
			{
				// Both properties are set before play, so the character already has its starting
				// goal when the first noise comes.
				Member<bool>(&Character, TEXT("FleeOnNoise")) = Case.bFleeOnNoise;
				Member<EAIGoal>(&Character, TEXT("StartingBehavior")) = Case.StartingBehavior;
			},
			Script);
		// Both fighters stand 500 away, on opposite sides, so a change of target from one to the
		// other would show. That is within hearing, while the director test below finds 2500 to be
		// out of it.
		ATestFighter* First = AddFighter(EConflictSide::Player, FVector(500.f, 0.f, 0.f));
		ATestFighter* Second = AddFighter(EConflictSide::Player, FVector(-500.f, 0.f, 0.f));

		First->MakeNoise(First->GetActorLocation());
		EXPECT_EQ(AI->GetGoalKind(), Case.GoalAfterNoise);
		EXPECT_EQ(AI->GetTarget(), Case.bFleeOnNoise ? First : nullptr);
		EXPECT_EQ(FleeEvents, Case.FleeEvents);

		// Neither a second noise nor one after the flight has ended makes it flee again.
		Second->MakeNoise(Second->GetActorLocation());
		AI->TransitionGoal(EAIGoal::Idle);
		Second->MakeNoise(Second->GetActorLocation());
		EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Idle);
		EXPECT_EQ(AI->GetTarget(), Case.bFleeOnNoise ? First : nullptr) << "the first noise maker stays the target";
		EXPECT_EQ(FleeEvents, Case.FleeEvents);
		// Takes all three out of the world, so a leftover character cannot hear the next case's
		// noises and count into FleeEvents. The list type is spelled out because the pointers have
		// different static types and none could be deduced.
		for (AActor* Actor : std::initializer_list<AActor*>{AI, First, Second})
		{
			Actor->Destroy();
		}
	}
}

TEST_F(DirectedAICharacter, APlayerNoiseItHearsEnablesTheDirectorsSpawningWhetherItFleesOrNot)
{
	MakeGoalClassesForEveryKind();
	ATestDirector* TheDirector = Director();
	ASSERT_NE(TheDirector, nullptr);
	// Fleeing is switched off, so what reaches the director cannot be a side effect of the flight.
	AddAI(FVector::ZeroVector, [](ATestAICharacter& Character) { Member<bool>(&Character, TEXT("FleeOnNoise")) = false; });
	ATestFighter* Maker = AddFighter(EConflictSide::Player, FVector(500.f, 0.f, 0.f));

	// The maker is on the player's side but does not act as the player yet. The side alone must
	// not enable spawning.
	Maker->MakeNoise(Maker->GetActorLocation());
	EXPECT_EQ(CountOf(DirectorTestLog(), TEXT("EnableSpawning")), 0) << "a noise of another character";
	EXPECT_FALSE(TheDirector->IsSpawningEnabled());

	Maker->bActsAsPlayer = true;
	Maker->MakeNoise(Maker->GetActorLocation());
	EXPECT_TRUE(TheDirector->IsSpawningEnabled());
	// Spawning is already on at this point and the call is still made again, so EnableSpawning has
	// to tolerate repeated calls.
	Maker->MakeNoise(Maker->GetActorLocation());
	EXPECT_EQ(CountOf(DirectorTestLog(), TEXT("EnableSpawning")), 2) << "once for every player noise heard";

	ATestFighter* FarAway = AddFighter(EConflictSide::Player, FVector(2500.f, 0.f, 0.f));
	FarAway->bActsAsPlayer = true;
	FarAway->MakeNoise(FarAway->GetActorLocation());
	EXPECT_EQ(CountOf(DirectorTestLog(), TEXT("EnableSpawning")), 2) << "out of hearing";
}

TEST_F(AICharacter, WithoutADirectorAPlayerNoiseOnlyMakesItFlee)
{
	MakeGoalClassesForEveryKind();
	for (const TCHAR* Map : {TEXT(""), TEXT("Tests/BrennGame/Maps/Undirected.json")})
	{
		SCOPED_TRACE(Map);
		// Loading a map replaces the world, so the character and the fighter are spawned after it
		// in each pass.
		ASSERT_TRUE(LoadMap(Map));
		ATestAICharacter* AI = AddAI();
		ATestFighter* Player = AddFighter(EConflictSide::Player, FVector(500.f, 0.f, 0.f));
		Player->bActsAsPlayer = true;
		Player->MakeNoise(Player->GetActorLocation());
		EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Flee);
		// Checks the premise of the test: with a director in the world, the pass would prove
		// nothing.
		EXPECT_TRUE(GetActorsOf<AAIDirector>().IsEmpty());
		AI->Destroy();
	}
}

TEST_F(DirectedAICharacter, LeavingPlayTakesItOutOfTheDirectorsSets)
{
	MakeGoalClassesForEveryKind();
	ATestDirector* TheDirector = Director();
	ASSERT_NE(TheDirector, nullptr);
	ATestAICharacter* Fighter = AddAI();
	ATestAICharacter* Follower = AddAI(FVector(300.f, 0.f, 0.f));
	ATestAICharacter* Stranger = AddAI(FVector(600.f, 0.f, 0.f));
	// Put into the sets by hand, so the test does not depend on how the director sorts characters.
	// Stranger stays in neither set.
	TheDirector->GetFighters().Add(Fighter);
	TheDirector->GetFollowers().Add(Follower);

	Fighter->Destroy();
	EXPECT_TRUE(TheDirector->GetFighters().IsEmpty());
	EXPECT_EQ(TheDirector->GetFollowers().Num(), 1);
	// The destroyed actor can still be asked for its name, since Destroy takes it out of play
	// while the object remains for the garbage collector. The joined string is a temporary that
	// lives until CountOf has returned.
	EXPECT_EQ(CountOf(DirectorTestLog(), *(TEXT("RemoveCharacter ") + Fighter->GetName())), 1);

	// Removing again, or a character never registered, changes nothing.
	TheDirector->RemoveCharacter(Fighter);
	TheDirector->RemoveCharacter(Stranger);
	EXPECT_TRUE(TheDirector->GetFighters().IsEmpty());
	EXPECT_TRUE(TheDirector->GetFollowers().Contains(Follower));

	Follower->Destroy();
	EXPECT_TRUE(TheDirector->GetFollowers().IsEmpty());
}

// Health and death are separate here: during the kill cam the health may fall to 0 while the
// character still counts as alive and keeps its goal.
TEST_F(AICharacter, ItsDeathWaitsWhileTheKillCamShowsItAndComesWhenTheKillCamEnds)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	AI->SetIsInKillCam(true);
	GoalTestLog().Empty();
	// Takes more than the whole health, and the value stops at 0 instead of turning negative.
	AI->ModifyHealth(-150.f);
	EXPECT_EQ(AI->GetHealth(), 0.f);
	EXPECT_TRUE(AI->IsAlive());
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Idle);
	Tick(2);
	EXPECT_EQ(TestGoal(AI, EAIGoal::Idle)->Ticks, 2) << "the current goal keeps running";
	EXPECT_TRUE(GoalTestLog().IsEmpty());

	bool bKillCam = false;
	// This release goes through the registered function, with the bool as its whole parameter
	// block, so calls by script are covered too. The releases further down are direct calls.
	AI->ProcessEvent(AI->FindFunctionChecked(TEXT("SetIsInKillCam")), &bKillCam);
	EXPECT_FALSE(AI->IsInKillCam);
	EXPECT_TRUE(AI->IsDead());
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Die);
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Idle"), TEXT("Start Die")}));

	// Leaving the kill cam again at zero health raises the death again: the die goal starts over.
	GoalTestLog().Empty();
	AI->SetIsInKillCam(false);
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Die"), TEXT("Start Die")}));

	// With health left, leaving the kill cam only clears the flag; outside it death comes at once.
	ATestAICharacter* Hurt = AddAI(FVector(300.f, 0.f, 0.f));
	Hurt->SetIsInKillCam(true);
	Hurt->ModifyHealth(-30.f);
	Hurt->SetIsInKillCam(false);
	EXPECT_TRUE(Hurt->IsAlive());
	EXPECT_EQ(Hurt->GetGoalKind(), EAIGoal::Idle);
	// Together with the 30 taken before, this uses up the whole health. The flag is off by now, so
	// nothing delays the death.
	Hurt->ModifyHealth(-70.f);
	EXPECT_TRUE(Hurt->IsDead());
	EXPECT_EQ(Hurt->GetGoalKind(), EAIGoal::Die);
}

TEST_F(AICharacter, AScriptThatReplacesDieHearsTheDeathThatTheKillCamHeldBack)
{
	MakeGoalClassesForEveryKind();
	int32 ScriptDeaths = 0;
	UClass* Script = MakeClass(ATestAICharacter::StaticClass(), TEXT("ScriptedDeathAI"));
	// The override takes the place of the native Die, so the step that would start the Die goal
	// does not run for this class.
	Script->AddFunctionOverride(TEXT("Die"), [&ScriptDeaths](UObject*, void*) { ++ScriptDeaths; });
	ATestAICharacter* AI = AddAI(FVector::ZeroVector, {}, Script);
	AI->SetIsInKillCam(true);
	AI->ModifyHealth(-100.f);
	AI->SetIsInKillCam(false);
	// One call comes when the health reaches 0 and the other from the release. The kill cam
	// therefore holds back what the native Die does, not the call itself, and a script that
	// replaces Die hears both.
	EXPECT_EQ(ScriptDeaths, 2) << "the release goes through the event";
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Idle);
}

TEST_F(AICharacter, ItsModelTendsToTheScaleThatTheCurveGivesForTheDamageTaken)
{
	MakeGoalClassesForEveryKind();
	UCurveFloat* Shrink = NewObject<UCurveFloat>(GetTransientPackage());
	// The curve's input is the share of health lost: at 0 the model has full size, at 1 half of
	// it. Between the two keys the curve is linear, so half the health gone gives 0.75.
	Shrink->FloatCurve.AddKey(0.f, 1.f);
	Shrink->FloatCurve.AddKey(1.f, 0.5f);
	const struct
	{
		const char* Name;
		UCurveFloat* Curve;
		float MaxHealth;
		float Health;
		FVector Start;
		FVector AfterOneStep; // of 0.1 s at the default speed 6: 60 % of the way
		float Target;
	} Cases[] = {
		{"without a curve, 1 whatever the health", nullptr, 100.f, 40.f, FVector(3.f, 0.5f, 2.f), FVector(1.8f, 0.8f, 1.4f), 1.f},
		{"half the health gone", Shrink, 100.f, 50.f, FVector(1.f), FVector(0.85f), 0.75f},
		{"no health left", Shrink, 100.f, 0.f, FVector(1.f), FVector(0.7f), 0.5f},
		{"a maximum of 0 shows no damage", Shrink, 0.f, 0.f, FVector(2.f), FVector(1.4f), 1.f},
		{"a maximum of 0 with health left", Shrink, 0.f, 40.f, FVector(2.f), FVector(1.4f), 1.f},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddAI();
		// Written straight into the properties, so a health of 0 does not set off a death as
		// ModifyHealth would.
		Member<UCurveFloat*>(AI, TEXT("HealthScale")) = Case.Curve;
		Member<float>(AI, TEXT("MaxHealth")) = Case.MaxHealth;
		Member<float>(AI, TEXT("CurrentHealth")) = Case.Health;
		AI->GetModel()->SetRelativeScale3D(Case.Start);

		// With 0.1 s at speed 6, each axis covers 0.6 of its remaining way. From 1 towards 0.75
		// that is 0.25 * 0.6 = 0.15, which gives 0.85. Without a curve the axes start at 3, 0.5
		// and 2 and reach 1.8, 0.8 and 1.4, each on its own way to 1.
		AI->UpdateMeshScale(0.1f);
		const FVector Scale = AI->GetModel()->RelativeScale3D;
		// With a maximum of 0, a plain health ratio would be 0 / 0 or 40 / 0. No such value may
		// reach the scale; the target is then 1, as for no damage.
		EXPECT_TRUE(std::isfinite(Scale.X) && std::isfinite(Scale.Y) && std::isfinite(Scale.Z));
		EXPECT_TRUE(Scale.Equals(Case.AfterOneStep, 1e-5f)) << Scale.X << " " << Scale.Y << " " << Scale.Z;
		// Each step covers a tenth of what is left, so after 120 steps about 0.9^120, or three
		// millionths, of the distance remains. That is far below the tolerance of 1e-3.
		for (int32 Step = 0; Step < 120; ++Step)
		{
			AI->UpdateMeshScale(1.f / 60.f);
		}
		EXPECT_TRUE(AI->GetModel()->RelativeScale3D.Equals(FVector(Case.Target), 1e-3f)) << AI->GetModel()->RelativeScale3D.X;
		AI->Destroy();
	}

	// The frames do it, also after death; the die goal's shrinking is the pivot's, not the model's.
	ATestAICharacter* AI = AddAI();
	Member<UCurveFloat*>(AI, TEXT("HealthScale")) = Shrink;
	AI->ModifyHealth(-100.f);
	ASSERT_TRUE(AI->IsDead());
	Tick(120);
	EXPECT_TRUE(AI->GetModel()->RelativeScale3D.Equals(FVector(0.5f), 1e-3f)) << AI->GetModel()->RelativeScale3D.X;
}

TEST_F(AICharacter, ACharacterThatItsGoalRemovesIsNotTouchedAfterwards)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	UTestGoal* Idle = TestGoal(AI, EAIGoal::Idle);
	// The goal destroys its owner in the middle of the owner's own tick, so the character's code
	// carries on after the goal returns and has to notice that it was removed.
	Idle->DuringTick = [](UTestGoal& Goal) { Goal.GetOwner()->Destroy(); };
	// An unhurt character without a curve tends to 1, so from 2 even a single scaling step would
	// show.
	AI->GetModel()->SetRelativeScale3D(FVector(2.f));

	Tick(1);
	EXPECT_TRUE(AI->IsActorBeingDestroyed());
	EXPECT_EQ(AI->GetModel()->RelativeScale3D, FVector(2.f)) << "no scaling after the goal's tick";
	EXPECT_EQ(Idle->Ends, 1) << "its end of play ended the goal";
	Tick(2);
	// Two more frames have passed and the count is still 1, so neither the destroyed character nor
	// its goal is ticked again.
	EXPECT_EQ(Idle->Ticks, 1);
}

TEST_F(AICharacter, TheControllerHandsTheEndOfAMoveToTheCurrentGoalOnly)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	AAICharacterController* Controller = Cast<AAICharacterController>(AI->GetController());
	ASSERT_NE(Controller, nullptr);
	Controller->OnMoveCompleted(FAIRequestID(7), FPathFollowingResult(EPathFollowingResult::Blocked, FPathFollowingResultFlags::None));
	// The goal stores the request's ID together with the result code, so the comparison shows that
	// both are handed on unchanged.
	const TArray<TPair<uint32, uint8>> Expected = {TPair<uint32, uint8>(7u, uint8(EPathFollowingResult::Blocked))};
	EXPECT_EQ(TestGoal(AI, EAIGoal::Idle)->MovesCompleted, Expected);
	EXPECT_TRUE(TestGoal(AI, EAIGoal::Flee)->MovesCompleted.IsEmpty());

	// No current goal, no pawn, or a pawn that is not an AI character: nothing happens.
	AI->TransitionGoal(EAIGoal::Num);
	Controller->OnMoveCompleted(FAIRequestID(8), FPathFollowingResult(EPathFollowingResult::Success, FPathFollowingResultFlags::None));
	// Still just the one entry from before: Idle has been ended, and a goal that is not current
	// gets no results even though it was the last to run.
	EXPECT_EQ(TestGoal(AI, EAIGoal::Idle)->MovesCompleted, Expected);
	AAICharacterController* Other = Spawn<AAICharacterController>();
	Other->OnMoveCompleted(FAIRequestID(9), FPathFollowingResult(EPathFollowingResult::Success, FPathFollowingResultFlags::None));
	Other->Possess(Spawn<ATestFighter>(FVector(500.f, 0.f, 100.f)));
	Other->OnMoveCompleted(FAIRequestID(9), FPathFollowingResult(EPathFollowingResult::Success, FPathFollowingResultFlags::None));
	EXPECT_EQ(TestGoal(AI, EAIGoal::Idle)->MovesCompleted, Expected);
}

TEST_F(AICharacter, ItsMovementAnimationFollowsItsSpeedAndTheAngleToItsModel)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	const struct
	{
		const char* Name;
		FVector Velocity; // cm/s
		float ModelYaw;   // degrees
		bool bShooting;
		EAnimation Animation;
	} Cases[] = {
		{"slower than 1 cm/s", FVector(0.99f, 0.f, 0.f), 0.f, false, EAnimation::Idle},
		{"standing, shooting", FVector::ZeroVector, 0.f, true, EAnimation::Idle},
		{"exactly 1 cm/s along the model", FVector(1.f, 0.f, 0.f), 0.f, false, EAnimation::Orbiting},
		{"backwards, shooting", FVector(-300.f, 0.f, 0.f), 0.f, true, EAnimation::Orbiting_Shooting},
		{"across the model", FVector(0.f, 300.f, 0.f), 0.f, false, EAnimation::Running},
		{"across, shooting", FVector(0.f, -300.f, 0.f), 0.f, true, EAnimation::Shooting_Run},
		{"exactly 45 degrees off", FVector(1.f, 1.f, 0.f), 0.f, false, EAnimation::Running},
		{"a little less than 45 degrees off", FVector(300.f, 0.f, 0.f), 44.9f, true, EAnimation::Orbiting_Shooting},
	};
	// Speed decides first: below 1 cm/s the answer is Idle, shooting or not. Otherwise the
	// absolute cosine between velocity and model direction is compared with 0.7071: above it the
	// character orbits, at or below it the character runs. Backwards gives -1, which counts as 1
	// and so as orbiting; across gives 0; 44.9 degrees gives about 0.7083, just above the limit.
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The velocity is written to the component directly and no frame runs before it is read,
		// so movement cannot overwrite it.
		AI->GetRootComponent()->ComponentVelocity = Case.Velocity;
		AI->GetModel()->SetRelativeRotation(FRotator(0.f, Case.ModelYaw, 0.f));
		// Picks out the 45 degree case by its velocity. It tests the boundary only if the rounded
		// product is exactly the limit, so that is asserted before the result is looked at.
		if (Case.Velocity == FVector(1.f, 1.f, 0.f))
		{
			ASSERT_EQ(FMath::Abs(AI->GetModel()->GetForwardVector() | Case.Velocity.GetSafeNormal()), 0.70710677f)
				<< "the threshold itself";
		}
		EXPECT_EQ(AI->GetMovementAnimation(Case.bShooting), Case.Animation);
	}
}

TEST_F(AICharacter, ACoverMakesItHideAndNoCoverDoesNothing)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	GoalTestLog().Empty();
	AI->HideAtCover(nullptr);
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Idle);
	// The kind alone would not be enough, since restarting Idle keeps it. The empty log shows that
	// there was no transition at all.
	EXPECT_TRUE(GoalTestLog().IsEmpty());

	AI->HideAtCover(Spawn<ACoverLocation>(FVector(300.f, 0.f, 0.f)));
	EXPECT_EQ(AI->GetGoalKind(), EAIGoal::Hide);
	EXPECT_EQ(GoalTestLog(), (TArray<FString>{TEXT("End Idle"), TEXT("Start Hide")}));
}

TEST_F(AICharacter, MeleeOrRangedMakesAFighterAndTheTargetIsWhatWasSetLast)
{
	MakeGoalClassesForEveryKind();
	const struct
	{
		bool bMelee;
		bool bRanged;
		bool bCovers;
		bool bFighter;
	} Cases[] = {
		{false, false, false, false},
		{false, false, true, false},
		{true, false, false, true},
		{false, true, false, true},
		{false, true, true, true},
	};
	for (const auto& Case : Cases)
	{
		// The cases have no names, so the trace shows the three flags instead.
		SCOPED_TRACE(::testing::Message() << Case.bMelee << Case.bRanged << Case.bCovers);
		ATestAICharacter* AI = AddAI(FVector::ZeroVector,
			[&Case](ATestAICharacter& Character)
			{
				Member<bool>(&Character, TEXT("CanFightMeele")) = Case.bMelee;
				Member<bool>(&Character, TEXT("CanFightRanged")) = Case.bRanged;
				Member<bool>(&Character, TEXT("CanFightFromCovers")) = Case.bCovers;
			});
		EXPECT_EQ(AI->GetCanFightMeele(), Case.bMelee);
		EXPECT_EQ(AI->GetCanFightRanged(), Case.bRanged);
		EXPECT_EQ(AI->GetCanFightFromCovers(), Case.bCovers);
		// The ability to use covers changes nothing by itself: alone it makes no fighter, and
		// added to ranged it takes nothing away.
		EXPECT_EQ(AI->CanFight(), Case.bFighter);
		AI->Destroy();
	}

	ATestAICharacter* AI = AddAI();
	ATestFighter* Player = AddFighter(EConflictSide::Player, FVector(500.f, 0.f, 0.f));
	AI->SetTarget(Player, false);
	EXPECT_EQ(AI->GetTarget(), Player);
	// Null is accepted and clears the earlier target. The second argument differs between the two
	// calls and the stored target follows the first argument both times.
	AI->SetTarget(nullptr, true);
	EXPECT_EQ(AI->GetTarget(), nullptr);
}
