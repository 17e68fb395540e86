/*
 * Describes delegate members to the reflection system, one property class for a single binding and
 * one for a list of bindings. The stored value is the untyped script delegate, so the parameter
 * types are known only through the signature function that each property points to.
 */
#pragma once

// Dynamic delegate properties: FScriptDelegate members and dynamic multicast delegate members
// (DECLARE_DYNAMIC_MULTICAST_DELEGATE... types), each with the signature function of its type.

#include "CoreUObjectModule.h"
#include "UObject/Property.h"
#include "UObject/ScriptDelegates.h"

class COREUOBJECT_API UDelegateProperty : public TProperty<FScriptDelegate, UProperty>
{
	GENERATED_CLASS(UDelegateProperty, UProperty)

public:
	UDelegateProperty() = default;

	// Null until it is assigned from outside. SameType compares it by address, so two properties
	// that both lack a signature count as equal here.
	UFunction* SignatureFunction = nullptr;

	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override { return TEXT("FScriptDelegate"); }
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};

class COREUOBJECT_API UMulticastDelegateProperty : public TProperty<FMulticastScriptDelegate, UProperty>
{
	GENERATED_CLASS(UMulticastDelegateProperty, UProperty)

public:
	UMulticastDelegateProperty() = default;

	// Declared again because the two classes have no common delegate base; a change to signature
	// handling in one has to be repeated in the other.
	UFunction* SignatureFunction = nullptr;

	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override { return TEXT("FMulticastScriptDelegate"); }
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
