#include "CoreMinimal.h"
#include "EngineLoop.h"
#include "GameViewport.h"
#include "LaunchOptions.h"

#include <cstdio>

int main(int argc, char** argv)
{
	FLaunchOptions Options;
	FGameViewportOptions ViewportOptions;
	FString Error;
	if (!Options.Parse(argc, argv, Error) || !FGameViewportOptions::Parse(argc, argv, ViewportOptions, Error))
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
	if (!Loop.Init(Options, ViewportOptions))
	{
		Loop.Exit();
		return 1;
	}
	Loop.Run();
	Loop.Exit();
	return 0;
}
