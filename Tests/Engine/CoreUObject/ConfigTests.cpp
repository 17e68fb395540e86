/*
 * Checks how the config properties of a class default object are filled from ini sections named
 * after the class, and how they are saved again. Each test that loads config writes layered files
 * or saves values, resets the default object, calls LoadConfig and compares the properties.
 * Default objects are shared by the whole test process, so the tests that change one put its
 * constructor values back before they end. The test of unconfigured defaults depends on that.
 */
#include "AssetTestTypes.h"
#include "Logging/LogCapture.h"
#include "Misc/ConfigCacheIni.h"
#include "TestObjectSystem.h"
#include "TestProjectRoot.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// Puts the default object back to its constructor values, as it stood before any config was read.
UConfigTestHide* FreshHideDefaults()
{
	// Changes the one default object of the class in place, so pointers to it taken earlier stay
	// good. The numbers repeat the constructor's values and have to change together with them.
	UConfigTestHide* Defaults = GetMutableDefault<UConfigTestHide>();
	Defaults->TickRate = 0.7f;
	Defaults->Label.Empty();
	Defaults->StayInCoverRange = FVector2D(300.f, 3000.f);
	Defaults->Tags.Empty();
	Defaults->Numbers.Empty();
	Defaults->Next = ETextTestGoal::Idle;
	Defaults->NotConfig = 0;
	return Defaults;
}
}

TEST(ObjectConfig, ADefaultObjectTakesItsClassSectionFromTheLayeredFiles)
{
	StartObjectSystem();
	FTestProjectRoot Project;
	Project.Write("Engine/Config/BaseGame.ini",
		"[/Script/CoreUObjectTests.ConfigTestHide]\n"
		"TickRate=0.5\n"
		"Label=engine\n"
		"+Tags=Base\n"
		"+Tags=Shared\n");
	// Tags start as Base, Shared from the engine layer; '-' removes Base and '+' appends Project,
	// which leaves Shared, Project.
	Project.Write("Config/DefaultGame.ini",
		"; the project's values\n"
		"[/Script/CoreUObjectTests.ConfigTestHide]\n"
		"TickRate=0.25\n"
		"StayInCoverRange=(X=100.0,Y=200.0)\n"
		"-Tags=Base\n"
		"+Tags=Project\n"
		"+Numbers=3\n"
		"+Numbers=1\n"
		"Next=Flee\n"
		"NotConfig=9\n");

	UConfigTestHide* Defaults = FreshHideDefaults();
	// Loading is asked for explicitly because the default object may have been built before these
	// files were written.
	Defaults->LoadConfig();
	EXPECT_FLOAT_EQ(Defaults->TickRate, 0.25f);
	// Only the engine layer sets Label, so its value shows through.
	EXPECT_EQ(Defaults->Label, FString(TEXT("engine")));
	EXPECT_EQ(Defaults->StayInCoverRange, FVector2D(100.f, 200.f));
	EXPECT_EQ(Defaults->Tags, (TArray<FString>{TEXT("Shared"), TEXT("Project")}));
	// Elements keep the order of the file; they are not sorted.
	EXPECT_EQ(Defaults->Numbers, (TArray<int32>{3, 1}));
	EXPECT_EQ(Defaults->Next, ETextTestGoal::Flee);
	EXPECT_EQ(Defaults->NotConfig, 0); // not a config property
	EXPECT_TRUE(GConfig->GetErrors().IsEmpty());

	// A new object starts from the default object's values, so it gets the configured ones without
	// a LoadConfig of its own.
	UConfigTestHide* Instance = NewObject<UConfigTestHide>();
	EXPECT_FLOAT_EQ(Instance->TickRate, 0.25f);
	EXPECT_EQ(Instance->StayInCoverRange, FVector2D(100.f, 200.f));
	FreshHideDefaults();
}

TEST(ObjectConfig, AKeyTheClassSectionLacksComesFromTheNearestBaseSectionNeverFromASibling)
{
	StartObjectSystem();
	FTestProjectRoot Project;
	// Goal is the shared base, Hide and Idle are siblings. Hide has a section but no TickRate in
	// it, so the lookup goes on key by key to Goal and finds 0.4; Idle's 0.3 must not reach it.
	Project.Write("Config/DefaultGame.ini",
		"[/Script/CoreUObjectTests.ConfigTestGoal]\n"
		"TickRate=0.4\n"
		"Label=any goal\n"
		"[/Script/CoreUObjectTests.ConfigTestIdle]\n"
		"TickRate=0.3\n"
		"[/Script/CoreUObjectTests.ConfigTestHide]\n"
		"+Tags=hide\n");
	UConfigTestHide* Hide = FreshHideDefaults();
	Hide->LoadConfig();
	EXPECT_FLOAT_EQ(Hide->TickRate, 0.4f); // the base's configured value replaces the constructor's 0.7
	EXPECT_EQ(Hide->Label, FString(TEXT("any goal")));
	EXPECT_EQ(Hide->Tags, (TArray<FString>{TEXT("hide")}));
	EXPECT_EQ(Hide->StayInCoverRange, FVector2D(300.f, 3000.f)); // configured nowhere

	UConfigTestIdle* Idle = GetMutableDefault<UConfigTestIdle>();
	Idle->LoadConfig();
	// Idle's own section wins over the base for TickRate, while Label, which it lacks, still comes
	// from Goal.
	EXPECT_FLOAT_EQ(Idle->TickRate, 0.3f);
	EXPECT_EQ(Idle->Label, FString(TEXT("any goal")));
	// Restores by hand the two properties the files changed on Idle; 0.2 is the value the next
	// test expects.
	Idle->TickRate = 0.2f;
	Idle->Label.Empty();
	FreshHideDefaults();
}

// NOTE: run on its own this shows whether building a native class's default object copies its base's
// config values over the subclass constructor's (TickRate 0.7 of a goal lost to the base's 0).
TEST(ObjectConfig, ASubclassDefaultObjectKeepsItsConstructorValuesWhereNothingIsConfigured)
{
	StartObjectSystem(); // default objects read the project's own config, which has no test sections
	// Also fails if an earlier test left configured values behind on these shared default objects.
	EXPECT_FLOAT_EQ(GetDefault<UConfigTestHide>()->TickRate, 0.7f);
	EXPECT_FLOAT_EQ(GetDefault<UConfigTestIdle>()->TickRate, 0.2f);
	EXPECT_FLOAT_EQ(NewObject<UConfigTestHide>()->TickRate, 0.7f);
}

TEST(ObjectConfig, ABadValueIsReportedByFileLineAndKeyAndLeavesTheValueAsItWas)
{
	StartObjectSystem();
	FTestProjectRoot Project;
	Project.Write("Config/DefaultGame.ini",
		"[/Script/CoreUObjectTests.ConfigTestHide]\n"
		"TickRate=0.3\n"
		"StayInCoverRange=(X=100.0,Y=wide)\n"
		"+Numbers=1\n"
		"+Numbers=two\n"
		"Next=Sideways\n");
	UConfigTestHide* Defaults = FreshHideDefaults();
	// A non-empty start value makes a partly applied array visible: the first element parses, the
	// second does not, and the result must still be 5 alone.
	Defaults->Numbers = {5};
	FLogCapture Log;
	Defaults->LoadConfig();
	EXPECT_FLOAT_EQ(Defaults->TickRate, 0.3f);
	// X is readable and Y is not, yet neither is applied; a struct changes as a whole or not at
	// all.
	EXPECT_EQ(Defaults->StayInCoverRange, FVector2D(300.f, 3000.f));
	EXPECT_EQ(Defaults->Numbers, (TArray<int32>{5}));
	EXPECT_EQ(Defaults->Next, ETextTestGoal::Idle);

	const TArray<FString>& Errors = GConfig->GetErrors();
	// TickRate is good, so three bad properties give three errors, in file order.
	ASSERT_EQ(Errors.Num(), 3);
	EXPECT_TRUE(Errors[0].StartsWith(TEXT("Config/DefaultGame.ini:3: [/Script/CoreUObjectTests.ConfigTestHide] StayInCoverRange: Y: ")))
		<< *Errors[0];
	// The line is that of the bad element, not of the first one, and the element index counts from
	// 0.
	EXPECT_TRUE(Errors[1].StartsWith(TEXT("Config/DefaultGame.ini:5: [/Script/CoreUObjectTests.ConfigTestHide] Numbers: element 1: ")))
		<< *Errors[1];
	EXPECT_TRUE(Errors[2].StartsWith(TEXT("Config/DefaultGame.ini:6: [/Script/CoreUObjectTests.ConfigTestHide] Next: "))) << *Errors[2];
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 3);
	FreshHideDefaults();
}

TEST(ObjectConfig, SaveConfigWritesValuesThatLoadBack)
{
	StartObjectSystem();
	FTestProjectRoot Project;
	UConfigTestHide* Defaults = FreshHideDefaults();
	Defaults->TickRate = 1.5f;
	// The first tag contains a blank, so the round trip also shows that one element is not split
	// in two.
	Defaults->Tags = {TEXT("a b"), TEXT("c")};
	Defaults->StayInCoverRange = FVector2D(1.f, 2.f);
	Defaults->SaveConfig();

	FString Text;
	// Saved values can be queried at once, in the section named after the class.
	EXPECT_TRUE(GConfig->GetString(TEXT("/Script/CoreUObjectTests.ConfigTestHide"), TEXT("TickRate"), Text, GGameIni));
	EXPECT_EQ(Text, FString(TEXT("1.5")));
	TArray<FString> Tags;
	EXPECT_EQ(GConfig->GetArray(TEXT("/Script/CoreUObjectTests.ConfigTestHide"), TEXT("Tags"), Tags, GGameIni), 2);

	// Wipes the values just saved; otherwise the checks below would pass even if LoadConfig did
	// nothing.
	FreshHideDefaults();
	Defaults->LoadConfig();
	EXPECT_FLOAT_EQ(Defaults->TickRate, 1.5f);
	EXPECT_EQ(Defaults->Tags, (TArray<FString>{TEXT("a b"), TEXT("c")}));
	EXPECT_EQ(Defaults->StayInCoverRange, FVector2D(1.f, 2.f));
	FreshHideDefaults();
}
