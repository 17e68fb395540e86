#pragma once

#include "CoreMinimal.h"
#include "LaunchOptions.h"

class UEngine;

// The program around the engine: start-up (modules, reflection, config, the engine and its first
// map), the frames, and shut-down with a short report of what ran.
class FEngineLoop
{
public:
	// False (with the message printed) when start-up failed; the exit code is then 1.
	bool Init(const FLaunchOptions& InOptions);
	// Runs frames until the frame count is reached.
	void Run();
	void Exit();

private:
	void PrintReport() const;

	FLaunchOptions Options;
	UEngine* Engine = nullptr;
	FString MapName;
	int32 FramesRun = 0;
	double GameSeconds = 0.0;
	double WallSeconds = 0.0;
};
