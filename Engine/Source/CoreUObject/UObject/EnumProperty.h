/*
 * Declares a property that pairs an enumeration with a numeric property. Every operation on raw
 * memory is forwarded to the numeric property, so the value has exactly that property's layout,
 * and only text, type name and type comparison involve the enumeration.
 */
#pragma once

#include "CoreUObjectModule.h"
#include "UObject/NumericProperty.h"

// A scoped enumeration member, stored as its underlying integer (uint8, or int32 as for EActionMode).
// Text is the short value name ("Continous"); import also takes the scoped name or a number.
class COREUOBJECT_API UEnumProperty : public UProperty
{
	GENERATED_CLASS(UEnumProperty, UProperty)

public:
	UEnumProperty() = default;

	UEnum* GetEnum() const { return Enum; }
	UNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	void SetEnum(UEnum* InEnum) { Enum = InEnum; }
	// Must be called with a non-null Inner before any value access; it also sets this property's
	// ElementSize.
	void SetUnderlyingProperty(UNumericProperty* Inner);

	// Works on int64 whatever the stored width, which matches the value type of UEnum entries.
	int64 GetValue(const void* Data) const { return UnderlyingProp->GetSignedIntPropertyValue(Data); }
	void SetValue(void* Data, int64 Value) const { UnderlyingProp->SetIntPropertyValue(Data, Value); }

	// The forwarding calls below do not check UnderlyingProp for null.
	int32 GetMinAlignment() const override { return UnderlyingProp->GetMinAlignment(); }
	void InitializeValue(void* Dest) const override { UnderlyingProp->InitializeValue(Dest); }
	void DestroyValue(void* Dest) const override { UnderlyingProp->DestroyValue(Dest); }
	void CopyCompleteValue(void* Dest, const void* Src) const override { UnderlyingProp->CopyCompleteValue(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override { return UnderlyingProp->Identical(A, B, PortFlags); }
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

private:
	// May be null: export then writes numbers and import accepts only numbers.
	UEnum* Enum = nullptr;
	// Reported in AddReferencedObjects, as is Enum, so both stay alive as long as this property
	// does.
	UNumericProperty* UnderlyingProp = nullptr;
};
