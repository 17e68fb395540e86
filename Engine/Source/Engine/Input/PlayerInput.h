#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Input/InputCoreTypes.h"
#include "Input/InputSettings.h"

class UInputComponent;

// What one key did and reads this frame.
struct FKeyState
{
	float RawValue = 0.f; // before the axis properties (dead zone, sensitivity ...)
	float Value = 0.f;    // what axis mappings read: 1 or 0 for buttons, the shaped value for axes
	float AmountDepressed = 1.f;
	float LastUpDownTransitionTime = 0.f; // input clock seconds
	bool bDown = false;
	bool bConsumed = false; // a binding higher on the input stack used it this frame
	float RawValueAccumulator = 0.f;
	int32 SampleCountAccumulator = 0;
	// Sequence numbers of the events of each kind: gathered since the last frame, and those of this frame.
	TArray<uint32> EventAccumulator[IE_MAX];
	TArray<uint32> EventCounts[IE_MAX];
};

// The key state of one player and the evaluation of its bindings. Raw events arrive at any time through
// InputKey and InputAxis; once per frame ProcessInputStack makes them this frame's events (what
// WasJustPressed reads until the next frame) and runs the bindings of the input stack.
UCLASS()
class ENGINE_API UPlayerInput : public UObject
{
	GENERATED_CLASS(UPlayerInput, UObject)
public:
	UPlayerInput();

	// Mappings in use: those of the input settings, plus any added at run time.
	UPROPERTY() TArray<FInputActionKeyMapping> ActionMappings;
	UPROPERTY() TArray<FInputAxisKeyMapping> AxisMappings;
	UPROPERTY() TArray<FInputAxisConfigEntry> AxisConfig;

	// A key went down (IE_Pressed; a press of a held key counts as IE_Repeat) or up (IE_Released; ignored
	// for a key that is not down). Returns whether the event was taken.
	bool InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed = 1.f, bool bGamepad = false);
	// Motion of an axis key: mouse deltas add up over a frame; other axes report their mean sample.
	bool InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples = 1, bool bGamepad = false);

	// Once per frame. The stack's last component is asked first; a consuming binding hides its keys from
	// the components below, and a component with bBlockInput hides everything. Action and key handlers
	// run in the order their events happened, then the axis handlers.
	void ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused);

	// Releases every held key: the releases are dispatched with the next frame.
	void FlushPressedKeys();

	bool IsPressed(const FKey& Key) const;
	// Went down (or up) in the frame processed last.
	bool WasJustPressed(const FKey& Key) const;
	bool WasJustReleased(const FKey& Key) const;
	// Seconds the key has been held, 0 when it is up.
	float GetTimeDown(const FKey& Key) const;
	float GetKeyValue(const FKey& Key) const;
	float GetRawKeyValue(const FKey& Key) const;
	bool IsShiftPressed() const;
	bool IsCtrlPressed() const;
	bool IsAltPressed() const;
	bool IsCmdPressed() const;

	void AddActionMapping(const FInputActionKeyMapping& KeyMapping);
	void AddAxisMapping(const FInputAxisKeyMapping& KeyMapping);
	// Takes the mappings of the input settings again (dropping run-time additions when asked).
	void ForceRebuildingKeyMaps(bool bRestoreDefaults = false);

	// Seconds of the input clock (sum of the frames processed).
	float GetInputTime() const { return InputTime; }

private:
	void ConditionalBuildKeyMappings();
	bool ModifiersHeld(bool bShift, bool bCtrl, bool bAlt, bool bCmd) const;
	float MassageAxisInput(const FKey& Key, float RawValue) const;
	const FKeyState* FindState(const FKey& Key) const { return KeyStateMap.Find(Key); }

	TMap<FKey, FKeyState> KeyStateMap;
	uint32 EventCount = 0;
	float InputTime = 0.f;
	uint32 SettingsRevision = 0;
	bool bKeyMapsBuilt = false;
};
