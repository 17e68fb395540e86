/*
 * Tests names that are kept once in a process-wide table and compared without regard to case, with
 * an optional number beside the text. Since the table outlives each test, the casing a name prints
 * with and the table's size depend on what was interned earlier in the process. Tests that check
 * casing or growth therefore use texts of their own, which must be new to the table when the test
 * starts.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Name, ComparesIgnoringCaseAndKeepsTheFirstCasingSeen)
{
	const FName First(TEXT("NameTestsMixedCase"));
	const FName Second(TEXT("NAMETESTSMIXEDCASE"));
	EXPECT_EQ(First, Second);
	EXPECT_EQ(GetTypeHash(First), GetTypeHash(Second));
	// Second shares the entry First created, so it prints with First's casing.
	EXPECT_STREQ(*Second.ToString(), "NameTestsMixedCase");
	EXPECT_NE(First, FName(TEXT("NameTestsOtherCase")));
	EXPECT_TRUE(First == TEXT("nametestsmixedcase"));
	EXPECT_FALSE(First == TEXT("nametestsmixedcase_1"));
}

TEST(Name, SplitsATrailingNumberOnlyWhenItIsAWellFormedSuffix)
{
	struct FCase
	{
		const char* Text;
		const char* Plain;
		int32 Number;
	};
	// A suffix is split off just when printing it back reproduces the text. Foo_03 would come back
	// as Foo_3, so it stays whole. Number 0 is a real suffix, distinct from having no number.
	const FCase Cases[] = {
		{"Foo_3", "Foo", 3},
		{"Foo_0", "Foo", 0},
		{"Foo_10", "Foo", 10},
		{"Foo_Bar_7", "Foo_Bar", 7},
		{"Foo_03", "Foo_03", NAME_NO_NUMBER}, // leading zero
		{"_3", "_3", NAME_NO_NUMBER},         // no base
		{"Foo_", "Foo_", NAME_NO_NUMBER},
		{"Foo3", "Foo3", NAME_NO_NUMBER},
		{"Foo_2147483646", "Foo", 2147483646},
		{"Foo_2147483647", "Foo_2147483647", NAME_NO_NUMBER}, // does not fit once stored
		{"Foo_99999999999", "Foo_99999999999", NAME_NO_NUMBER},
	};
	for (const FCase& Case : Cases)
	{
		const FName Name(Case.Text);
		EXPECT_STREQ(*Name.GetPlainNameString(), Case.Plain) << Case.Text;
		EXPECT_EQ(Name.GetNumber(), Case.Number) << Case.Text;
		EXPECT_STREQ(*Name.ToString(), Case.Text) << "prints as it was written";
	}
}

TEST(Name, ABaseAndANumberMakeTheSameNameAsTheSuffixedText)
{
	// A text no other test interns: a name keeps the first casing the process saw.
	EXPECT_EQ(FName(TEXT("Qux_3")), FName(TEXT("qux"), 3));
	EXPECT_EQ(FName(FName(TEXT("Foo")), 3), FName(TEXT("Foo_3")));
	EXPECT_NE(FName(TEXT("Foo_3")), FName(TEXT("Foo")));
	// The comparison index identifies the base text alone. Two names are equal when the number
	// matches as well.
	EXPECT_EQ(FName(TEXT("Foo_3")).GetComparisonIndex(), FName(TEXT("Foo")).GetComparisonIndex());
	EXPECT_STREQ(*FName(TEXT("Bar"), 0).ToString(), "Bar_0");
	EXPECT_EQ(FName(TEXT("Foo"), NAME_NO_NUMBER), FName(TEXT("Foo")));
	// An explicit number does not split the text.
	EXPECT_STREQ(*FName(TEXT("Foo_3"), 5).ToString(), "Foo_3_5");
}

TEST(Name, NoneIsTheDefaultTheEmptyTextAndTheWordNone)
{
	EXPECT_TRUE(FName().IsNone());
	EXPECT_TRUE(FName(TEXT("")).IsNone());
	EXPECT_TRUE(FName(nullptr).IsNone());
	EXPECT_TRUE(FName(TEXT("None")).IsNone());
	EXPECT_TRUE(FName(TEXT("none")).IsNone());
	EXPECT_EQ(FName(), NAME_None);
	EXPECT_STREQ(*FName().ToString(), "None");
	// The number counts: a base of None with a suffix is an ordinary name.
	EXPECT_FALSE(FName(TEXT("None_1")).IsNone());
	EXPECT_TRUE(FName() == TEXT(""));
}

TEST(Name, FindDoesNotAddUnknownNames)
{
	const int32 Before = FName::GetNameTableSize();
	// FNAME_Find looks up without inserting and answers None for an unknown text, so the table
	// size must not move.
	EXPECT_TRUE(FName(TEXT("NameTestsNeverAdded"), FNAME_Find).IsNone());
	EXPECT_EQ(FName::GetNameTableSize(), Before);
	const FName Added(TEXT("NameTestsAdded"));
	EXPECT_EQ(FName(TEXT("NAMETESTSADDED"), FNAME_Find), Added);
}

TEST(Name, SortsAlphabeticallyIgnoringCaseThenByNumber)
{
	TArray<FName> Names{FName(TEXT("b")), FName(TEXT("A_2")), FName(TEXT("c")), FName(TEXT("a")), FName(TEXT("A_1"))};
	Names.Sort();
	TArray<FString> Texts;
	for (const FName& Name : Names)
	{
		Texts.Add(Name.ToString());
	}
	// A name without a number sorts before its numbered forms. Lower-case expectations work
	// because FString equality ignores case, whatever casing was interned first.
	EXPECT_EQ(Texts, (TArray<FString>{TEXT("a"), TEXT("a_1"), TEXT("a_2"), TEXT("b"), TEXT("c")}));
}

TEST(Name, ThreadsInterningTheSameTextsGetTheSameNames)
{
	constexpr int32 NumThreads = 8;
	constexpr int32 NumNames = 2000;
	const int32 Before = FName::GetNameTableSize();
	// The slots exist before any thread starts and each thread fills its own, so the results need
	// no lock.
	std::vector<TArray<FName>> Results(NumThreads);
	std::vector<std::thread> Threads;
	for (int32 Thread = 0; Thread < NumThreads; ++Thread)
	{
		Threads.emplace_back(
			[Thread, &Results]()
			{
				for (int32 Index = 0; Index < NumNames; ++Index)
				{
					// Every thread spells the names in its own casing.
					FString Text = FString::Printf(TEXT("ThreadedName%d"), Index);
					if (Thread % 2)
					{
						Text.ToUpperInline();
					}
					Results[Thread].Add(FName(*Text));
				}
			});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	// Without an underscore the digits belong to the text, so every index needs its own entry.
	// Eight threads make 16000 names but must add just 2000.
	EXPECT_EQ(FName::GetNameTableSize(), Before + NumNames);
	for (int32 Thread = 1; Thread < NumThreads; ++Thread)
	{
		ASSERT_EQ(Results[Thread], Results[0]) << "thread " << Thread;
	}
	// Whichever thread came first set the casing, so the comparison has to ignore it.
	EXPECT_TRUE(Results[0][5].ToString().Equals(TEXT("ThreadedName5"), ESearchCase::IgnoreCase));
}

TEST(Name, WorksAsAMapKey)
{
	TMap<FName, int32> Map;
	Map.Add(FName(TEXT("Health")), 100);
	// The numbered name is a separate key from its base, and it is found again through the text
	// and number form.
	Map.Add(FName(TEXT("health_1")), 1);
	EXPECT_EQ(Map.FindRef(FName(TEXT("HEALTH"))), 100);
	EXPECT_EQ(Map.FindRef(FName(TEXT("Health"), 1)), 1);
	EXPECT_EQ(Map.Num(), 2);
}
