#include "LaunchOptions.h"

#include "GameViewport.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace
{
bool ParseInt(const char* Text, long long& Out)
{
	char* End = nullptr;
	errno = 0;
	Out = std::strtoll(Text, &End, 10);
	return errno == 0 && End != Text && *End == '\0';
}

bool ParseFloat(const char* Text, double& Out)
{
	char* End = nullptr;
	errno = 0;
	Out = std::strtod(Text, &End);
	return errno == 0 && End != Text && *End == '\0';
}
} // namespace

const TCHAR* FLaunchOptions::Usage()
{
	return TEXT("usage: BrennGame [-map NAME] [-seed N] [-frames N] [-fixedstep SECONDS] [-headless] [-input PATH]\n"
				"                 [-nullrhi] [-onethread] [-screenshot PATH] [-ResX=W -ResY=H | -res=WxH]");
}

bool FLaunchOptions::Parse(int32 ArgC, const char* const* ArgV, FString& OutError)
{
	for (int32 Index = 1; Index < ArgC; ++Index)
	{
		const char* Arg = ArgV[Index];
		// Options are case-insensitive and take one or two leading dashes.
		const char* Name = Arg[0] == '-' ? (Arg[1] == '-' ? Arg + 2 : Arg + 1) : Arg;
		auto Is = [Name](const char* Option) { return strcasecmp(Name, Option) == 0; };
		auto Value = [&](const char*& Out)
		{
			if (Index + 1 >= ArgC)
			{
				OutError = FString::Printf(TEXT("%s needs a value"), Arg);
				return false;
			}
			Out = ArgV[++Index];
			return true;
		};

		const char* Text = nullptr;
		if (Is("headless"))
		{
			bHeadless = true;
		}
		else if (Is("help") || Is("h"))
		{
			bShowHelp = true;
		}
		else if (Is("map"))
		{
			if (!Value(Text))
			{
				return false;
			}
			MapName = Text;
		}
		else if (Is("seed"))
		{
			long long Number = 0;
			if (!Value(Text) || !ParseInt(Text, Number) || Number < 0 || Number > 0xFFFFFFFFll)
			{
				OutError = OutError.IsEmpty() ? FString::Printf(TEXT("-seed: '%s' is not a whole number from 0 to 4294967295"), Text)
											  : OutError;
				return false;
			}
			bHasSeed = true;
			Seed = uint32(Number);
		}
		else if (Is("frames"))
		{
			long long Number = 0;
			if (!Value(Text) || !ParseInt(Text, Number) || Number < 0 || Number > 0x7FFFFFFFll)
			{
				OutError = OutError.IsEmpty() ? FString::Printf(TEXT("-frames: '%s' is not a whole number of frames"), Text) : OutError;
				return false;
			}
			Frames = int32(Number);
		}
		else if (Is("fixedstep"))
		{
			double Number = 0.0;
			if (!Value(Text) || !ParseFloat(Text, Number) || !(Number > 0.0) || Number > 10.0)
			{
				OutError = OutError.IsEmpty()
					? FString::Printf(TEXT("-fixedstep: '%s' is not a step in seconds (above 0, at most 10)"), Text)
					: OutError;
				return false;
			}
			FixedStep = float(Number);
		}
		else if (Is("input"))
		{
			if (!Value(Text))
			{
				return false;
			}
			InputPath = Text;
		}
		else if (const int32 ViewportArguments = FGameViewportOptions::CountViewportArguments(ArgC, ArgV, Index))
		{
			// The viewport reads these itself (and says what is wrong with their values).
			Index += ViewportArguments - 1;
		}
		else
		{
			OutError = FString::Printf(TEXT("unknown option '%s'"), Arg);
			return false;
		}
	}
	return true;
}
