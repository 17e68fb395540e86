/*
 * Checks the reflection data of enumerations: the entries registered for them, lookups between
 * names, indices and values, and text import and export through an enum property. Names are stored
 * with their scope, as in ETestFlee::Smart, while the string getters return the short form and
 * value lookup accepts both.
 */
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/EnumProperty.h"

#include <gtest/gtest.h>

TEST(Enum, RegistrationAddsTheMaxEntryAfterTheDeclaredNum)
{
	UEnum* Enum = StaticEnum<ETestGoal>();
	// Indices 0 to 7 come before Num, which sits at 8, and the added MAX entry takes 9, which
	// makes 10 entries and a highest value of 9.
	ASSERT_EQ(Enum->NumEnums(), 10);
	EXPECT_EQ(Enum->GetNameByIndex(8), FName(TEXT("ETestGoal::Num")));
	EXPECT_EQ(Enum->GetValueByIndex(8), 8);
	EXPECT_EQ(Enum->GetNameByIndex(9), FName(TEXT("ETestGoal::ETestGoal_MAX")));
	EXPECT_EQ(Enum->GetValueByIndex(9), 9);
	EXPECT_EQ(Enum->GetMaxEnumValue(), 9);
	EXPECT_EQ(Enum->GetCppType(), FString(TEXT("ETestGoal")));
	EXPECT_EQ(Enum->GetPathName(), FString(TEXT("/Script/CoreUObjectTests.ETestGoal")));
}

TEST(Enum, NamesAreScopedAndLookupsGiveTheShortName)
{
	UEnum* Enum = StaticEnum<ETestFlee>();
	EXPECT_EQ(Enum->GetNameByIndex(2), FName(TEXT("ETestFlee::Smart")));
	EXPECT_EQ(Enum->GetNameStringByIndex(2), FString(TEXT("Smart")));
	EXPECT_EQ(Enum->GetNameStringByValue(int64(ETestFlee::Cover)), FString(TEXT("Cover")));
	// Indices out of range are tolerated at both ends: the string getter gives an empty string and
	// the name getter gives NAME_None.
	EXPECT_EQ(Enum->GetNameStringByIndex(17), FString());
	EXPECT_EQ(Enum->GetNameByIndex(-1), FName(NAME_None));

	struct FCase
	{
		const TCHAR* Name;
		int64 Value;
	};
	// Both spellings of Smart give 2, the added MAX entry can be looked up as well, and an unknown
	// name gives INDEX_NONE.
	const FCase Cases[] = {
		{TEXT("Smart"), 2},
		{TEXT("ETestFlee::Smart"), 2},
		{TEXT("Normal"), 1},
		{TEXT("ETestFlee_MAX"), 4},
		{TEXT("Clever"), INDEX_NONE},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Enum->GetValueByNameString(FString(Case.Name)), Case.Value) << Case.Name;
	}
}

TEST(Enum, UnusedEnumerationsAreFoundByNameInAnyPackage)
{
	UEnum* Found = FindObject<UEnum>(ANY_PACKAGE, TEXT("ETestCover"));
	ASSERT_NE(Found, nullptr);
	EXPECT_EQ(Found, StaticEnum<ETestCover>());
	EXPECT_EQ(Found->GetNameStringByIndex(0), FString(TEXT("Low")));
	EXPECT_EQ(FindObject<UEnum>(ANY_PACKAGE, TEXT("ETestNoSuchEnum")), nullptr);
}

TEST(Enum, ThirtyTwoBitEnumPropertyTakesValueNames)
{
	auto* Mode = Cast<UEnumProperty>(UTestActor::StaticClass()->FindPropertyByName(TEXT("Mode")));
	ASSERT_NE(Mode, nullptr);
	// Starting at Burst makes each import in the table change the value: to Continous, back to
	// Burst, then to Continous again through the number 1. An import that wrote nothing would be
	// caught.
	ETestMode Value = ETestMode::Burst;
	FString Error;
	struct FCase
	{
		const TCHAR* Text;
		ETestMode Expected;
	};
	const FCase Cases[] = {
		{TEXT("Continous"), ETestMode::Continous}, {TEXT("ETestMode::Burst"), ETestMode::Burst}, {TEXT("1"), ETestMode::Continous}};
	for (const FCase& Case : Cases)
	{
		ASSERT_NE(Mode->ImportText(Case.Text, &Value, &Error), nullptr) << Case.Text << ": " << *Error;
		EXPECT_EQ(Value, Case.Expected) << Case.Text;
	}
	// The entry's name is spelled Continous, so this text matches no entry. The import returns
	// null and the error text mentions the property.
	EXPECT_EQ(Mode->ImportText(TEXT("Continuous"), &Value, &Error), nullptr);
	EXPECT_TRUE(Error.Contains(TEXT("Mode"))) << *Error;

	FString Text;
	Value = ETestMode::Continous;
	Mode->ExportTextItem(Text, &Value);
	EXPECT_EQ(Text, FString(TEXT("Continous")));
}
