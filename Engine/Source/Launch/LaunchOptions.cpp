/*
 * Turns the command line into launch options, stopping at the first argument that is wrong. Each
 * pass of Parse takes one option, splits off a value after '=' and matches the name without regard
 * to case; the lambdas TakeValue and Flag then enforce whether it has a value. Numbers go through
 * helpers that accept a text only if all of it is a number. A repeated option keeps its last
 * value. Fields set before an error stay set, so the options are complete only when Parse returns
 * true.
 */
#include "LaunchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{
bool ParseInt(const FString& Text, long long& Out)
{
	char* End = nullptr;
	// The C library sets errno on overflow but does not clear it on success, so an old error would
	// otherwise fail a good number. The End tests refuse empty text and trailing characters such
	// as '12x'.
	errno = 0;
	Out = std::strtoll(*Text, &End, 10);
	return errno == 0 && End != *Text && *End == '\0';
}

// strtod also accepts 'inf' and 'nan' without an error, so callers must test the range themselves.
bool ParseFloat(const FString& Text, double& Out)
{
	char* End = nullptr;
	errno = 0;
	Out = std::strtod(*Text, &End);
	return errno == 0 && End != *Text && *End == '\0';
}

// Out is written only on success, so a refused text leaves the caller's earlier value in place.
bool ParsePositive(const FString& Text, int32& Out)
{
	long long Number = 0;
	if (!ParseInt(Text, Number) || Number < 1 || Number > 0x7FFFFFFFll)
	{
		return false;
	}
	Out = int32(Number);
	return true;
}

// "-map -headless" names no map: an argument that starts with '-' is the next option, unless it is a
// number (so that "-seed -1" says what is wrong with -1).
bool IsOption(const char* Arg)
{
	// '-5' and '-.5' count as values here, while '-map' and a lone '-' count as options.
	return Arg[0] == '-' && !(Arg[1] >= '0' && Arg[1] <= '9') && Arg[1] != '.';
}
} // namespace

const TCHAR* FLaunchOptions::Usage()
{
	return TEXT("usage: BrennGame [-map NAME] [-seed N] [-frames N] [-fixedstep SECONDS] [-headless] [-input PATH]\n"
				"                 [-stats SECONDS] [-nullrhi] [-onethread] [-screenshot PATH] [-ResX=W -ResY=H | -res=WxH]");
}

bool FLaunchOptions::Parse(int32 ArgC, const char* const* ArgV, FString& OutError)
{
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		const char* Arg = ArgV[Index];
		if (Arg[0] != '-')
		{
			OutError = FString::Printf(TEXT("unexpected argument '%s': options start with '-'"), Arg);
			return false;
		}
		// One or two dashes mean the same: '--map=Arena' gives the name 'map' and the value
		// 'Arena'.
		const char* Start = Arg[1] == '-' ? Arg + 2 : Arg + 1;
		const char* Equals = std::strchr(Start, '=');
		const FString Name = Equals ? FString(int32(Equals - Start), Start) : FString(Start);
		auto Is = [&Name](const char* Option) { return strcasecmp(*Name, Option) == 0; };

		// The option's value, after '=' or as the next argument; Shown is how messages name the option.
		auto TakeValue = [&](const TCHAR* Shown, const TCHAR* What, FString& OutValue)
		{
			const bool bNextIsOption = !Equals && Index + 1 < ArgC && IsOption(ArgV[Index + 1]);
			if (Equals)
			{
				OutValue = FString(Equals + 1);
			}
			else if (Index + 1 < ArgC && !bNextIsOption)
			{
				// Moving the loop's own Index keeps the value from being read as the next option.
				// A value that starts with '-' and is no number can still be given after '='.
				OutValue = FString(ArgV[++Index]);
			}
			else
			{
				OutValue.Reset();
			}
			// Also catches '-map=' and an empty quoted argument, so a value that passes has at
			// least one character.
			if (OutValue.IsEmpty())
			{
				OutError = bNextIsOption ? FString::Printf(TEXT("%s: %s must follow, found the option '%s'"), Shown, What, ArgV[Index + 1])
										 : FString::Printf(TEXT("%s: %s must follow"), Shown, What);
				return false;
			}
			return true;
		};
		auto Flag = [&](const TCHAR* Shown, bool& OutFlag)
		{
			if (Equals)
			{
				OutError = FString::Printf(TEXT("%s takes no value"), Shown);
				return false;
			}
			OutFlag = true;
			return true;
		};

		FString Value;
		if (Is("headless"))
		{
			if (!Flag(TEXT("-headless"), Viewport.bHeadless))
			{
				return false;
			}
		}
		else if (Is("nullrhi"))
		{
			if (!Flag(TEXT("-nullrhi"), Viewport.bNullRHI))
			{
				return false;
			}
		}
		else if (Is("onethread"))
		{
			if (!Flag(TEXT("-onethread"), Viewport.bSingleThreaded))
			{
				return false;
			}
		}
		else if (Is("help") || Is("h"))
		{
			if (!Flag(TEXT("-help"), bShowHelp))
			{
				return false;
			}
		}
		else if (Is("map"))
		{
			if (!TakeValue(TEXT("-map"), TEXT("a map name"), MapName))
			{
				return false;
			}
		}
		else if (Is("input"))
		{
			if (!TakeValue(TEXT("-input"), TEXT("a scripted input file"), InputPath))
			{
				return false;
			}
		}
		else if (Is("screenshot"))
		{
			if (!TakeValue(TEXT("-screenshot"), TEXT("a file path"), Viewport.ScreenshotPath))
			{
				return false;
			}
		}
		else if (Is("seed"))
		{
			long long Number = 0;
			if (!TakeValue(TEXT("-seed"), TEXT("a whole number"), Value))
			{
				return false;
			}
			// Tested while still 64 bits wide, so 4294967296 is refused instead of wrapping to 0.
			if (!ParseInt(Value, Number) || Number < 0 || Number > 0xFFFFFFFFll)
			{
				OutError = FString::Printf(TEXT("-seed: '%s' is not a whole number from 0 to 4294967295"), *Value);
				return false;
			}
			// Kept apart from the number because 0 is a valid seed and could not stand for 'none
			// given'.
			bHasSeed = true;
			Seed = uint32(Number);
		}
		else if (Is("frames"))
		{
			if (!TakeValue(TEXT("-frames"), TEXT("a frame count"), Value))
			{
				return false;
			}
			if (!ParsePositive(Value, Frames))
			{
				OutError = FString::Printf(TEXT("-frames: '%s' is not a positive whole number of frames"), *Value);
				return false;
			}
		}
		else if (Is("fixedstep"))
		{
			double Number = 0.0;
			if (!TakeValue(TEXT("-fixedstep"), TEXT("a step in seconds"), Value))
			{
				return false;
			}
			// Written as a negated 'above 0' because NaN fails every ordered comparison: 'Number
			// <= 0.0' would let it through. Infinity falls to the upper limit.
			if (!ParseFloat(Value, Number) || !(Number > 0.0) || Number > 10.0)
			{
				OutError = FString::Printf(TEXT("-fixedstep: '%s' is not a step in seconds (above 0, at most 10)"), *Value);
				return false;
			}
			FixedStep = float(Number);
		}
		else if (Is("stats"))
		{
			double Number = 0.0;
			if (!TakeValue(TEXT("-stats"), TEXT("an interval in seconds"), Value))
			{
				return false;
			}
			// There is no upper limit here, so infinity needs its own test.
			if (!ParseFloat(Value, Number) || !(Number > 0.0) || !std::isfinite(Number))
			{
				OutError = FString::Printf(TEXT("-stats: '%s' is not an interval in seconds (above 0)"), *Value);
				return false;
			}
			StatsInterval = Number;
		}
		else if (Is("ResX") || Is("ResY"))
		{
			const bool bX = Is("ResX");
			const TCHAR* Shown = bX ? TEXT("-ResX") : TEXT("-ResY");
			if (!TakeValue(Shown, TEXT("a number of pixels"), Value))
			{
				return false;
			}
			// The conditional picks the field to write, so giving one axis leaves the other as it
			// was.
			if (!ParsePositive(Value, bX ? Viewport.Resolution.X : Viewport.Resolution.Y))
			{
				OutError = FString::Printf(TEXT("%s: '%s' is not a positive number of pixels"), Shown, *Value);
				return false;
			}
		}
		else if (Is("res"))
		{
			if (!TakeValue(TEXT("-res"), TEXT("a size like 1280x720"), Value))
			{
				return false;
			}
			FString Width;
			FString Height;
			FIntPoint Size;
			// Both halves go into a local size first, so a bad height does not leave a new width
			// behind. '1280x' fails because its height is empty.
			if (!Value.Split(TEXT("x"), &Width, &Height) || !ParsePositive(Width, Size.X) || !ParsePositive(Height, Size.Y))
			{
				OutError = FString::Printf(TEXT("-res: '%s' is not a size like 1280x720"), *Value);
				return false;
			}
			Viewport.Resolution = Size;
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown option '%s'"), Arg);
			return false;
		}
	}
	// A screenshot alone is of the first frame.
	if (!Viewport.ScreenshotPath.IsEmpty() && Frames < 0)
	{
		// Decided after the loop, so a -frames anywhere on the line takes precedence, even behind
		// -screenshot.
		Frames = 1;
	}
	return true;
}
