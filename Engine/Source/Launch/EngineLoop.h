#pragma once

#include "CoreMinimal.h"
#include "GameViewport.h"
#include "LaunchOptions.h"
#include "RenderingThreadTimes.h"

class UEngine;

// The program around the engine: start-up (modules, reflection, config, the viewport and its RHI, sound,
// the engine and its first map), the frames, and shut-down with a short report of what ran.
class FEngineLoop
{
public:
	// False (with the message printed) when start-up failed; the exit code is then 1.
	bool Init(const FLaunchOptions& InOptions);
	// Runs frames until the frame count is reached or the player quits (window closed, Escape). False
	// when the run did not give what was asked of it (a screenshot that could not be written).
	bool Run();
	// Safe after a failed Init.
	void Exit();

	bool IsHeadless() const { return bHeadless; }

private:
	// False when a screenshot was asked for and could not be written.
	bool PrintReport() const;
	// The -stats line: game time, live objects (and those the last collection left), actors by class.
	void PrintStats(int32 FramesDone, double WallSecondsSoFar) const;
	// The report's line on where a frame's time went: game thread, render thread, GPU wait.
	void PrintFrameTimes() const;

	FLaunchOptions Options;
	FGameViewport Viewport;
	UEngine* Engine = nullptr;
	FString MapName;
	FString RHIName;
	bool bHeadless = true;
	int32 FramesRun = 0;
	double GameSeconds = 0.0;
	double WallSeconds = 0.0;
	double GameThreadSeconds = 0.0;   // in the engine's frames, waits for the render thread included
	FRenderingThreadTimes FrameTimes; // of the frames run
};
