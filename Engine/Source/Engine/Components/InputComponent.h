#pragma once

#include "EngineModule.h"
#include "Components/ActorComponent.h"
#include "Input/InputCoreTypes.h"
#include "UObject/ParamBlock.h"
#include "UObject/WeakObjectPtr.h"

#include <functional>
#include <type_traits>

// A native input handler: a member function of an object (skipped once the object is gone), a reflected
// function called by name, or a lambda.
template <typename... TArgs>
class TInputHandler
{
public:
	template <class UserClass>
	void BindUObject(UserClass* Object, std::type_identity_t<void (UserClass::*)(TArgs...)> Func)
	{
		BoundObject = Object;
		bHasObject = true;
		Call = [Func](UObject* Target, TArgs... Args) { (static_cast<UserClass*>(Target)->*Func)(Args...); };
	}
	template <class UserClass>
	void BindUObject(UserClass* Object, std::type_identity_t<void (UserClass::*)(TArgs...) const> Func)
	{
		BoundObject = Object;
		bHasObject = true;
		Call = [Func](UObject* Target, TArgs... Args) { (static_cast<const UserClass*>(Target)->*Func)(Args...); };
	}
	// Calls the reflected function of that name through ProcessEvent (a script override wins).
	void BindUFunction(UObject* Object, FName FunctionName)
	{
		BoundObject = Object;
		bHasObject = true;
		Call = [FunctionName](UObject* Target, TArgs... Args)
		{
			if (UFunction* Function = Target->FindFunction(FunctionName))
			{
				TParmBlock<TArgs...> Block(Args...);
				Target->ProcessEvent(Function, Block.GetData());
			}
		};
	}
	void BindLambda(std::function<void(TArgs...)> Lambda)
	{
		BoundObject = nullptr;
		bHasObject = false;
		Call = [Lambda = MoveTemp(Lambda)](UObject*, TArgs... Args) { Lambda(Args...); };
	}
	void Unbind()
	{
		Call = nullptr;
		BoundObject = nullptr;
		bHasObject = false;
	}

	// Bound, and its object (if any) still alive.
	bool IsBound() const { return Call && (!bHasObject || BoundObject.IsValid()); }
	UObject* GetUObject() const { return BoundObject.Get(); }
	bool IsBoundToObject(const UObject* Object) const { return bHasObject && BoundObject.Get() == Object; }

	bool ExecuteIfBound(TArgs... Args) const
	{
		if (!IsBound())
		{
			return false;
		}
		Call(BoundObject.Get(), Args...);
		return true;
	}
	void Execute(TArgs... Args) const { ExecuteIfBound(Args...); }

private:
	std::function<void(UObject*, TArgs...)> Call;
	TWeakObjectPtr<UObject> BoundObject;
	bool bHasObject = false;
};

using FInputActionHandlerSignature = TInputHandler<>;
using FInputActionHandlerWithKeySignature = TInputHandler<FKey>;
using FInputAxisHandlerSignature = TInputHandler<float>;

// An action or key handler that may or may not want to know which key fired it.
struct FInputActionUnifiedDelegate
{
	template <class UserClass>
	void BindDelegate(UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
	{
		Unbind();
		Plain.BindUObject(Object, Func);
	}
	template <class UserClass>
	void BindDelegate(UserClass* Object, std::type_identity_t<void (UserClass::*)(FKey)> Func)
	{
		Unbind();
		WithKey.BindUObject(Object, Func);
	}
	void BindDelegate(UObject* Object, FName FunctionName)
	{
		Unbind();
		Plain.BindUFunction(Object, FunctionName);
	}
	FInputActionHandlerSignature& GetDelegateForManualSet()
	{
		WithKey.Unbind();
		return Plain;
	}
	FInputActionHandlerWithKeySignature& GetDelegateWithKeyForManualSet()
	{
		Plain.Unbind();
		return WithKey;
	}
	bool IsBound() const { return Plain.IsBound() || WithKey.IsBound(); }
	bool IsBoundToObject(const UObject* Object) const { return Plain.IsBoundToObject(Object) || WithKey.IsBoundToObject(Object); }
	UObject* GetUObject() const { return Plain.GetUObject() ? Plain.GetUObject() : WithKey.GetUObject(); }
	void Execute(const FKey& Key) const
	{
		if (!Plain.ExecuteIfBound())
		{
			WithKey.ExecuteIfBound(Key);
		}
	}
	void Unbind()
	{
		Plain.Unbind();
		WithKey.Unbind();
	}

private:
	FInputActionHandlerSignature Plain;
	FInputActionHandlerWithKeySignature WithKey;
};

struct FInputAxisUnifiedDelegate
{
	template <class UserClass>
	void BindDelegate(UserClass* Object, std::type_identity_t<void (UserClass::*)(float)> Func)
	{
		Handler.BindUObject(Object, Func);
	}
	void BindDelegate(UObject* Object, FName FunctionName) { Handler.BindUFunction(Object, FunctionName); }
	FInputAxisHandlerSignature& GetDelegateForManualSet() { return Handler; }
	bool IsBound() const { return Handler.IsBound(); }
	bool IsBoundToObject(const UObject* Object) const { return Handler.IsBoundToObject(Object); }
	UObject* GetUObject() const { return Handler.GetUObject(); }
	void Execute(float Value) const { Handler.ExecuteIfBound(Value); }
	void Unbind() { Handler.Unbind(); }

private:
	FInputAxisHandlerSignature Handler;
};

// The engine's defaults: a binding consumes the keys it used (lower input components on the stack do
// not see them this frame) and does not run while the game is paused.
struct FInputBinding
{
	bool bConsumeInput = true;
	bool bExecuteWhenPaused = false;
};

// A key with the modifiers that must be held with it.
struct FInputChord
{
	FKey Key;
	bool bShift = false;
	bool bCtrl = false;
	bool bAlt = false;
	bool bCmd = false;

	FInputChord() = default;
	FInputChord(const FKey& InKey, bool bInShift = false, bool bInCtrl = false, bool bInAlt = false, bool bInCmd = false)
		: Key(InKey), bShift(bInShift), bCtrl(bInCtrl), bAlt(bInAlt), bCmd(bInCmd)
	{
	}
};

// An action name (mapped to keys by the input settings) and the key event that fires it.
struct FInputActionBinding : public FInputBinding
{
	// Set on a pressed and a released binding of the same action on one component.
	bool bPaired = false;
	EInputEvent KeyEvent = IE_Pressed;
	FInputActionUnifiedDelegate ActionDelegate;

	FInputActionBinding() = default;
	FInputActionBinding(FName InActionName, EInputEvent InKeyEvent) : KeyEvent(InKeyEvent), ActionName(InActionName) {}

	FName GetActionName() const { return ActionName; }

private:
	FName ActionName;
};

// A key event bound directly, without a mapping.
struct FInputKeyBinding : public FInputBinding
{
	FInputChord Chord;
	EInputEvent KeyEvent = IE_Pressed;
	FInputActionUnifiedDelegate KeyDelegate;

	FInputKeyBinding() = default;
	FInputKeyBinding(const FInputChord& InChord, EInputEvent InKeyEvent) : Chord(InChord), KeyEvent(InKeyEvent) {}
};

// An axis name (mapped to keys with scales by the input settings). Its handler runs every frame the
// binding is processed, with the frame's value (0 when nothing feeds the axis).
struct FInputAxisBinding : public FInputBinding
{
	FName AxisName;
	FInputAxisUnifiedDelegate AxisDelegate;
	float AxisValue = 0.f; // the value of the last frame processed

	FInputAxisBinding() = default;
	explicit FInputAxisBinding(FName InAxisName) : AxisName(InAxisName) {}
};

// One axis key (MouseX ...) bound directly, without a mapping.
struct FInputAxisKeyBinding : public FInputBinding
{
	FKey AxisKey;
	FInputAxisUnifiedDelegate AxisDelegate;
	float AxisValue = 0.f;

	FInputAxisKeyBinding() = default;
	explicit FInputAxisKeyBinding(const FKey& InAxisKey) : AxisKey(InAxisKey) {}
};

// The input bindings of an actor (axis and action bindings by name). Made by EnableInput and by a
// player controller's possession of a pawn; the player controller's input stack dispatches to them once
// per frame (UPlayerInput::ProcessInputStack), the most recently pushed component first.
UCLASS()
class ENGINE_API UInputComponent : public UActorComponent
{
	GENERATED_CLASS(UInputComponent, UActorComponent)
public:
	UInputComponent();
	explicit UInputComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() bool bBlockInput = false; // stops lower input components on the stack from receiving input
	UPROPERTY() int32 Priority = 0;

	TArray<FInputKeyBinding> KeyBindings;
	TArray<FInputAxisBinding> AxisBindings;
	TArray<FInputAxisKeyBinding> AxisKeyBindings;

	// Adds a copy of Binding; a pressed and a released binding of one action become a pair.
	FInputActionBinding& AddActionBinding(const FInputActionBinding& Binding);
	void ClearActionBindings();
	FInputActionBinding& GetActionBinding(int32 BindingIndex) { return ActionBindings[BindingIndex]; }
	const FInputActionBinding& GetActionBinding(int32 BindingIndex) const { return ActionBindings[BindingIndex]; }
	int32 GetNumActionBindings() const { return ActionBindings.Num(); }
	void RemoveActionBinding(int32 BindingIndex);

	template <class UserClass>
	FInputActionBinding& BindAction(
		FName ActionName, EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
	{
		FInputActionBinding Binding(ActionName, KeyEvent);
		Binding.ActionDelegate.BindDelegate(Object, Func);
		return AddActionBinding(Binding);
	}
	template <class UserClass>
	FInputActionBinding& BindAction(
		FName ActionName, EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)(FKey)> Func)
	{
		FInputActionBinding Binding(ActionName, KeyEvent);
		Binding.ActionDelegate.BindDelegate(Object, Func);
		return AddActionBinding(Binding);
	}

	template <class UserClass>
	FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object, std::type_identity_t<void (UserClass::*)(float)> Func)
	{
		FInputAxisBinding Binding(AxisName);
		Binding.AxisDelegate.BindDelegate(Object, Func);
		AxisBindings.Add(MoveTemp(Binding));
		return AxisBindings.Last();
	}
	// An axis without a handler, read with GetAxisValue.
	FInputAxisBinding& BindAxis(FName AxisName);

	template <class UserClass>
	FInputKeyBinding& BindKey(
		const FInputChord& Chord, EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
	{
		FInputKeyBinding Binding(Chord, KeyEvent);
		Binding.KeyDelegate.BindDelegate(Object, Func);
		KeyBindings.Add(MoveTemp(Binding));
		return KeyBindings.Last();
	}
	template <class UserClass>
	FInputKeyBinding& BindKey(const FKey& Key, EInputEvent KeyEvent, UserClass* Object, std::type_identity_t<void (UserClass::*)()> Func)
	{
		return BindKey(FInputChord(Key), KeyEvent, Object, Func);
	}

	template <class UserClass>
	FInputAxisKeyBinding& BindAxisKey(const FKey& AxisKey, UserClass* Object, std::type_identity_t<void (UserClass::*)(float)> Func)
	{
		FInputAxisKeyBinding Binding(AxisKey);
		Binding.AxisDelegate.BindDelegate(Object, Func);
		AxisKeyBindings.Add(MoveTemp(Binding));
		return AxisKeyBindings.Last();
	}

	// The value the axis binding of that name had in the last frame processed; 0 without such a binding.
	float GetAxisValue(FName AxisName) const;
	float GetAxisKeyValue(const FKey& AxisKey) const;

	bool HasBindings() const;
	// Forgets the axis values (when the component leaves the input stack).
	void ClearBindingValues();

private:
	TArray<FInputActionBinding> ActionBindings;
};
