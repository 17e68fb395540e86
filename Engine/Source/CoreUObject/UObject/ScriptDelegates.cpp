/*
 * Implements delegates that are bound by object and function name. The function is looked up on
 * the target at each call, so a binding holds no function pointer and quietly does nothing once
 * its object or function is gone. The multicast form keeps an array of such bindings, drops dead
 * ones when a new one is added, and calls the rest in list order.
 */
#include "UObject/ScriptDelegates.h"

#include "UObject/Class.h"
#include "UObject/Delegates.h"

// Keeps what follows the last "::", so "&AActor::OnHit" gives "OnHit". Text without "::" is used
// whole.
FName GetTrimmedMemberFunctionName(const TCHAR* InMacroFunctionName)
{
	const TCHAR* Start = InMacroFunctionName;
	for (const TCHAR* Char = InMacroFunctionName; *Char; ++Char)
	{
		if (Char[0] == ':' && Char[1] == ':')
		{
			Start = Char + 2;
		}
	}
	return FName(Start);
}

// Only reports a missing function and lets the binding go on. A null object passes, so the message
// arguments are reached only with a valid one.
void CheckDynamicBinding(const UObject* Object, FName FunctionName)
{
	ensureMsgf(!Object || Object->FindFunction(FunctionName), TEXT("Binding %s to %s: its class has no registered function of that name"),
		*FunctionName.ToString(), *Object->GetPathName());
}

void FScriptDelegate::BindUFunction(UObject* InObject, FName InFunctionName)
{
	Object = InObject;
	FunctionName = InFunctionName;
}

void FScriptDelegate::Unbind()
{
	Object.Reset();
	FunctionName = NAME_None;
}

bool FScriptDelegate::IsBound() const
{
	UObject* Target = Object.Get();
	return Target && !FunctionName.IsNone() && Target->FindFunction(FunctionName);
}

bool FScriptDelegate::IsBoundToObject(const void* InUserObject) const
{
	// Get(true) also returns an object pending kill, so its bindings can still be found and
	// removed. Null never matches.
	return InUserObject && Object.Get(true) == InUserObject;
}

// Doesn't look for the function, so a live object with an unknown function name stays in the list.
bool FScriptDelegate::IsCompactable() const
{
	return FunctionName.IsNone() || !Object.Get();
}

void FScriptDelegate::ProcessDelegate(void* Parms) const
{
	UObject* Target = Object.Get();
	if (!Target || FunctionName.IsNone())
	{
		return;
	}
	if (UFunction* Function = Target->FindFunction(FunctionName))
	{
		Target->ProcessEvent(Function, Parms);
	}
}

FString FScriptDelegate::ToString() const
{
	UObject* Target = Object.Get();
	return Target ? Target->GetPathName() + TEXT(".") + FunctionName.ToString() : FString(TEXT("None"));
}

bool FScriptDelegate::operator==(const FScriptDelegate& Other) const
{
	return Object == Other.Object && FunctionName == Other.FunctionName;
}

// Asks only for a live object, while the single delegate also requires the function to exist.
bool FMulticastScriptDelegate::IsBound() const
{
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (Delegate.GetUObject())
		{
			return true;
		}
	}
	return false;
}

bool FMulticastScriptDelegate::Contains(const FScriptDelegate& Delegate) const
{
	return InvocationList.Contains(Delegate);
}

bool FMulticastScriptDelegate::Contains(const UObject* InObject, FName InFunctionName) const
{
	// The const_cast just satisfies the constructor; the temporary is used for comparison alone.
	return Contains(FScriptDelegate(const_cast<UObject*>(InObject), InFunctionName));
}

// Duplicates are allowed: a delegate added twice is called twice and needs two Remove calls, as
// each takes out one entry.
void FMulticastScriptDelegate::Add(const FScriptDelegate& Delegate)
{
	CompactInvocationList();
	InvocationList.Add(Delegate);
}

void FMulticastScriptDelegate::AddUnique(const FScriptDelegate& Delegate)
{
	CompactInvocationList();
	if (!InvocationList.Contains(Delegate))
	{
		InvocationList.Add(Delegate);
	}
}

void FMulticastScriptDelegate::Remove(const FScriptDelegate& Delegate)
{
	InvocationList.RemoveSingle(Delegate);
}

void FMulticastScriptDelegate::Remove(const UObject* InObject, FName InFunctionName)
{
	Remove(FScriptDelegate(const_cast<UObject*>(InObject), InFunctionName));
}

void FMulticastScriptDelegate::RemoveAll(const UObject* InObject)
{
	InvocationList.RemoveAll([InObject](const FScriptDelegate& Delegate) { return Delegate.IsBoundToObject(InObject); });
}

void FMulticastScriptDelegate::Clear()
{
	InvocationList.Empty();
}

void FMulticastScriptDelegate::CompactInvocationList()
{
	InvocationList.RemoveAll([](const FScriptDelegate& Delegate) { return Delegate.IsCompactable(); });
}

void FMulticastScriptDelegate::ProcessMulticastDelegate(void* Parms) const
{
	if (InvocationList.IsEmpty())
	{
		return;
	}
	// A copy: handlers may change the list while it runs.
	const TArray<FScriptDelegate> Snapshot = InvocationList;
	// A handler removed during the run is still called, and one added waits for the next run.
	// Targets destroyed meanwhile are skipped by ProcessDelegate. All handlers receive the same
	// Parms pointer.
	for (const FScriptDelegate& Delegate : Snapshot)
	{
		Delegate.ProcessDelegate(Parms);
	}
}

TArray<UObject*> FMulticastScriptDelegate::GetAllObjects() const
{
	TArray<UObject*> Objects;
	for (const FScriptDelegate& Delegate : InvocationList)
	{
		if (UObject* Object = Delegate.GetUObject())
		{
			// An object with several bindings is listed once.
			Objects.AddUnique(Object);
		}
	}
	return Objects;
}

FString FMulticastScriptDelegate::ToString() const
{
	FString Result(TEXT("("));
	for (int32 Index = 0; Index < InvocationList.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result += TEXT(",");
		}
		// Dead entries show as "None", and an empty list gives "()".
		Result += InvocationList[Index].ToString();
	}
	return Result + TEXT(")");
}

// Order matters: the same bindings in another sequence compare unequal.
bool FMulticastScriptDelegate::operator==(const FMulticastScriptDelegate& Other) const
{
	return InvocationList == Other.InvocationList;
}
