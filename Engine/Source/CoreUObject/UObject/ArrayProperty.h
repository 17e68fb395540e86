/*
 * Describes a TArray member to code that does not know its element type. Calls on the property go
 * through a table of function pointers made for the concrete array type, and Inner then deals with
 * single elements. Both pointers start null and are set together by SetInner, which must happen
 * before a value is touched.
 */
#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

// TArray<T> with the element described by Inner; text "(A,B,C)".
class COREUOBJECT_API UArrayProperty : public UProperty
{
	GENERATED_CLASS(UArrayProperty, UProperty)

public:
	// Native operations on one TArray<T> type, made by the registration templates.
	struct FArrayOps
	{
		int32 Size = 0;
		int32 Alignment = 1;
		void (*Construct)(void* Array) = nullptr;
		void (*Destruct)(void* Array) = nullptr;
		void (*Copy)(void* Dest, const void* Src) = nullptr;
		int32 (*Num)(const void* Array) = nullptr;
		void* (*GetData)(void* Array) = nullptr;             // elements are contiguous, Inner->ElementSize apart
		void (*Resize)(void* Array, int32 NewNum) = nullptr; // new elements default-constructed
		void (*RemoveAt)(void* Array, int32 Index) = nullptr;
	};

	UArrayProperty() = default;

	UProperty* Inner = nullptr;
	const FArrayOps* Ops = nullptr;
	void SetInner(UProperty* InInner, const FArrayOps* InOps);

	int32 Num(const void* Array) const { return Ops->Num(Array); }
	// With 12-byte elements, index 2 lies 24 bytes past the start of the data. Index is not
	// checked here, and the address must not be kept across a resize, which may move the elements.
	void* GetElement(void* Array, int32 Index) const { return static_cast<uint8*>(Ops->GetData(Array)) + Index * Inner->ElementSize; }
	// The cast only lets both overloads share one address computation; the result is const again.
	const void* GetElement(const void* Array, int32 Index) const { return GetElement(const_cast<void*>(Array), Index); }
	void Resize(void* Array, int32 NewNum) const { Ops->Resize(Array, NewNum); }
	// The old length is the new element's index: an array of 3 grows to 4 and 3 is returned.
	int32 AddDefaulted(void* Array) const
	{
		const int32 Index = Num(Array);
		Resize(Array, Index + 1);
		return Index;
	}
	void RemoveAt(void* Array, int32 Index) const { Ops->RemoveAt(Array, Index); }
	void Empty(void* Array) const { Resize(Array, 0); }

	int32 GetMinAlignment() const override { return Ops->Alignment; }
	void InitializeValue(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValue(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyCompleteValue(void* Dest, const void* Src) const override { Ops->Copy(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	// Depends on the element type alone, so an empty array of references still answers true.
	bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
