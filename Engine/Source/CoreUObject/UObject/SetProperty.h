/*
 * Declares the property kind for sets whose element type is known only at run time. Value calls go
 * to a table of plain functions that take the set as an untyped pointer, while type and reference
 * questions go to the element property. SetElement joins the two and must come before either is
 * used.
 */
#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

#include <functional>

// TSet<T> with the element described by ElementProp; text "(A,B,C)".
class COREUOBJECT_API USetProperty : public UProperty
{
	GENERATED_CLASS(USetProperty, UProperty)

public:
	using FElementVisitor = std::function<void(void* Element)>;
	// One table serves one concrete set type; the Set pointers passed in must address that type,
	// and Element pointers a value of its element type.
	struct FSetOps
	{
		// Size and Alignment describe the set object, not its elements.
		int32 Size = 0;
		int32 Alignment = 1;
		void (*Construct)(void* Set) = nullptr;
		void (*Destruct)(void* Set) = nullptr;
		void (*Copy)(void* Dest, const void* Src) = nullptr;
		int32 (*Num)(const void* Set) = nullptr;
		void (*ForEach)(void* Set, const FElementVisitor& Visitor) = nullptr; // iteration order
		bool (*Contains)(const void* Set, const void* Element) = nullptr;
		void (*Add)(void* Set, const void* Element) = nullptr;
		bool (*Remove)(void* Set, const void* Element) = nullptr;
		void (*Empty)(void* Set) = nullptr;
	};

	USetProperty() = default;

	// Kept alive by AddReferencedObjects, which reports it to the collector.
	UProperty* ElementProp = nullptr;
	// Held as a bare pointer and not freed here, so the table has to outlive the property.
	const FSetOps* Ops = nullptr;
	void SetElement(UProperty* InElement, const FSetOps* InOps);

	int32 Num(const void* Set) const { return Ops->Num(Set); }

	int32 GetMinAlignment() const override { return Ops->Alignment; }
	void InitializeValue(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValue(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyCompleteValue(void* Dest, const void* Src) const override { Ops->Copy(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	// Decides whether the owning struct's Link puts this property in its reference list.
	bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
