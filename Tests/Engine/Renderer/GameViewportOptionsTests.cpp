/*
 * Checks how FGameViewportOptions reads a command line, in this process and without starting the
 * game. ParseLine supplies the program name that argv begins with; the tests then look at the
 * parsed fields, at the error text, or at how many arguments the viewport claims for itself.
 */
#include "GameViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Args is a copy, so inserting the program name leaves the caller's list alone.
bool ParseLine(std::vector<const char*> Args, FGameViewportOptions& Out, FString& Error)
{
	Args.insert(Args.begin(), "BrennGame");
	return FGameViewportOptions::Parse(int32(Args.size()), Args.data(), Out, Error);
}
} // namespace

TEST(GameViewportOptions, ReadsTheViewportsOptionsInEitherSpelling)
{
	FGameViewportOptions Options;
	FString Error;
	ASSERT_TRUE(ParseLine(
		{"-map", "Demo", "-NullRHI", "-onethread", "-screenshot", "out.png", "-frames=12", "-ResX=640", "-ResY", "360"}, Options, Error))
		<< *Error;
	EXPECT_TRUE(Options.bNullRHI);
	EXPECT_TRUE(Options.bSingleThreaded);
	EXPECT_FALSE(Options.bHeadless);
	EXPECT_EQ(Options.ScreenshotPath, TEXT("out.png"));
	EXPECT_EQ(Options.NumFrames, 12);
	EXPECT_EQ(Options.Resolution, FIntPoint(640, 360));

	FGameViewportOptions Other;
	ASSERT_TRUE(ParseLine({"-headless", "-screenshot=shot.png", "-res=1024x576"}, Other, Error)) << *Error;
	EXPECT_TRUE(Other.bHeadless);
	EXPECT_EQ(Other.ScreenshotPath, TEXT("shot.png"));
	EXPECT_EQ(Other.NumFrames, 1); // a screenshot alone is of the first frame
	EXPECT_EQ(Other.Resolution, FIntPoint(1024, 576));
}

TEST(GameViewportOptions, AMissingOrMalformedValueIsRefusedNamingTheOption)
{
	struct FCase
	{
		std::vector<const char*> Args;
		const TCHAR* Named;
	};
	const FCase Cases[] = {
		{{"-screenshot"}, TEXT("-screenshot")},
		{{"-frames"}, TEXT("-frames")},
		{{"-frames", "ten"}, TEXT("-frames")},
		{{"-frames=0"}, TEXT("-frames")},
		{{"-ResX=-5"}, TEXT("-ResX")},
		{{"-res=800by600"}, TEXT("-res")},
	};
	for (const FCase& Case : Cases)
	{
		// Fresh options and error for each case, so a message from the case before cannot satisfy
		// the check.
		FGameViewportOptions Options;
		FString Error;
		EXPECT_FALSE(ParseLine(Case.Args, Options, Error)) << Case.Args[0];
		EXPECT_TRUE(Error.Contains(Case.Named)) << *Error;
	}
}

TEST(GameViewportOptions, CountsOnlyItsOwnArgumentsForOtherParsers)
{
	const char* Args[] = {"BrennGame", "-map", "Demo", "-screenshot", "a.png", "-nullrhi", "-frames=3", "-seed", "4", "-resolution"};
	const int32 Count = int32(sizeof(Args) / sizeof(Args[0]));
	// One entry per argument: 2 for an option with a separate value, 1 for a flag or an option
	// joined by "=", 0 for the rest. "a.png" gives 0 because "-screenshot" already counted it, and
	// "-resolution" gives 0 although it begins with "-res".
	const int32 Expected[] = {0, 0, 0, 2, 0, 1, 1, 0, 0, 0};
	for (int32 Index = 0; Index < Count; ++Index)
	{
		EXPECT_EQ(FGameViewportOptions::CountViewportArguments(Count, Args, Index), Expected[Index]) << Args[Index];
	}
}
