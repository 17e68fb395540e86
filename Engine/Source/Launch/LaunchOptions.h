#pragma once

#include "CoreMinimal.h"

// What the command line asks of a run.
//   -map NAME        the map to start ("/Game/Maps/Name", a name in Content/Maps, or a .json path);
//                    default: the project's GameDefaultMap
//   -seed N          seeds the C run-time generator (FCrtRandom) so a run repeats
//   -frames N        stop after N frames (headless default 300; windowed: until the window closes)
//   -fixedstep S     seconds of game time per frame (headless default 1/60; windowed: real time)
//   -headless        no window: fixed steps, no display needed
//   -input PATH      a scripted-input timeline (FScriptedInput's text form) played from the first frame
// The viewport's options (-nullrhi, -onethread, -screenshot PATH, -ResX/-ResY/-res=WxH, and the
// -frames=N spelling) are left to FGameViewportOptions and skipped here.
struct FLaunchOptions
{
	FString MapName;
	bool bHasSeed = false;
	uint32 Seed = 1;
	int32 Frames = -1;     // -1: until quit (windowed) or the headless default
	float FixedStep = 0.f; // 0: real time (windowed) or the headless default
	bool bHeadless = false;
	bool bShowHelp = false;
	FString InputPath; // empty: no scripted input

	// False with a message for an unknown option or a missing or malformed value.
	bool Parse(int32 ArgC, const char* const* ArgV, FString& OutError);
	static const TCHAR* Usage();
};
