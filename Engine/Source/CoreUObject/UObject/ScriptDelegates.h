#pragma once

// Dynamic delegates: a binding is (weak object, function name) and runs through ProcessEvent, so the
// handler must be a registered function of the object's class.

#include "CoreUObjectModule.h"
#include "UObject/NameTypes.h"
#include "UObject/WeakObjectPtr.h"

class UObject;

class COREUOBJECT_API FScriptDelegate
{
public:
	FScriptDelegate() = default;
	FScriptDelegate(UObject* InObject, FName InFunctionName) { BindUFunction(InObject, InFunctionName); }

	void BindUFunction(UObject* InObject, FName InFunctionName);
	void Unbind();
	void Clear() { Unbind(); }

	// The object is alive and its class has the function.
	bool IsBound() const;
	bool IsBoundToObject(const void* InUserObject) const;
	bool IsCompactable() const; // its object is gone (or pending kill)
	UObject* GetUObject() const { return Object.Get(); }
	UObject* GetUObjectEvenIfUnreachable() const { return Object.Get(true); }
	FName GetFunctionName() const { return FunctionName; }

	// Calls the bound function with the parameter block; does nothing when unbound.
	void ProcessDelegate(void* Parms) const;

	FString ToString() const; // "Object.Function" or "None"

	bool operator==(const FScriptDelegate& Other) const;
	bool operator!=(const FScriptDelegate& Other) const { return !(*this == Other); }

private:
	FWeakObjectPtr Object;
	FName FunctionName;
};

class COREUOBJECT_API FMulticastScriptDelegate
{
public:
	FMulticastScriptDelegate() = default;

	// Some binding is alive.
	bool IsBound() const;
	bool Contains(const FScriptDelegate& Delegate) const;
	bool Contains(const UObject* InObject, FName InFunctionName) const;

	// Adds at the end (bindings to dead objects are dropped first).
	void Add(const FScriptDelegate& Delegate);
	// Adds unless the same object and function are bound already.
	void AddUnique(const FScriptDelegate& Delegate);
	void Remove(const FScriptDelegate& Delegate);
	void Remove(const UObject* InObject, FName InFunctionName);
	void RemoveAll(const UObject* InObject);
	void Clear();

	// Calls every binding whose object is alive, in binding order. The list is taken when the
	// broadcast starts: handlers may add or remove bindings (their own included) meanwhile, and the
	// change shows from the next broadcast.
	void ProcessMulticastDelegate(void* Parms) const;

	TArray<UObject*> GetAllObjects() const;
	int32 Num() const { return InvocationList.Num(); }
	const TArray<FScriptDelegate>& GetInvocationList() const { return InvocationList; }

	FString ToString() const;

	bool operator==(const FMulticastScriptDelegate& Other) const;
	bool operator!=(const FMulticastScriptDelegate& Other) const { return !(*this == Other); }

protected:
	void CompactInvocationList();

	TArray<FScriptDelegate> InvocationList;
};
