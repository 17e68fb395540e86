/*
 * Collects one player's key and axis events as they arrive and, once per frame, turns them into
 * calls of the bound handlers. InputKey and InputAxis only update key state and accumulators in
 * KeyStateMap. ProcessInputStack then moves these into the frame's events and values, walks the
 * components from the top of the stack down, marking used keys as consumed, and calls the gathered
 * handlers last. The mappings that link names to keys come from the input settings and are
 * refreshed when the settings' revision changes.
 */
#include "Input/PlayerInput.h"

#include "Components/InputComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UPlayerInput, "/Script/Engine", CLASS_RequiredAPI | CLASS_Transient)
{
	Builder.Property("ActionMappings", &UPlayerInput::ActionMappings);
	Builder.Property("AxisMappings", &UPlayerInput::AxisMappings);
	Builder.Property("AxisConfig", &UPlayerInput::AxisConfig);
}

namespace
{
// Picks the axes that are summed over a frame and fall back to 0 without events; other axes are
// averaged and keep their last value.
bool IsMouseAxis(const FKey& Key)
{
	return Key == EKeys::MouseX || Key == EKeys::MouseY || Key == EKeys::MouseWheelAxis;
}

// A handler call put off until the stack has been read. It holds its own delegate, so it does not
// depend on the binding still being there. EventIndex is the number InputKey gave the event and
// decides the calling order.
struct FPendingAction
{
	uint32 EventIndex = 0;
	FInputActionUnifiedDelegate Delegate;
	FKey Key;
};

struct FPendingAxis
{
	FInputAxisUnifiedDelegate Delegate;
	float Value = 0.f;
};
} // namespace

UPlayerInput::UPlayerInput() = default;

// The first build copies the settings; a later revision change merges them instead, so that
// mappings added at run time survive.
void UPlayerInput::ConditionalBuildKeyMappings()
{
	const UInputSettings* Settings = UInputSettings::GetInputSettings();
	if (!bKeyMapsBuilt || SettingsRevision != Settings->GetRevision())
	{
		ForceRebuildingKeyMaps(!bKeyMapsBuilt);
	}
}

void UPlayerInput::ForceRebuildingKeyMaps(bool bRestoreDefaults)
{
	const UInputSettings* Settings = UInputSettings::GetInputSettings();
	if (bRestoreDefaults)
	{
		ActionMappings = Settings->ActionMappings;
		AxisMappings = Settings->AxisMappings;
	}
	else
	{
		// AddUnique compares whole mappings: the same action and key with another modifier is a
		// separate entry.
		for (const FInputActionKeyMapping& Mapping : Settings->ActionMappings)
		{
			ActionMappings.AddUnique(Mapping);
		}
		for (const FInputAxisKeyMapping& Mapping : Settings->AxisMappings)
		{
			AxisMappings.AddUnique(Mapping);
		}
	}
	// Replaced in both modes, unlike the mappings, which are merged when defaults are not
	// restored.
	AxisConfig = Settings->AxisConfig;
	SettingsRevision = Settings->GetRevision();
	bKeyMapsBuilt = true;
}

void UPlayerInput::AddActionMapping(const FInputActionKeyMapping& KeyMapping)
{
	// Must come first: the initial build assigns the whole array and would discard a mapping added
	// before it.
	ConditionalBuildKeyMappings();
	ActionMappings.AddUnique(KeyMapping);
}

void UPlayerInput::AddAxisMapping(const FInputAxisKeyMapping& KeyMapping)
{
	ConditionalBuildKeyMappings();
	AxisMappings.AddUnique(KeyMapping);
}

bool UPlayerInput::InputKey(const FKey& Key, EInputEvent Event, float AmountDepressed, bool bGamepad)
{
	(void)bGamepad;
	if (Event >= IE_MAX || Key.GetFName().IsNone())
	{
		return false;
	}
	// A key gets its state with its first event, so the AnyKey loops see only keys that have had
	// one.
	FKeyState& State = KeyStateMap.FindOrAdd(Key);
	switch (Event)
	{
		case IE_Pressed:
			if (State.bDown)
			{
				// A repeat is recorded as an event but keeps the original press time and
				// AmountDepressed, so GetTimeDown goes on counting from the first press.
				Event = IE_Repeat;
				break;
			}
			State.bDown = true;
			State.AmountDepressed = AmountDepressed;
			State.LastUpDownTransitionTime = InputTime;
			break;
		case IE_Released:
			if (!State.bDown)
			{
				return false;
			}
			State.bDown = false;
			State.LastUpDownTransitionTime = InputTime;
			break;
		default:
			break;
	}
	// One counter serves all keys, which lets ProcessInputStack restore the order across keys.
	// Press, press again and release within one frame give Pressed 1, Repeat 2 and Released 3; the
	// key then ends up not down, yet counts as both just pressed and just released.
	State.EventAccumulator[Event].Add(++EventCount);
	return true;
}

bool UPlayerInput::InputAxis(const FKey& Key, float Delta, float DeltaTime, int32 NumSamples, bool bGamepad)
{
	(void)DeltaTime;
	(void)bGamepad;
	if (Key.GetFName().IsNone())
	{
		return false;
	}
	FKeyState& State = KeyStateMap.FindOrAdd(Key);
	State.RawValueAccumulator += Delta;
	// Delta counts as the total of its samples. At least one sample is counted, so the mean never
	// divides by zero and the event is not mistaken for silence.
	State.SampleCountAccumulator += FMath::Max(NumSamples, 1);
	return true;
}

// Applies dead zone, exponent, sensitivity and inversion, in that order. With DeadZone 0.2,
// Exponent 2 and Sensitivity 1, a raw 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 and then 0.25; a raw
// -0.6 gives -0.25. Nothing is clamped, so a raw value above 1 stays above 1. A key without an
// entry passes through unchanged.
float UPlayerInput::MassageAxisInput(const FKey& Key, float RawValue) const
{
	const FInputAxisConfigEntry* Entry = AxisConfig.FindByPredicate(
		[&Key](const FInputAxisConfigEntry& Candidate) { return Candidate.AxisKeyName == Key.GetFName(); });
	if (!Entry)
	{
		return RawValue;
	}
	const FInputAxisProperties& Properties = Entry->AxisProperties;
	float Value = RawValue;
	if (Properties.DeadZone > 0.f)
	{
		const float Magnitude = FMath::Abs(Value);
		Value = Magnitude <= Properties.DeadZone
			? 0.f
			: (Value < 0.f ? -1.f : 1.f) * (Magnitude - Properties.DeadZone) / FMath::Max(1.f - Properties.DeadZone, SMALL_NUMBER);
	}
	if (Properties.Exponent != 1.f)
	{
		// The sign is kept apart because Pow of a negative base with a fractional exponent is not
		// a number.
		Value = (Value < 0.f ? -1.f : 1.f) * FMath::Pow(FMath::Abs(Value), Properties.Exponent);
	}
	Value *= Properties.Sensitivity;
	return Properties.bInvert ? -Value : Value;
}

bool UPlayerInput::ModifiersHeld(bool bShift, bool bCtrl, bool bAlt, bool bCmd) const
{
	// Only demands modifiers, never forbids them: a mapping without bShift also matches while
	// Shift is held.
	return (!bShift || IsShiftPressed()) && (!bCtrl || IsCtrlPressed()) && (!bAlt || IsAltPressed()) && (!bCmd || IsCmdPressed());
}

void UPlayerInput::ProcessInputStack(const TArray<UInputComponent*>& InputComponentStack, float DeltaTime, bool bGamePaused)
{
	ConditionalBuildKeyMappings();
	InputTime += DeltaTime;

	for (auto& Pair : KeyStateMap)
	{
		const FKey& Key = Pair.Key;
		FKeyState& State = Pair.Value;
		for (int32 Event = 0; Event < IE_MAX; ++Event)
		{
			// Events that handlers raise later in this call land in the emptied accumulator and
			// are dispatched next frame.
			State.EventCounts[Event] = MoveTemp(State.EventAccumulator[Event]);
			State.EventAccumulator[Event].Reset();
		}
		if (Key.IsFloatAxis())
		{
			if (State.SampleCountAccumulator > 0)
			{
				// Samples of 0.4 and 0.8 give 1.2 on a mouse axis but 0.6 on another axis. Without
				// samples, a non-mouse axis keeps its previous RawValue.
				State.RawValue = IsMouseAxis(Key) ? State.RawValueAccumulator
												  : State.RawValueAccumulator / float(State.SampleCountAccumulator);
			}
			else if (IsMouseAxis(Key))
			{
				State.RawValue = 0.f; // mouse axes are motion: no event, no motion
			}
			State.Value = MassageAxisInput(Key, State.RawValue);
		}
		else
		{
			// Reads the state at the end of the frame: a key tapped between two frames has value
			// 0, though its press and release events are still delivered.
			State.RawValue = State.bDown ? State.AmountDepressed : 0.f;
			State.Value = State.RawValue;
		}
		State.RawValueAccumulator = 0.f;
		State.SampleCountAccumulator = 0;
		State.bConsumed = false;
	}

	TArray<FPendingAction> PendingActions;
	TArray<FPendingAxis> PendingAxes;
	TArray<FKey> KeysToConsume;

	// The events of one key of this frame that a binding may take (none when a higher binding used the key).
	auto CollectEvents = [this, &PendingActions, &KeysToConsume](const FKey& Key, EInputEvent KeyEvent,
							 const FInputActionUnifiedDelegate& Delegate, bool bConsume, bool bPaired)
	{
		// A key that was consumed by a higher component, or never had an event, yields nothing.
		FKeyState* State = KeyStateMap.Find(Key);
		if (!State || State->bConsumed)
		{
			return;
		}
		const TArray<uint32>& Events = State->EventCounts[KeyEvent];
		if (Events.Num() > 0)
		{
			for (uint32 EventIndex : Events)
			{
				FPendingAction Pending;
				Pending.EventIndex = EventIndex;
				Pending.Delegate = Delegate;
				Pending.Key = Key;
				PendingActions.Add(MoveTemp(Pending));
			}
			if (bConsume)
			{
				KeysToConsume.AddUnique(Key);
			}
		}
		else if (bPaired && bConsume && State->bDown)
		{
			// A held key of a paired action stays with this component, so that its release comes back here.
			KeysToConsume.AddUnique(Key);
		}
	};

	// Walks from the last component, the top of the stack, downwards.
	for (int32 StackIndex = InputComponentStack.Num() - 1; StackIndex >= 0; --StackIndex)
	{
		UInputComponent* Component = InputComponentStack[StackIndex];
		if (!IsValid(Component))
		{
			continue;
		}
		// Keys are gathered per component and marked only after all its bindings were read, so
		// bindings of one component can share a key even when they consume it.
		KeysToConsume.Reset();

		for (int32 BindingIndex = 0; BindingIndex < Component->GetNumActionBindings(); ++BindingIndex)
		{
			const FInputActionBinding& Binding = Component->GetActionBinding(BindingIndex);
			if (bGamePaused && !Binding.bExecuteWhenPaused)
			{
				continue;
			}
			for (const FInputActionKeyMapping& Mapping : ActionMappings)
			{
				if (Mapping.ActionName != Binding.GetActionName() ||
					!ModifiersHeld(Mapping.bShift, Mapping.bCtrl, Mapping.bAlt, Mapping.bCmd))
				{
					continue;
				}
				if (Mapping.Key == EKeys::AnyKey)
				{
					// AnyKey stands for each button that has a state; float axes are left out.
					for (auto& Pair : KeyStateMap)
					{
						if (!Pair.Key.IsFloatAxis())
						{
							CollectEvents(Pair.Key, Binding.KeyEvent, Binding.ActionDelegate, Binding.bConsumeInput, Binding.bPaired);
						}
					}
				}
				else
				{
					CollectEvents(Mapping.Key, Binding.KeyEvent, Binding.ActionDelegate, Binding.bConsumeInput, Binding.bPaired);
				}
			}
		}

		for (const FInputKeyBinding& Binding : Component->KeyBindings)
		{
			if ((bGamePaused && !Binding.bExecuteWhenPaused) ||
				!ModifiersHeld(Binding.Chord.bShift, Binding.Chord.bCtrl, Binding.Chord.bAlt, Binding.Chord.bCmd))
			{
				continue;
			}
			CollectEvents(Binding.Chord.Key, Binding.KeyEvent, Binding.KeyDelegate, Binding.bConsumeInput, false);
		}

		for (FInputAxisBinding& Binding : Component->AxisBindings)
		{
			if (bGamePaused && !Binding.bExecuteWhenPaused)
			{
				continue;
			}
			float Value = 0.f;
			for (const FInputAxisKeyMapping& Mapping : AxisMappings)
			{
				if (Mapping.AxisName != Binding.AxisName)
				{
					continue;
				}
				const FKeyState* State = FindState(Mapping.Key);
				if (State && !State->bConsumed)
				{
					// Keys of one axis add up: with scales 1 and -1 on two held buttons, the sum
					// is 0. A consuming binding claims its keys even when they read 0.
					Value += State->Value * Mapping.Scale;
					if (Binding.bConsumeInput)
					{
						KeysToConsume.AddUnique(Mapping.Key);
					}
				}
			}
			Binding.AxisValue = Value;
			if (Binding.AxisDelegate.IsBound())
			{
				PendingAxes.Add(FPendingAxis{Binding.AxisDelegate, Value});
			}
		}

		for (FInputAxisKeyBinding& Binding : Component->AxisKeyBindings)
		{
			if (bGamePaused && !Binding.bExecuteWhenPaused)
			{
				continue;
			}
			const FKeyState* State = FindState(Binding.AxisKey);
			const bool bAvailable = State && !State->bConsumed;
			// A key taken by a higher component reads 0 here, and a bound delegate is still called
			// with that 0.
			Binding.AxisValue = bAvailable ? State->Value : 0.f;
			if (bAvailable && Binding.bConsumeInput)
			{
				KeysToConsume.AddUnique(Binding.AxisKey);
			}
			if (Binding.AxisDelegate.IsBound())
			{
				PendingAxes.Add(FPendingAxis{Binding.AxisDelegate, Binding.AxisValue});
			}
		}

		for (const FKey& Key : KeysToConsume)
		{
			if (FKeyState* State = KeyStateMap.Find(Key))
			{
				State->bConsumed = true;
			}
		}
		// Tested after this component's own bindings were read, so it blocks only the components
		// below.
		if (Component->bBlockInput)
		{
			break;
		}
	}

	// Handlers run after the whole stack was read, so that a handler changing bindings or the stack
	// affects the next frame only.
	PendingActions.StableSort([](const FPendingAction& A, const FPendingAction& B) { return A.EventIndex < B.EventIndex; });
	for (const FPendingAction& Pending : PendingActions)
	{
		Pending.Delegate.Execute(Pending.Key);
	}
	// Axis handlers run on every processed frame, also with value 0, unless their binding was
	// skipped or blocked.
	for (const FPendingAxis& Pending : PendingAxes)
	{
		Pending.Delegate.Execute(Pending.Value);
	}
}

// The keys read as up at once, but their release handlers wait for the next ProcessInputStack.
// Held keys are listed first, so InputKey does not work on the map while it is being iterated.
void UPlayerInput::FlushPressedKeys()
{
	TArray<FKey> HeldKeys;
	for (const auto& Pair : KeyStateMap)
	{
		if (Pair.Value.bDown)
		{
			HeldKeys.Add(Pair.Key);
		}
	}
	for (const FKey& Key : HeldKeys)
	{
		InputKey(Key, IE_Released);
	}
}

// Answers from the live state, which InputKey changes immediately, not from the last processed
// frame.
bool UPlayerInput::IsPressed(const FKey& Key) const
{
	if (Key == EKeys::AnyKey)
	{
		for (const auto& Pair : KeyStateMap)
		{
			if (Pair.Value.bDown && !Pair.Key.IsFloatAxis())
			{
				return true;
			}
		}
		return false;
	}
	const FKeyState* State = FindState(Key);
	return State && State->bDown;
}

bool UPlayerInput::WasJustPressed(const FKey& Key) const
{
	if (Key == EKeys::AnyKey)
	{
		for (const auto& Pair : KeyStateMap)
		{
			if (!Pair.Key.IsFloatAxis() && Pair.Value.EventCounts[IE_Pressed].Num() > 0)
			{
				return true;
			}
		}
		return false;
	}
	const FKeyState* State = FindState(Key);
	return State && State->EventCounts[IE_Pressed].Num() > 0;
}

bool UPlayerInput::WasJustReleased(const FKey& Key) const
{
	const FKeyState* State = FindState(Key);
	return State && State->EventCounts[IE_Released].Num() > 0;
}

float UPlayerInput::GetTimeDown(const FKey& Key) const
{
	const FKeyState* State = FindState(Key);
	// The clock moves only in ProcessInputStack. A key pressed between frames at clock 2.0 reads 0
	// until the next frame; after one of 0.016 seconds it reads 0.016.
	return State && State->bDown ? InputTime - State->LastUpDownTransitionTime : 0.f;
}

float UPlayerInput::GetKeyValue(const FKey& Key) const
{
	const FKeyState* State = FindState(Key);
	return State ? State->Value : 0.f;
}

float UPlayerInput::GetRawKeyValue(const FKey& Key) const
{
	const FKeyState* State = FindState(Key);
	return State ? State->RawValue : 0.f;
}

bool UPlayerInput::IsShiftPressed() const
{
	return IsPressed(EKeys::LeftShift) || IsPressed(EKeys::RightShift);
}

bool UPlayerInput::IsCtrlPressed() const
{
	return IsPressed(EKeys::LeftControl) || IsPressed(EKeys::RightControl);
}

bool UPlayerInput::IsAltPressed() const
{
	return IsPressed(EKeys::LeftAlt) || IsPressed(EKeys::RightAlt);
}

bool UPlayerInput::IsCmdPressed() const
{
	return IsPressed(EKeys::LeftCommand) || IsPressed(EKeys::RightCommand);
}
