#pragma once

#include "EngineModule.h"
#include "Input/InputCoreTypes.h"

#include <functional>

class FInputFeed;
class UWorld;

// A timeline of input for tests and headless runs: key downs and ups, mouse motion and cursor positions
// by frame number (0 is the first frame the engine runs). Built in code or read from a text file:
//
//   # frame  event     arguments           (one event a line; '#' starts a comment)
//   0        down      W                   key down (engine key names)
//   30       up        W
//   12       tap       LeftMouseButton 3   down now, up 3 frames later (1 when left out)
//   5        mouse     640 360             cursor position in pixels from the top left
//   6        move      4 -2                relative mouse motion in pixels (positive Y is up)
//   7        wheel     1                   wheel notches
//   0        viewport  1280 720            viewport size in pixels
//
// Events of one frame are delivered in the order they were given (file order for a file).
class ENGINE_API FScriptedInput
{
public:
	FScriptedInput& KeyDown(int32 Frame, const FKey& Key);
	FScriptedInput& KeyUp(int32 Frame, const FKey& Key);
	FScriptedInput& Tap(int32 Frame, const FKey& Key, int32 HoldFrames = 1);
	FScriptedInput& MouseMove(int32 Frame, float DeltaX, float DeltaY);
	FScriptedInput& MousePosition(int32 Frame, float X, float Y);
	FScriptedInput& MouseWheel(int32 Frame, float Delta);
	FScriptedInput& ViewportSize(int32 Frame, int32 SizeX, int32 SizeY);

	// Reads a timeline. On any bad line nothing is kept and OutError says "file:line: field: what".
	static bool Parse(const FString& Text, const FString& SourceName, FScriptedInput& OutInput, FString& OutError);
	// The same from a file; the error is also logged.
	static bool LoadFromFile(const FString& Path, FScriptedInput& OutInput, FString* OutError = nullptr);

	// Writes the events of Frame into Feed.
	void Feed(int32 Frame, FInputFeed& Feed) const;
	// A frame hook for the engine (UEngine::ProcessInputHook) that plays a copy of this timeline into
	// Feed (the game's feed when none), one frame per call, starting at frame 0.
	std::function<void(UWorld*, float)> MakeInputHook(FInputFeed* Feed = nullptr) const;

	// The last frame with an event; INDEX_NONE when there is none.
	int32 GetLastFrame() const;
	int32 Num() const { return Events.Num(); }
	bool IsEmpty() const { return Events.IsEmpty(); }
	void Empty() { Events.Empty(); }

private:
	enum class EKind : uint8
	{
		KeyDown,
		KeyUp,
		MouseMove,
		MousePosition,
		MouseWheel,
		ViewportSize,
	};
	struct FEvent
	{
		int32 Frame = 0;
		EKind Kind = EKind::KeyDown;
		FKey Key;
		float A = 0.f;
		float B = 0.f;
		FIntPoint Size = FIntPoint(0, 0); // viewport events, in whole pixels: a float would round large sizes
	};
	FScriptedInput& Insert(const FEvent& Event);

	TArray<FEvent> Events; // by frame, then in insertion order
};
