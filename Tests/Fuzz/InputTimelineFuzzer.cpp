// Scripted input timelines (-input files): the reader, then the first frames of the timeline played
// into an input feed.

#include "FuzzProject.h"
#include "FuzzTargets.h"

#include "Input/InputFeed.h"
#include "Input/ScriptedInput.h"
#include "Logging/LogCapture.h"

BRENN_FUZZ_TARGET(InputTimeline)
{
	FFuzzProject::Get();
	FLogCapture Quiet;
	const FString Text(std::string_view(reinterpret_cast<const char*>(Data), Size));
	FScriptedInput Input;
	FString Error;
	if (!FScriptedInput::Parse(Text, TEXT("Fuzz/Input.txt"), Input, Error))
	{
		FuzzCheck(!Error.IsEmpty() && Input.IsEmpty(), "a refused timeline says why and keeps nothing");
		return 0;
	}
	FInputFeed Feed;
	const int32 LastFrame = FMath::Min(Input.GetLastFrame(), 300);
	for (int32 Frame = 0; Frame <= LastFrame; ++Frame)
	{
		Input.Feed(Frame, Feed);
	}
	return 0;
}
