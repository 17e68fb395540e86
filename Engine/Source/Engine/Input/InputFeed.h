#pragma once

#include "EngineModule.h"
#include "Input/InputCoreTypes.h"

class UPlayerInput;

// Where the devices of the game deliver raw input: the window backend (keyboard, mouse, resizes) and
// scripted input for tests and headless runs. Events wait here in arrival order until the player
// controller takes them at the start of its frame (DeliverTo); the cursor position and the viewport
// size are kept as state. Game thread only.
class ENGINE_API FInputFeed
{
public:
	FInputFeed() = default;

	// The feed the game's devices write to and the first local player reads.
	static FInputFeed& Get();

	// Keys by their engine names (EKeys). Unknown names are dropped with a warning, once per name.
	void KeyDown(const FKey& Key);
	void KeyUp(const FKey& Key);
	void KeyDown(const TCHAR* KeyName) { KeyDown(FKey(KeyName)); }
	void KeyUp(const TCHAR* KeyName) { KeyUp(FKey(KeyName)); }
	// Relative mouse motion in pixels; DeltaY is positive when the mouse moves up (away from the player).
	void MouseMove(float DeltaX, float DeltaY);
	// One wheel notch is 1; positive away from the player.
	void MouseWheel(float Delta);
	// The cursor in pixels from the top left corner of the viewport.
	void SetMousePosition(float X, float Y);
	// The window lost focus: every key still held is released.
	void ReleaseAllKeys();

	void SetViewportSize(int32 SizeX, int32 SizeY);
	FIntPoint GetViewportSize() const { return ViewportSize; }
	// False until a position was given.
	bool GetMousePosition(float& OutX, float& OutY) const;
	bool IsKeyHeld(const FKey& Key) const { return HeldKeys.Contains(Key); }

	// Hands every waiting event to PlayerInput in arrival order and forgets them.
	void DeliverTo(UPlayerInput* PlayerInput, float DeltaTime);
	int32 GetNumPendingEvents() const { return Pending.Num(); }

	// Forgets events, held keys and the cursor; the viewport size stays.
	void Reset();

private:
	enum class EKind : uint8
	{
		KeyDown,
		KeyUp,
		Axis,
	};
	struct FEvent
	{
		EKind Kind = EKind::KeyDown;
		FKey Key;
		float Value = 0.f;
	};
	void Push(const FEvent& Event);

	TArray<FEvent> Pending;
	TArray<FKey> HeldKeys;
	TArray<FName> WarnedNames;
	FIntPoint ViewportSize = FIntPoint(1280, 720);
	float MouseX = 0.f;
	float MouseY = 0.f;
	bool bHasMousePosition = false;
	bool bWarnedOverflow = false;
};
