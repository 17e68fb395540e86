/*
 * Feeds command lines to FLaunchOptions::Parse and checks the fields it fills or the error it
 * reports. ParseLine puts a program name in front, as main would receive it, and passes the
 * parser's result on. One test covers the accepted spellings and the defaults, the other runs a
 * table of refused lines against their messages.
 */
#include "LaunchOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Args is taken by value, so putting the program name in front leaves the caller's list alone. The
// pointers must stay valid during Parse, which string literals guarantee.
bool ParseLine(std::vector<const char*> Args, FLaunchOptions& Out, FString& Error)
{
	Args.insert(Args.begin(), "BrennGame");
	return Out.Parse(int32(Args.size()), Args.data(), Error);
}
} // namespace

TEST(LaunchOptions, ReadsEveryOptionInEitherSpelling)
{
	FLaunchOptions Options;
	FString Error;
	// Covers one or two dashes, and values given after a space or after '='. ResX and ResY arrive
	// separately and end up in one Resolution.
	ASSERT_TRUE(ParseLine({"-map", "Demo", "-NullRHI", "--onethread", "-seed=7", "-screenshot", "out.png", "-frames=12", "-ResX=640",
							  "-ResY", "360", "-fixedstep", "0.02", "-input", "run.txt", "-stats", "10"},
		Options, Error))
		<< *Error;
	EXPECT_EQ(Options.MapName, TEXT("Demo"));
	EXPECT_TRUE(Options.bHasSeed);
	EXPECT_EQ(Options.Seed, 7u);
	EXPECT_EQ(Options.Frames, 12);
	EXPECT_FLOAT_EQ(Options.FixedStep, 0.02f);
	EXPECT_EQ(Options.InputPath, TEXT("run.txt"));
	EXPECT_DOUBLE_EQ(Options.StatsInterval, 10.0);
	EXPECT_TRUE(Options.Viewport.bNullRHI);
	EXPECT_TRUE(Options.Viewport.bSingleThreaded);
	EXPECT_FALSE(Options.Viewport.bHeadless);
	EXPECT_EQ(Options.Viewport.ScreenshotPath, TEXT("out.png"));
	EXPECT_EQ(Options.Viewport.Resolution, FIntPoint(640, 360));

	// A fresh object, so that the defaults checked below are not values left from the first line.
	FLaunchOptions Other;
	ASSERT_TRUE(ParseLine({"-HEADLESS", "-screenshot=shot.png", "-res=1024x576"}, Other, Error)) << *Error;
	EXPECT_TRUE(Other.Viewport.bHeadless);
	EXPECT_EQ(Other.Viewport.ScreenshotPath, TEXT("shot.png"));
	EXPECT_EQ(Other.Frames, 1) << "a screenshot alone is of the first frame";
	EXPECT_EQ(Other.Viewport.Resolution, FIntPoint(1024, 576));
	EXPECT_TRUE(Other.MapName.IsEmpty()) << "no -map: the project's default map";
	EXPECT_EQ(Other.StatsInterval, 0.0) << "no -stats: no statistics lines";
	EXPECT_EQ(Other.Frames, 1);
}

TEST(LaunchOptions, AMissingOrMalformedValueIsRefusedNamingTheOption)
{
	struct FCase
	{
		std::vector<const char*> Args;
		const TCHAR* Message;
	};
	// A value that looks like an option counts as missing: "-map -headless" is refused for that.
	// "-1" after -seed is still read as a value and fails on its range, whose upper end is the
	// largest 32-bit unsigned number. An empty value after '=' is treated like none at all.
	const FCase Cases[] = {
		{{"-map"}, TEXT("-map: a map name must follow")},
		{{"-map", "-headless"}, TEXT("-map: a map name must follow, found the option '-headless'")},
		{{"-map="}, TEXT("-map: a map name must follow")},
		{{"-input", "--nullrhi"}, TEXT("-input: a scripted input file must follow, found the option '--nullrhi'")},
		{{"-screenshot"}, TEXT("-screenshot: a file path must follow")},
		{{"-frames"}, TEXT("-frames: a frame count must follow")},
		{{"-frames", "ten"}, TEXT("-frames: 'ten' is not a positive whole number of frames")},
		{{"-frames=0"}, TEXT("-frames: '0' is not a positive whole number of frames")},
		{{"-seed", "-1"}, TEXT("-seed: '-1' is not a whole number from 0 to 4294967295")},
		{{"-fixedstep", "0"}, TEXT("-fixedstep: '0' is not a step in seconds")},
		{{"-stats"}, TEXT("-stats: an interval in seconds must follow")},
		{{"-stats", "0"}, TEXT("-stats: '0' is not an interval in seconds")},
		{{"-stats=inf"}, TEXT("-stats: 'inf' is not an interval in seconds")},
		{{"-ResX=-5"}, TEXT("-ResX: '-5' is not a positive number of pixels")},
		{{"-res=800by600"}, TEXT("-res: '800by600' is not a size like 1280x720")},
		{{"-headless=yes"}, TEXT("-headless takes no value")},
		{{"-resolution", "4"}, TEXT("unknown option '-resolution'")},
		{{"Demo"}, TEXT("unexpected argument 'Demo': options start with '-'")},
	};
	for (const FCase& Case : Cases)
	{
		FLaunchOptions Options;
		FString Error;
		EXPECT_FALSE(ParseLine(Case.Args, Options, Error)) << Case.Args[0];
		// Contains lets the error carry more text around the expected message.
		EXPECT_TRUE(Error.Contains(Case.Message)) << *Error;
	}
}
