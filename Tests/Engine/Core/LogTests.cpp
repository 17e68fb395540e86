/*
 * Checks the logging macros by reading back what reaches FLogCapture, which records lines for as
 * long as it is in scope. Each test opens a capture, logs at several verbosities and compares the
 * lines that arrived, so a filtered line shows only as a lower count. The categories are globals
 * shared by the tests, while the captures are local to each.
 */
#include "CoreMinimal.h"
#include "Logging/LogCapture.h"

#include <gtest/gtest.h>

DECLARE_LOG_CATEGORY_EXTERN(LogCoreTest, Log, All);
DEFINE_LOG_CATEGORY(LogCoreTest);
// The Warning default drops Log lines at run time, although All lets them compile in.
DEFINE_LOG_CATEGORY_STATIC(LogCoreTestQuiet, Warning, All);

TEST(Log, ACaptureCollectsLinesWithCategoryAndVerbosity)
{
	FLogCapture Capture;
	const FString Name(TEXT("Level.map"));
	UE_LOG(LogCoreTest, Warning, TEXT("Could not load %s"), *Name);
	UE_LOG(LogCoreTest, Log, TEXT("plain %d"), 7);
	UE_LOG(LogCoreTest, Verbose, TEXT("hidden by the default verbosity"));
	UE_CLOG(false, LogCoreTest, Error, TEXT("condition false"));

	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_STREQ(*Lines[0].Category, "LogCoreTest");
	EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
	EXPECT_STREQ(*Lines[0].Message, "Could not load Level.map");
	EXPECT_STREQ(*Lines[1].Message, "plain 7");
	EXPECT_EQ(Capture.Count(ELogVerbosity::Warning), 1);
	EXPECT_TRUE(Capture.Contains(TEXT("could not LOAD")));
}

TEST(Log, CategoryVerbosityFiltersAndCanChangeAtRunTime)
{
	FLogCapture Capture;
	UE_LOG(LogCoreTestQuiet, Log, TEXT("below warning"));
	UE_LOG(LogCoreTestQuiet, Error, TEXT("an error"));
	LogCoreTest.SetVerbosity(ELogVerbosity::Verbose);
	UE_LOG(LogCoreTest, Verbose, TEXT("now visible"));
	// Without this the raised level would outlive the test, and Verbose lines expected to be
	// hidden elsewhere would be captured.
	LogCoreTest.ResetVerbosity();
	UE_LOG(LogCoreTest, Verbose, TEXT("hidden again"));

	const TArray<FCapturedLogLine> Lines = Capture.GetLines();
	ASSERT_EQ(Lines.Num(), 2);
	EXPECT_STREQ(*Lines[0].Message, "an error");
	EXPECT_STREQ(*Lines[1].Message, "now visible");
}

TEST(Log, EveryLiveCaptureReceivesTheLineAndEndsWithItsScope)
{
	FLogCapture Outer;
	{
		FLogCapture Inner;
		UE_LOG(LogTemp, Display, TEXT("both"));
		EXPECT_EQ(Inner.GetLines().Num(), 1);
	}
	UE_LOG(LogTemp, Display, TEXT("outer only"));
	EXPECT_EQ(Outer.GetLines().Num(), 2);
	Outer.Clear();
	EXPECT_TRUE(Outer.GetLines().IsEmpty());
}

TEST(LogDeathTest, AFatalLineIsPrintedAndStopsTheProgram)
{
	// The death test runs the statement in a child process and matches the text against its error
	// output.
	EXPECT_DEATH(UE_LOG(LogCoreTest, Fatal, TEXT("broken %s"), TEXT("state")), "LogCoreTest: Fatal: broken state");
}
