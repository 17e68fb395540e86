// What the goals Idle, Hide, Flee, BulletFinisher and Die share: their registration, their "Game"
// config, their debug texts, and stopping the character.

#include "GoalsTestWorld.h"

#include "Math/CrtRandom.h"
#include "Misc/ConfigCacheIni.h"
#include "Navigation/PathFollowingComponent.h"
#include "TestProjectRoot.h"
#include "UObject/Class.h"
#include "UObject/Function.h"
#include "UObject/Package.h"
#include "goals/AIGoalBulletFinisher.h"
#include "goals/AIGoalDie.h"
#include "goals/AIGoalFlee.h"
#include "goals/AIGoalHide.h"
#include "goals/AIGoalIdle.h"

#include <map>
#include <string>

namespace
{
// A config property's value as its text, as the ini holds it ("0.7", "(X=300.0,Y=3000.0)").
FString ValueText(UObject* Object, const TCHAR* Name)
{
	UProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
	// The empty text lets the caller go on with its other properties; the failure is already
	// recorded.
	if (!Property)
	{
		ADD_FAILURE() << "no property " << Name;
		return FString();
	}
	// Four bytes are read as a float and anything else as an FVector2D, so only properties of
	// these two types may be asked for.
	if (const float* Float = Property->ElementSize == 4 ? Property->ContainerPtrToValuePtr<float>(Object) : nullptr)
	{
		// %g drops trailing zeros, so 5.0 reads "5" and a range reads "(300, 3000)". The expected
		// texts in the tables are written the same way.
		return FString::Printf(TEXT("%g"), *Float);
	}
	const FVector2D& Range = *Property->ContainerPtrToValuePtr<FVector2D>(Object);
	return FString::Printf(TEXT("(%g, %g)"), Range.X, Range.Y);
}

// Per class, its config properties and the game's value of each.
struct FGameValues
{
	UClass* Class;
	std::map<std::string, const TCHAR*> Values;
};
// The list is built on the first call rather than at program start, because it needs the classes.
// Callers therefore run StartObjectSystem first.
const std::initializer_list<FGameValues>& GameValues()
{
	static const std::initializer_list<FGameValues> Values = {
		{UAIGoalIdle::StaticClass(), {{"TickRate", TEXT("0.2")}}},
		{UAIGoalHide::StaticClass(), {{"TickRate", TEXT("0.7")}, {"StayInCoverRange", TEXT("(300, 3000)")}}},
		{UAIGoalFlee::StaticClass(),
			{{"TickRate", TEXT("0.2")}, {"PerfectLocationChance", TEXT("0.6")}, {"CoverDistanceRange", TEXT("(900, 2000)")}}},
		{UAIGoalBulletFinisher::StaticClass(), {{"TickRate", TEXT("0")}}},
		{UAIGoalDie::StaticClass(), {{"TickRate", TEXT("0")}, {"LifeSpan", TEXT("5")}, {"ScaleInterpTime", TEXT("2")}}},
	};
	return Values;
}

class GameGoals : public FGoalsTestWorld
{
};
} // namespace

TEST(GameGoalClasses, EachRegistersAsAConfigurableGoalOfTheGamesPackageWithItsMembersInOrder)
{
	StartObjectSystem();
	// The mask for the flag check below: of these five flags a goal class must have CLASS_Config
	// and none of the others.
	const EClassFlags Listed = CLASS_Abstract | CLASS_Config | CLASS_Transient | CLASS_NotPlaceable | CLASS_DefaultToInstanced;
	const struct
	{
		UClass* Class;
		EAIGoal Kind;
		const TCHAR* Name;
		TArray<FString> Properties; // declared by the class, with whether each is config
		// Runs parallel to Properties: entry N says whether property N is read from config.
		TArray<bool> Config;
		TArray<FString> Functions;
	} Cases[] = {
		{UAIGoalIdle::StaticClass(), EAIGoal::Idle, TEXT("Idle"), {}, {}, {}},
		{UAIGoalHide::StaticClass(), EAIGoal::Hide, TEXT("Hide"), {"StayInCoverRange", "Cover"}, {true, false}, {}},
		{UAIGoalFlee::StaticClass(), EAIGoal::Flee, TEXT("Flee"), {"PerfectLocationChance", "CoverDistanceRange", "TargetCover"},
			{true, true, false}, {}},
		{UAIGoalBulletFinisher::StaticClass(), EAIGoal::BulletFinisher, TEXT("Bullet Finisher"), {}, {}, {"ReportHit"}},
		{UAIGoalDie::StaticClass(), EAIGoal::Die, TEXT("Die"), {"LifeSpan", "ScaleInterpTime"}, {true, true}, {}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(*Case.Class->GetName());
		EXPECT_EQ(Case.Class->GetSuperClass(), UAIGoal::StaticClass());
		EXPECT_EQ(Case.Class->GetOutermost()->GetName(), FString(TEXT("/Script/BrennGame")));
		// Looks the class up by its full path, which proves that it can be found under the package
		// name as well as through StaticClass.
		EXPECT_EQ(FindClassByName(*(FString(TEXT("/Script/BrennGame.")) + Case.Class->GetName())), Case.Class);
		EXPECT_EQ(Case.Class->ClassFlags & Listed, CLASS_Config);
		EXPECT_FALSE(Case.Class->HasAnyClassFlags(CLASS_RequiredAPI));
		EXPECT_EQ(Case.Class->GetConfigName(), FName(TEXT("Game")));

		// Kind and name do not depend on a running goal, so the default object can answer for
		// them.
		UAIGoal* Defaults = Cast<UAIGoal>(Case.Class->GetDefaultObject());
		EXPECT_EQ(Defaults->GetType(), Case.Kind);
		EXPECT_EQ(Defaults->GetName(), FString(Case.Name));

		TArray<FString> Properties;
		TArray<bool> Config;
		for (UProperty* Property : Case.Class->GetProperties())
		{
			// Leaves out inherited properties. TickRate is in no row for this reason, although the
			// config sets it for these classes.
			if (Property->GetOuter() == Case.Class)
			{
				Properties.Add(Property->GetName());
				Config.Add(Property->HasAnyPropertyFlags(CPF_Config));
				EXPECT_TRUE(Property->HasAnyPropertyFlags(CPF_NativeAccessSpecifierProtected)) << *Property->GetName();
			}
		}
		// Comparing whole arrays checks the order of declaration too, and fails on a property that
		// the table does not list.
		EXPECT_EQ(Properties, Case.Properties);
		EXPECT_EQ(Config, Case.Config);
		TArray<FString> Functions;
		// Only the bullet finisher's row expects a function. For the others the map must be empty.
		for (const auto& Entry : Case.Class->GetFunctionMap())
		{
			Functions.Add(Entry.Key.ToString());
			EXPECT_TRUE(Entry.Value->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));
			EXPECT_EQ(Entry.Value->NumParms(), 0);
		}
		EXPECT_EQ(Functions, Case.Functions);
	}
}

TEST(GameGoalClasses, TheirTunablesLoadFromTheGameSectionOfTheirClass)
{
	StartObjectSystem();
	FTestProjectRoot Project;
	// The numbers differ from class to class and from the game's own, so a goal that kept its
	// defaults or read another class's section would fail.
	Project.Write("Config/DefaultGame.ini",
		"[/Script/BrennGame.AIGoalIdle]\nTickRate=1.5\n"
		"[/Script/BrennGame.AIGoalHide]\nTickRate=2.5\nStayInCoverRange=(X=10.0,Y=20.0)\n"
		"[/Script/BrennGame.AIGoalFlee]\nTickRate=3.5\nPerfectLocationChance=0.25\nCoverDistanceRange=(X=30.0,Y=40.0)\n"
		"[/Script/BrennGame.AIGoalBulletFinisher]\nTickRate=4.5\n"
		"[/Script/BrennGame.AIGoalDie]\nTickRate=5.5\nLifeSpan=7.0\nScaleInterpTime=8.0\n");
	// Matched by position with GameValues(), so both lists must keep the same order of classes.
	const std::map<std::string, const TCHAR*> Configured[] = {
		{{"TickRate", TEXT("1.5")}},
		{{"TickRate", TEXT("2.5")}, {"StayInCoverRange", TEXT("(10, 20)")}},
		{{"TickRate", TEXT("3.5")}, {"PerfectLocationChance", TEXT("0.25")}, {"CoverDistanceRange", TEXT("(30, 40)")}},
		{{"TickRate", TEXT("4.5")}},
		{{"TickRate", TEXT("5.5")}, {"LifeSpan", TEXT("7")}, {"ScaleInterpTime", TEXT("8")}},
	};
	int32 Index = 0;
	for (const FGameValues& Class : GameValues())
	{
		SCOPED_TRACE(*Class.Class->GetName());
		// Loads into a new goal and not into the class defaults, so there is nothing to put back
		// afterwards.
		UAIGoal* Goal = NewObject<UAIGoal>(GetTransientPackage(), Class.Class);
		Goal->LoadConfig();
		for (const auto& [Name, Value] : Configured[Index])
		{
			EXPECT_EQ(ValueText(Goal, *FString(Name.c_str())), FString(Value)) << Name;
		}
		++Index;
	}
	EXPECT_TRUE(GConfig->GetErrors().IsEmpty());
}

// The project's Config/DefaultGame.ini holds the game's values, under the names of the properties.
TEST(GameGoalClasses, TheProjectsGameConfigHoldsTheGamesValues)
{
	StartObjectSystem();
	FTestProjectRoot Project(ETestRootConfig::Project);
	// Drops what the cache already holds, so the sections below are read from this project root.
	GConfig->Empty();
	for (const FGameValues& Class : GameValues())
	{
		SCOPED_TRACE(*Class.Class->GetName());
		const FString Section = FString(TEXT("/Script/BrennGame.")) + Class.Class->GetName();
		TArray<FString> Lines;
		ASSERT_TRUE(GConfig->GetSection(*Section, Lines, GGameIni));
		// The check runs both ways. This loop rejects a key that the table does not know, such as
		// a misspelt one, and the loop over Class.Values then compares the value of each known
		// property.
		for (const FString& Line : Lines)
		{
			FString Key, Value;
			// The split is at the first "=", so a range such as
			// StayInCoverRange=(X=300.0,Y=3000.0) still gives the bare property name as its key.
			ASSERT_TRUE(Line.Split(TEXT("="), &Key, &Value));
			EXPECT_TRUE(Class.Values.count(std::string(*Key))) << "a key of no config property: " << *Key;
		}
		UAIGoal* Goal = NewObject<UAIGoal>(GetTransientPackage(), Class.Class);
		Goal->LoadConfig();
		for (const auto& [Name, Value] : Class.Values)
		{
			EXPECT_EQ(ValueText(Goal, *FString(Name.c_str())), FString(Value)) << Name;
		}
	}
	EXPECT_TRUE(GConfig->GetErrors().IsEmpty());
}

TEST_F(GameGoals, EachDebugTextIsTheBaseTextAndTheFlightAddsItsType)
{
	ATestFighter* Target = AddTarget(0.f, 0.f);
	AddCover(1500.f, 0.f);
	AddExit(-2000.f, 2000.f);
	const struct
	{
		const char* Name;
		EAIGoal Kind;
		float ChanceToHide;
		float ChanceToSmartFlee;
		const TCHAR* Text;
	} Cases[] = {
		{"idle", EAIGoal::Idle, 0.f, 0.f, TEXT("(TimeActive: 1.25) ")},
		{"hide", EAIGoal::Hide, 0.f, 0.f, TEXT("(TimeActive: 1.25) ")},
		{"bullet finisher", EAIGoal::BulletFinisher, 0.f, 0.f, TEXT("(TimeActive: 1.25) ")},
		{"die", EAIGoal::Die, 0.f, 0.f, TEXT("(TimeActive: 1.25) ")},
		{"a normal flight", EAIGoal::Flee, 0.f, 0.f, TEXT("(TimeActive: 1.25) Flee Type: Normal")},
		{"a smart flight", EAIGoal::Flee, 0.f, 1.f, TEXT("(TimeActive: 1.25) Flee Type: Smart")},
		{"a cover flight", EAIGoal::Flee, 1.f, 0.f, TEXT("(TimeActive: 1.25) Flee Type: Cover")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddFollower(400.f, 0.f, Target, Case.ChanceToHide, Case.ChanceToSmartFlee);
		// A draw of 1 is the smallest that can succeed: it passes a chance of 1 and fails a chance
		// of 0, so the two chances in the row decide the type of flight. A draw of 0 would fail
		// both.
		FCrtRandom::QueueValuesForTest({1, 1});
		AI->TransitionGoal(Case.Kind);
		// A goal that draws fewer than two values would otherwise leave the rest to whatever draws
		// next.
		FCrtRandom::ClearQueuedValuesForTest();
		UAIGoal* Goal = AI->GetGoal();
		ASSERT_NE(Goal, nullptr);
		// The base Tick is called directly to add exactly 1.25 s of active time without running
		// the goal's own behaviour.
		Goal->UAIGoal::Tick(1.25f);
		EXPECT_EQ(DebugText(Goal), FString(Case.Text));
		// The next row puts its character on the same spot.
		AI->Destroy();
	}
}

// Path following would walk a stopped character on in the next frame, to the end of the move it was on.
TEST_F(GameGoals, AGoalThatStopsTheCharacterAlsoEndsItsControllersMove)
{
	const struct
	{
		const char* Name;
		EAIGoal Kind;
	} Cases[] = {
		{"idle", EAIGoal::Idle},
		{"hide", EAIGoal::Hide},
		{"bullet finisher", EAIGoal::BulletFinisher},
		{"die", EAIGoal::Die},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddFollower(-1500.f, 0.f, nullptr);
		AAICharacterController* Controller = ControllerOf(AI);
		// The target is 3000 units away, far enough that the character is still on its way when
		// the goal changes.
		ASSERT_EQ(Controller->MoveToLocation(FVector(1500.f, 0.f, 0.f), 20.f, false, true, true, false, nullptr, true),
			EPathFollowingRequestResult::RequestSuccessful);
		Tick(30);
		// Without real speed at this point, the zero velocity checked below would prove nothing.
		ASSERT_GT(AI->GetVelocity().Size(), 100.f);

		AI->TransitionGoal(Case.Kind);
		// No frame runs between the transition and these two checks, so the switch itself must
		// have cleared both the velocity and the controller's move.
		EXPECT_EQ(AI->GetVelocity(), FVector::ZeroVector);
		EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);
		const FVector StoppedAt = AI->GetActorLocation();
		// Half a minute of frames is not needed: 30 are what brought the character up to speed
		// above, so a move left running would show as a shift of more than one unit.
		Tick(30);
		EXPECT_LT(FVector::Dist(AI->GetActorLocation(), StoppedAt), 1.f);
		EXPECT_EQ(AI->GetGoalKind(), Case.Kind);
		AI->Destroy();
	}
}
