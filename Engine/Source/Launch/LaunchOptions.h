#pragma once

#include "CoreMinimal.h"
#include "GameViewport.h"

// What the command line asks of a run; the one reader of the game's options.
//   -map NAME        the map to start ("/Game/Maps/Name", a name in Content/Maps, or a .json path);
//                    default: the project's GameDefaultMap
//   -seed N          seeds the C run-time generator (FCrtRandom) so a run repeats
//   -frames N        stop after N frames (headless default 300; windowed: until the window closes)
//   -fixedstep S     seconds of game time per frame (headless default 1/60; windowed: real time)
//   -stats S         a line every S seconds of game time: live objects, actors by class (long runs)
//   -headless        no window: fixed steps, no display needed
//   -input PATH      a scripted-input timeline (FScriptedInput's text form) played from the first frame
//   -nullrhi         nothing is drawn
//   -onethread       render commands run inline on the game thread
//   -screenshot PATH a PNG of the last frame (alone: of the first frame, and the run stops there)
//   -ResX=W -ResY=H, -res=WxH   the window or headless target size
// Options take one or two leading dashes and any case. A value follows as the next argument or after
// '=' ("-frames 10", "-frames=10"); the next argument is not taken as a value when it is an option.
struct FLaunchOptions
{
	FString MapName;
	bool bHasSeed = false;
	uint32 Seed = 1;
	int32 Frames = -1;          // -1: until quit (windowed) or the headless default
	float FixedStep = 0.f;      // 0: real time (windowed) or the headless default
	double StatsInterval = 0.0; // seconds of game time between two statistics lines; 0: none
	bool bShowHelp = false;
	FString InputPath; // empty: no scripted input
	FGameViewportOptions Viewport;

	// False with a message naming the option for an unknown option or a missing or malformed value.
	bool Parse(int32 ArgC, const char* const* ArgV, FString& OutError);
	static const TCHAR* Usage();
};
