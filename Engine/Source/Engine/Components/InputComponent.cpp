/*
 * Stores the action, axis, key and axis key bindings of a component and looks up their latest
 * values; no handler is run here. Adding an action binding searches the older ones for its pressed
 * or released counterpart and marks both as paired. Axis values are only read or zeroed here, so
 * they must be written by whoever processes the bindings.
 */
#include "Components/InputComponent.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UInputComponent, "/Script/Engine", CLASS_RequiredAPI | CLASS_Transient)
{
	Builder.Property("bBlockInput", &UInputComponent::bBlockInput);
	Builder.Property("Priority", &UInputComponent::Priority);
}

UInputComponent::UInputComponent() : UInputComponent(FObjectInitializer::Get())
{
}

UInputComponent::UInputComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

FInputActionBinding& UInputComponent::AddActionBinding(const FInputActionBinding& Binding)
{
	ActionBindings.Add(Binding);
	// This reference points into the array, so a later add or removal can leave it dangling.
	FInputActionBinding& Added = ActionBindings.Last();
	if (Added.KeyEvent == IE_Pressed || Added.KeyEvent == IE_Released)
	{
		const EInputEvent PairedEvent = Added.KeyEvent == IE_Pressed ? IE_Released : IE_Pressed;
		// Starts at the entry just before the new one and stops at the nearest match. For the
		// first binding the index is -1 and the loop does not run.
		for (int32 Index = ActionBindings.Num() - 2; Index >= 0; --Index)
		{
			FInputActionBinding& Other = ActionBindings[Index];
			if (Other.GetActionName() == Added.GetActionName() && Other.KeyEvent == PairedEvent)
			{
				Other.bPaired = true;
				Added.bPaired = true;
				break;
			}
		}
	}
	return Added;
}

void UInputComponent::ClearActionBindings()
{
	ActionBindings.Reset();
}

void UInputComponent::RemoveActionBinding(int32 BindingIndex)
{
	if (!ActionBindings.IsValidIndex(BindingIndex))
	{
		return;
	}
	// A copy, because RemoveAt destroys the entry while its name and event are still needed below.
	const FInputActionBinding Removed = ActionBindings[BindingIndex];
	ActionBindings.RemoveAt(BindingIndex);
	if (Removed.bPaired)
	{
		// The partner stays paired only if another binding of the removed event remains.
		const EInputEvent PairedEvent = Removed.KeyEvent == IE_Pressed ? IE_Released : IE_Pressed;
		bool bStillPaired = false;
		for (const FInputActionBinding& Binding : ActionBindings)
		{
			bStillPaired |= Binding.GetActionName() == Removed.GetActionName() && Binding.KeyEvent == Removed.KeyEvent;
		}
		if (!bStillPaired)
		{
			for (FInputActionBinding& Binding : ActionBindings)
			{
				if (Binding.GetActionName() == Removed.GetActionName() && Binding.KeyEvent == PairedEvent)
				{
					Binding.bPaired = false;
				}
			}
		}
	}
}

FInputAxisBinding& UInputComponent::BindAxis(FName AxisName)
{
	AxisBindings.Add(FInputAxisBinding(AxisName));
	return AxisBindings.Last();
}

float UInputComponent::GetAxisValue(FName AxisName) const
{
	for (const FInputAxisBinding& Binding : AxisBindings)
	{
		// The first binding of the name answers; values of duplicates are not added up.
		if (Binding.AxisName == AxisName)
		{
			return Binding.AxisValue;
		}
	}
	return 0.f;
}

float UInputComponent::GetAxisKeyValue(const FKey& AxisKey) const
{
	for (const FInputAxisKeyBinding& Binding : AxisKeyBindings)
	{
		if (Binding.AxisKey == AxisKey)
		{
			return Binding.AxisValue;
		}
	}
	return 0.f;
}

bool UInputComponent::HasBindings() const
{
	return ActionBindings.Num() > 0 || AxisBindings.Num() > 0 || KeyBindings.Num() > 0 || AxisKeyBindings.Num() > 0;
}

void UInputComponent::ClearBindingValues()
{
	for (FInputAxisBinding& Binding : AxisBindings)
	{
		// Only the value is dropped; the binding and its handler stay.
		Binding.AxisValue = 0.f;
	}
	for (FInputAxisKeyBinding& Binding : AxisKeyBindings)
	{
		Binding.AxisValue = 0.f;
	}
}
