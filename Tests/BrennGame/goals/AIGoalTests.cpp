/*
 * Checks the shared base of the AI goals: when a tick is due, what a goal's timers count, the base
 * debug text, the random and text helpers, and the config values goals load. The fixture's tests
 * build a bare goal, feed it time steps by hand and ask after each Tick whether it is due. The
 * tests of the random helpers queue the raw draws first, so the expected results follow from known
 * numbers. The config tests write their own ini, load it into class default objects that other
 * tests also use, and put the old values back.
 */
#include "AITestWorld.h"

#include "Misc/ConfigCacheIni.h"
#include "UObject/PropertyText.h"
#include "goals/AIGoalCover.h"
#include "goals/AIGoalMelee.h"
#include "goals/AIGoalRanged.h"
#include "TestProjectRoot.h"
#include "goals/AIGoalUtilities.h"

#include <vector>

namespace
{
class GoalFramework : public FAITestWorld
{
protected:
	// A started goal of a concrete test goal class, owned by nobody (enough for the tick rule).
	UTestGoal* NewStartedGoal(float TickRate)
	{
		// The fixture object is new for each test, so the class is made once per test and shared
		// by the goals that test creates.
		if (!GoalClass)
		{
			GoalClass = MakeGoalClass(EAIGoal::Idle, TEXT("Idle"));
		}
		UTestGoal* Goal = NewObject<UTestGoal>(GetTransientPackage(), GoalClass);
		Goal->TickRate = TickRate;
		Goal->Start();
		return Goal;
	}

	// Which of the Ticks (counted from 1) were due.
	static std::vector<int32> DueTicks(UTestGoal* Goal, const std::vector<float>& Steps)
	{
		std::vector<int32> Due;
		for (size_t Index = 0; Index < Steps.size(); ++Index)
		{
			// Nothing is reset here after a due Tick: the goal itself starts a new count on the
			// Tick that follows.
			Goal->Tick(Steps[Index]);
			if (Goal->IsTickDue())
			{
				Due.push_back(int32(Index) + 1);
			}
		}
		return Due;
	}

	UClass* GoalClass = nullptr;
};
using GoalFrameworkDeathTest = GoalFramework;
} // namespace

TEST_F(GoalFramework, AtASteadyStepTheFirstTickPastTheRateIsDueAndALandingOnTheRateCarriesOn)
{
	// A Tick is due only when the sum is strictly above the rate. With steps of 0.125 and a rate
	// of 0.5, Tick 4 reaches exactly 0.5 and is not due, while Tick 5 reaches 0.625 and is. Tick 6
	// starts again at 0.125, without the overshoot, so the next due one is Tick 10.
	const struct
	{
		const char* Name;
		float Step;
		float TickRate;
		int32 Ticks;
		std::vector<int32> Due;
	} Cases[] = {
		{"sums that land on the rate: the next Tick is due", 0.125f, 0.5f, 10, {5, 10}},
		{"every third Tick", 0.25f, 0.6f, 6, {3, 6}},
		{"0.1 s at 1/60 s: six steps land on it", 1.f / 60.f, 0.1f, 14, {7, 14}},
		{"0.2 s at 1/60 s", 1.f / 60.f, 0.2f, 26, {13, 26}},
		{"0.7 s at 1/60 s", 1.f / 60.f, 0.7f, 86, {43, 86}},
		{"0.7 s at 1/144 s", 1.f / 144.f, 0.7f, 202, {101, 202}},
		{"a rate of 0: every Tick", 0.25f, 0.f, 3, {1, 2, 3}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The parentheses build a vector of Ticks equal steps; braces would mean a list of two
		// elements.
		EXPECT_EQ(DueTicks(NewStartedGoal(Case.TickRate), std::vector<float>(size_t(Case.Ticks), Case.Step)), Case.Due);
	}

	// The count restarts with the Tick after a due one.
	UTestGoal* Goal = NewStartedGoal(0.5f);
	std::vector<float> Readings;
	for (int32 Tick = 0; Tick < 6; ++Tick)
	{
		Goal->Tick(0.125f);
		Readings.push_back(Goal->GetTickAccumulator());
	}
	// The fifth reading keeps the full 0.625 of the due Tick. The sixth is the bare step, neither
	// 0.75 nor a remainder of 0.125 plus the step.
	EXPECT_EQ(Readings, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.125f}));
}

TEST_F(GoalFramework, AtAJitteryStepTheSameRuleHolds)
{
	UTestGoal* Goal = NewStartedGoal(0.5f);
	// 0.5 exactly (not due), past it (due), anew: 0.5 exactly, past it, anew past it at once.
	EXPECT_EQ(DueTicks(Goal, {0.25f, 0.125f, 0.125f, 0.375f, 0.5f, 0.0625f, 0.75f, 0.03125f}), (std::vector<int32>{4, 6, 7}));
	// Tick 7 was due at 0.75, so the eighth step stands alone in the count.
	EXPECT_EQ(Goal->GetTickAccumulator(), 0.03125f);

	// The same steps in a frame loop: 1/60 s frames with a slow one now and then.
	Goal = NewStartedGoal(0.1f);
	std::vector<float> Steps;
	for (int32 Frame = 0; Frame < 120; ++Frame)
	{
		// Frames 9, 19, 29 and so on take 0.05 s, half the rate in a single step.
		Steps.push_back(Frame % 10 == 9 ? 0.05f : 1.f / 60.f);
	}
	const std::vector<int32> Due = DueTicks(Goal, Steps);
	ASSERT_FALSE(Due.empty());
	// Recounts the rule independently of the goal. The steps are added in the same order from
	// zero, so the rounding matches the goal's and the strict comparison with 0.1 agrees even at
	// the border.
	float Counted = 0.f;
	size_t Next = 0;
	for (size_t Index = 0; Index < Steps.size(); ++Index)
	{
		Counted += Steps[Index];
		// Due is in ascending order, so one cursor that moves on at each match is enough.
		const bool bDue = Next < Due.size() && Due[Next] == int32(Index) + 1;
		EXPECT_EQ(bDue, Counted > 0.1f) << "Tick " << Index + 1 << " after " << Counted << " s";
		if (bDue)
		{
			++Next;
			Counted = 0.f;
		}
	}
}

TEST_F(GoalFramework, AResetMakesTheNextAskDueAndTheTickAfterCountsAnew)
{
	UTestGoal* Goal = NewStartedGoal(0.7f);
	Goal->Tick(0.3f);
	EXPECT_FALSE(Goal->IsTickDue());
	// The reset acts before any further Tick: the very next ask is due. The following Tick then
	// counts 0.25 alone, not 0.3 + 0.25.
	Goal->ResetTickAccumulator();
	EXPECT_TRUE(Goal->IsTickDue());
	Goal->Tick(0.25f);
	EXPECT_FALSE(Goal->IsTickDue());
	EXPECT_EQ(Goal->GetTickAccumulator(), 0.25f);

	// Start and End clear the active time, never the count; an inactive goal counts nothing.
	Goal->Tick(0.25f);
	// The count stands at 0.25 + 0.25 = 0.5 here. The Tick of 1.0 on the ended goal adds nothing,
	// and after the restart 0.125 brings the count to 0.625, while the active time begins again at
	// 0.125.
	Goal->End();
	EXPECT_FALSE(Goal->IsActive());
	EXPECT_EQ(Goal->GetTimeActive(), 0.f);
	Goal->Tick(1.f);
	EXPECT_EQ(Goal->GetTimeActive(), 0.f);
	EXPECT_EQ(Goal->GetTickAccumulator(), 0.5f);
	Goal->Start();
	Goal->Tick(0.125f);
	EXPECT_EQ(Goal->GetTimeActive(), 0.125f);
	EXPECT_EQ(Goal->GetTickAccumulator(), 0.625f);
}

TEST_F(GoalFramework, TheBaseDebugTextIsTheActiveTimeWithTwoDecimalsAndItAppends)
{
	UTestGoal* Goal = NewStartedGoal(0.f);
	// 12.3456 tells cutting from rounding: a rounded text would read 12.35.
	Goal->Tick(12.3456f);
	FString Text = TEXT("Idle ");
	Goal->GetDebugString(Text);
	EXPECT_EQ(Text, FString(TEXT("Idle (TimeActive: 12.34) ")));
	Goal->GetDebugString(Text);
	EXPECT_EQ(Text, FString(TEXT("Idle (TimeActive: 12.34) (TimeActive: 12.34) ")));
	// The qualified call runs the base version, whatever the test class overrides.
	EXPECT_EQ(Goal->UAIGoal::GetAnimation(), EAnimation::None);
}

TEST_F(GoalFramework, AGoalReachesTheWorldOfItsOwner)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI();
	// World time must have moved on, or the last check could not tell it from a goal that answers
	// 0.
	Tick(30);
	UAIGoal* Idle = AI->GetGoalOfType(EAIGoal::Idle);
	ASSERT_NE(Idle, nullptr);
	EXPECT_EQ(Idle->GetWorld(), GetWorld());
	EXPECT_EQ(Idle->GetWorldTime(), GetWorld()->GetTimeSeconds());
	EXPECT_GT(Idle->GetWorldTime(), 0.f);
}

// GoogleTest runs suites whose name ends in DeathTest before the others, which is why this one
// goes by the fixture's alias.
TEST_F(GoalFrameworkDeathTest, TheBaseKindAndNameAreAFatalErrorNamingTheFunction)
{
	UTestGoal* Goal = NewStartedGoal(0.f);
	EXPECT_EQ(Goal->GetType(), EAIGoal::Idle);
	// The qualified call skips the override that answers Idle just above. The pattern is a regular
	// expression, so the parentheses of the message are escaped.
	EXPECT_DEATH(Goal->UAIGoal::GetType(), "Pure virtual not implemented \\(UAIGoal::GetType\\)");
	EXPECT_DEATH(Goal->UAIGoal::GetName(), "Pure virtual not implemented \\(UAIGoal::GetName\\)");
}

TEST(GoalHelpers, AChanceSucceedsWhenTheDrawIsAboveZeroAndNotAboveTheProbability)
{
	// The draw is compared as rand() / 32767. 16383 gives about 0.49998 and passes a probability
	// of 0.5; 16384 gives about 0.50002 and fails. A draw of 0 fails even at a probability of 1 or
	// 2, and a probability of 0 or less never succeeds.
	const struct
	{
		float Probability;
		int32 Rand;
		bool bResult;
	} Cases[] = {
		{0.f, 1, false},
		{0.f, 0, false},
		{-1.f, 32767, false},
		{1.f, 0, false},
		{1.f, 1, true},
		{1.f, 32767, true},
		{2.f, 0, false},
		{0.5f, 16383, true},
		{0.5f, 16384, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << "p " << Case.Probability << ", rand() " << Case.Rand);
		FCrtRandom::QueueValuesForTest({Case.Rand});
		EXPECT_EQ(RandomChance(Case.Probability), Case.bResult);
		// A second draw would shift the values that later callers get, so the queue must be used
		// up by exactly one call.
		EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0) << "one draw";
	}
}

TEST(GoalHelpers, ARandomPickIsTheTruncatedDrawTimesTheCountAndNeverPastTheLast)
{
	// For 4 elements, 8191 gives 4 * 8191 / 32767 = 0.9999, cut to 0, and 8192 gives 1.00003, cut
	// to 1. The largest draw gives exactly 4, one past the end, and has to come back as 3.
	const struct
	{
		int32 Count;
		int32 Rand;
		int32 Index;
	} Cases[] = {
		{1, 0, 0},
		{1, 32767, 0},
		{4, 0, 0},
		{4, 8191, 0},
		{4, 8192, 1},
		{4, 32766, 3},
		{4, 32767, 3},
		{3, 32767, 2},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << Case.Count << " elements, rand() " << Case.Rand);
		FCrtRandom::QueueValuesForTest({Case.Rand});
		EXPECT_EQ(RandomIndex(Case.Count), Case.Index);
	}
}

TEST(GoalHelpers, ARangeDrawRunsFromItsXToItsY)
{
	// 16384 lies just above the middle: 400 + 500 * 16384 / 32767 = 650.00763. In the last row X
	// is greater than Y, and the largest draw still ends at Y.
	const struct
	{
		FVector2D Range;
		int32 Rand;
		float Value;
	} Cases[] = {
		{FVector2D(400.f, 900.f), 0, 400.f},
		{FVector2D(400.f, 900.f), 32767, 900.f},
		{FVector2D(400.f, 900.f), 16384, 650.00763f},
		{FVector2D(0.5f, 0.5f), 12345, 0.5f},
		{FVector2D(3.f, 1.f), 32767, 1.f},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << Case.Range.X << ".." << Case.Range.Y << ", rand() " << Case.Rand);
		FCrtRandom::QueueValuesForTest({Case.Rand});
		EXPECT_FLOAT_EQ(RandomInRange(Case.Range), Case.Value);
	}
}

TEST(GoalHelpers, AFloatIsCutAfterItsDecimalsWithoutRounding)
{
	// Decimals is an upper limit and pads nothing: 3 with two decimals stays "3.0". With none the
	// point remains, as in "12.", and a negative value is cut towards zero, -2.75 to "-2.7".
	const struct
	{
		float Value;
		int32 Decimals;
		const TCHAR* Text;
	} Cases[] = {
		{12.3456f, 2, TEXT("12.34")},
		{1.999f, 2, TEXT("1.99")},
		{3.f, 2, TEXT("3.0")},
		{12.f, 2, TEXT("12.0")},
		{0.005f, 2, TEXT("0.00")},
		{12.3456f, 0, TEXT("12.")},
		{-2.75f, 1, TEXT("-2.7")},
		{0.5f, 6, TEXT("0.5")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << Case.Value << " with " << Case.Decimals);
		EXPECT_EQ(FloatToTextWithDecimals(Case.Value, Case.Decimals), FString(Case.Text));
	}
}

// The goals' tick rates come from the "Game" config; the test's own ini stands in for the project's.
TEST(GoalConfig, AGoalClassReadsItsTickRateFromItsGameSectionThroughTheAbstractBase)
{
	// This is a plain TEST without the world fixture, so it has to start the object system before
	// it asks for a class.
	StartObjectSystem();
	const UClass* Base = UAIGoal::StaticClass();
	EXPECT_TRUE(Base->HasAllClassFlags(CLASS_Abstract | CLASS_Config));
	EXPECT_EQ(Base->GetConfigName(), FName(TEXT("Game")));
	EXPECT_TRUE(UTestGoal::StaticClass()->HasAnyClassFlags(CLASS_Config)) << "a goal class need not say so";
	EXPECT_EQ(UTestGoal::StaticClass()->GetConfigName(), FName(TEXT("Game")));

	FTestProjectRoot Project;
	Project.Write("Config/DefaultGame.ini",
		"[/Script/BrennGameTests.TestGoal]\n"
		"TickRate=0.25\n");
	UTestGoal* Defaults = GetMutableDefault<UTestGoal>();
	// Writing the ini does not touch a default object that already exists; only the LoadConfig
	// below does.
	EXPECT_EQ(Defaults->TickRate, 0.3f) << "the constructor's";
	Defaults->LoadConfig();
	EXPECT_EQ(Defaults->TickRate, 0.25f);
	EXPECT_TRUE(GConfig->GetErrors().IsEmpty());

	// A subclass made now (as a script subclass loads) takes it for its defaults and its goals.
	UClass* Script = UClass::CreateRuntimeSubclass(UTestGoal::StaticClass(), TEXT("TestGoal_Configured_C"));
	EXPECT_EQ(Cast<UTestGoal>(Script->GetDefaultObject())->TickRate, 0.25f);
	EXPECT_EQ(NewObject<UTestGoal>(GetTransientPackage(), Script)->TickRate, 0.25f);

	// A standalone object is kept even when nothing refers to it, so the flag has to go before the
	// class can be collected.
	Script->ClearFlags(RF_Standalone);
	Script->MarkPendingKill();
	// Later tests in this process build their goals from these defaults.
	Defaults->TickRate = 0.3f;
}

// The fighting goals' tunables come from their own sections (class names without their prefix letter).
TEST(GoalConfig, TheMeleeRangedAndCoverGoalsReadTheirTunablesFromTheirGameSections)
{
	StartObjectSystem();
	// Rows of one class must stay together, because the loop below opens a new ini section
	// whenever the class changes.
	const struct
	{
		UClass* Class;
		const TCHAR* Property;
		const char* Value;  // as the ini holds it
		FVector2D Expected; // a float property expects X
	} Cases[] = {
		{UAIGoalMelee::StaticClass(), TEXT("TickRate"), "0.25", FVector2D(0.25f, 0.f)},
		{UAIGoalRanged::StaticClass(), TEXT("TickRate"), "0.5", FVector2D(0.5f, 0.f)},
		{UAIGoalRanged::StaticClass(), TEXT("Range"), "(X=500.0,Y=700.0)", FVector2D(500.f, 700.f)},
		{UAIGoalRanged::StaticClass(), TEXT("MaxRangeError"), "50.0", FVector2D(50.f, 0.f)},
		{UAIGoalRanged::StaticClass(), TEXT("ShootingTime"), "(X=1.0,Y=1.5)", FVector2D(1.f, 1.5f)},
		{UAIGoalRanged::StaticClass(), TEXT("RestingTime"), "(X=2.0,Y=4.0)", FVector2D(2.f, 4.f)},
		{UAIGoalCover::StaticClass(), TEXT("TickRate"), "0.2", FVector2D(0.2f, 0.f)},
		{UAIGoalCover::StaticClass(), TEXT("CoverEnterDistance"), "45.0", FVector2D(45.f, 0.f)},
		{UAIGoalCover::StaticClass(), TEXT("Range"), "(X=200.0,Y=2500.0)", FVector2D(200.f, 2500.f)},
		{UAIGoalCover::StaticClass(), TEXT("ShootingTime"), "(X=0.25,Y=1.0)", FVector2D(0.25f, 1.f)},
		{UAIGoalCover::StaticClass(), TEXT("RestingTime"), "(X=1.0,Y=3.0)", FVector2D(1.f, 3.f)},
		{UAIGoalCover::StaticClass(), TEXT("TimeInCover"), "(X=6.0,Y=6.0)", FVector2D(6.f, 6.f)},
	};
	std::string Ini;
	const UClass* Section = nullptr;
	TArray<FString> Saved; // the defaults' values, put back afterwards: other tests run on them
	for (const auto& Case : Cases)
	{
		if (Case.Class != Section)
		{
			Section = Case.Class;
			Ini += "[/Script/BrennGame." + std::string(*Section->GetName()) + "]\n";
		}
		Ini += std::string(Case.Property) + "=" + Case.Value + "\n";
		const UProperty* Property = Case.Class->FindPropertyByName(FName(Case.Property));
		// Has to stop the test, since the next lines use the pointer. No default has been changed
		// yet at this point, so leaving early needs no restoring.
		ASSERT_NE(Property, nullptr) << Case.Property;
		EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_Config)) << Case.Property;
		// Must happen before the LoadConfig calls below, which overwrite these values.
		Saved.Add(FPropertyText::Export(Property, Property->ContainerPtrToValuePtr<void>(Case.Class->GetDefaultObject())));
	}

	FTestProjectRoot Project;
	Project.Write("Config/DefaultGame.ini", Ini);
	for (UClass* Class : {UAIGoalMelee::StaticClass(), UAIGoalRanged::StaticClass(), UAIGoalCover::StaticClass()})
	{
		Class->GetDefaultObject()->LoadConfig();
	}
	EXPECT_TRUE(GConfig->GetErrors().IsEmpty());
	// Goes by index because Saved holds one text per row, in the order of Cases.
	for (int32 Index = 0; Index < int32(std::size(Cases)); ++Index)
	{
		const auto& Case = Cases[Index];
		SCOPED_TRACE(::testing::Message() << *Case.Class->GetName() << "." << Case.Property);
		UObject* Defaults = Case.Class->GetDefaultObject();
		const UProperty* Property = Case.Class->FindPropertyByName(FName(Case.Property));
		void* Value = Property->ContainerPtrToValuePtr<void>(Defaults);
		// The table holds only floats and FVector2D, so the size alone tells which one to read.
		if (Property->ElementSize == int32(sizeof(FVector2D)))
		{
			EXPECT_EQ(*static_cast<FVector2D*>(Value), Case.Expected);
		}
		else
		{
			EXPECT_EQ(*static_cast<float*>(Value), Case.Expected.X);
		}
		FString Error;
		// Puts the old value back as soon as it has been checked. The checks in this loop are
		// EXPECTs, so a mismatch does not leave the remaining defaults unrestored.
		EXPECT_TRUE(FPropertyText::ImportWhole(Property, Saved[Index], Value, Error)) << *Error;
	}
}
