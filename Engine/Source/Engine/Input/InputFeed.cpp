/*
 * Queues what the devices report and replays it into a player's input once per frame. The device
 * calls turn into events that go through Push, which checks the key name and limits the queue;
 * DeliverTo then empties the queue in one go. Held keys and the cursor are updated at once, so
 * they can be ahead of the events still waiting.
 */
#include "Input/InputFeed.h"

#include "Input/InputLog.h"
#include "Input/PlayerInput.h"

namespace
{
// Events kept while no player takes them (a menu without a controller): beyond this the oldest go.
constexpr int32 MaxPendingEvents = 4096;
}

FInputFeed& FInputFeed::Get()
{
	static FInputFeed Feed;
	return Feed;
}

void FInputFeed::Push(const FEvent& Event)
{
	if (!Event.Key.IsValid())
	{
		if (!WarnedNames.Contains(Event.Key.GetFName()))
		{
			WarnedNames.Add(Event.Key.GetFName());
			UE_LOG(LogInput, Warning, TEXT("Input: unknown key name '%s' ignored"), *Event.Key.ToString());
		}
		return;
	}
	if (Pending.Num() >= MaxPendingEvents)
	{
		if (!bWarnedOverflow)
		{
			bWarnedOverflow = true;
			UE_LOG(LogInput, Warning, TEXT("Input: more than %d events waiting for a player; dropping the oldest"), MaxPendingEvents);
		}
		// The count stays at the limit: with 4096 waiting, the next event pushes out the first.
		// HeldKeys is not touched, so it stays right even when a key event is dropped.
		Pending.RemoveAt(0);
	}
	Pending.Add(Event);
}

void FInputFeed::KeyDown(const FKey& Key)
{
	if (Key.IsValid())
	{
		// A repeated KeyDown keeps one entry here, so one KeyUp is enough to clear it, but each
		// call still queues its own event.
		HeldKeys.AddUnique(Key);
	}
	Push(FEvent{EKind::KeyDown, Key, 1.f});
}

void FInputFeed::KeyUp(const FKey& Key)
{
	HeldKeys.Remove(Key);
	Push(FEvent{EKind::KeyUp, Key, 0.f});
}

void FInputFeed::MouseMove(float DeltaX, float DeltaY)
{
	if (DeltaX != 0.f)
	{
		Push(FEvent{EKind::Axis, EKeys::MouseX, DeltaX});
	}
	if (DeltaY != 0.f)
	{
		Push(FEvent{EKind::Axis, EKeys::MouseY, DeltaY});
	}
}

void FInputFeed::MouseWheel(float Delta)
{
	if (Delta == 0.f)
	{
		return;
	}
	Push(FEvent{EKind::Axis, EKeys::MouseWheelAxis, Delta});
	// A notch is also a tap of the scroll key.
	const FKey& Notch = Delta > 0.f ? EKeys::MouseScrollUp : EKeys::MouseScrollDown;
	Push(FEvent{EKind::KeyDown, Notch, 1.f});
	Push(FEvent{EKind::KeyUp, Notch, 0.f});
}

void FInputFeed::SetMousePosition(float X, float Y)
{
	MouseX = X;
	MouseY = Y;
	bHasMousePosition = true;
}

void FInputFeed::ReleaseAllKeys()
{
	// A copy, because KeyUp removes the key from HeldKeys while the loop runs.
	const TArray<FKey> Held = HeldKeys;
	for (const FKey& Key : Held)
	{
		KeyUp(Key);
	}
}

void FInputFeed::SetViewportSize(int32 SizeX, int32 SizeY)
{
	// At least 1 by 1, so a window reporting 0 by 0 can't lead to a division by zero.
	ViewportSize = FIntPoint(FMath::Max(SizeX, 1), FMath::Max(SizeY, 1));
}

bool FInputFeed::GetMousePosition(float& OutX, float& OutY) const
{
	if (!bHasMousePosition)
	{
		return false;
	}
	OutX = MouseX;
	OutY = MouseY;
	return true;
}

void FInputFeed::DeliverTo(UPlayerInput* PlayerInput, float DeltaTime)
{
	if (!PlayerInput)
	{
		// Without a player the events stay queued for a later call.
		return;
	}
	// NOTE: the queue is taken first, so a handler that feeds more input delivers it next frame.
	const TArray<FEvent> Events = MoveTemp(Pending);
	Pending.Reset();
	for (const FEvent& Event : Events)
	{
		switch (Event.Kind)
		{
			case EKind::KeyDown:
				PlayerInput->InputKey(Event.Key, IE_Pressed, Event.Value);
				break;
			case EKind::KeyUp:
				PlayerInput->InputKey(Event.Key, IE_Released, 0.f);
				break;
			case EKind::Axis:
				PlayerInput->InputAxis(Event.Key, Event.Value, DeltaTime);
				break;
		}
	}
}

void FInputFeed::Reset()
{
	// The warning records are kept, so a reset doesn't bring the same warnings back.
	Pending.Reset();
	HeldKeys.Reset();
	bHasMousePosition = false;
	MouseX = 0.f;
	MouseY = 0.f;
}
