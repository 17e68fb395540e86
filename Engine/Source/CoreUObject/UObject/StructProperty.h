/*
 * Declares the property kind for members that are themselves reflected structs, so that nested
 * values are handled by the same calls as simple ones.
 */
#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

class UScriptStruct;

// A member of a registered struct type; text "(X=1.0,Y=2.0)" with the struct's property names.
class COREUOBJECT_API UStructProperty : public UProperty
{
	GENERATED_CLASS(UStructProperty, UProperty)

public:
	UStructProperty() = default;

	// Null until SetStruct; ContainsObjectReference and GetCPPType allow for that, while size,
	// value and comparison calls don't. The property reports it to the collector but doesn't
	// delete it.
	UScriptStruct* Struct = nullptr;
	void SetStruct(UScriptStruct* InStruct);

	int32 GetMinAlignment() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopyCompleteValue(void* Dest, const void* Src) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	bool ContainsObjectReference() const override;
	// Value is the start of the nested struct, not of the object that contains it.
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
