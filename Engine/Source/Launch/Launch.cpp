/*
 * Parses the options, then starts, runs and shuts down the engine loop; exit code 2 means bad
 * arguments, 1 a failed start or run, 0 success or help.
 */
#include "CoreMinimal.h"
#include "EngineLoop.h"
#include "LaunchOptions.h"

#include <cstdio>

int main(int argc, char** argv)
{
	FLaunchOptions Options;
	FString Error;
	if (!Options.Parse(argc, argv, Error))
	{
		std::fprintf(stderr, "BrennGame: %s\n%s\n", *Error, FLaunchOptions::Usage());
		return 2;
	}
	if (Options.bShowHelp)
	{
		std::printf("%s\n", FLaunchOptions::Usage());
		return 0;
	}
	FEngineLoop Loop;
	if (!Loop.Init(Options))
	{
		Loop.Exit();
		return 1;
	}
	const bool bRanAsAsked = Loop.Run();
	Loop.Exit();
	return bRanAsAsked ? 0 : 1;
}
