/*
 * Describes a TMap member to the reflection system without knowing K and V at compile time. Two
 * child properties, KeyProp and ValueProp, describe one element of each kind, while a table of
 * function pointers, Ops, works on the container itself through void pointers. Construction,
 * destruction, copying and counting go straight to that table, so it must be in place before a map
 * value is touched.
 */
#pragma once

#include "CoreUObjectModule.h"
#include "UObject/Property.h"

#include <functional>

// TMap<K, V>: KeyProp is named "<Name>_Key", ValueProp "<Name>"; text "((K,V),(K,V))".
class COREUOBJECT_API UMapProperty : public UProperty
{
	GENERATED_CLASS(UMapProperty, UProperty)

public:
	using FPairVisitor = std::function<void(void* Key, void* Value)>;
	// Native operations on one TMap<K, V> type; pairs are visited in the map's iteration order.
	struct FMapOps
	{
		int32 Size = 0;
		int32 Alignment = 1;
		// The pointers start null and the class's wrappers call them without a test, so a table
		// needs its entries filled before use.
		void (*Construct)(void* Map) = nullptr;
		void (*Destruct)(void* Map) = nullptr;
		void (*Copy)(void* Dest, const void* Src) = nullptr;
		int32 (*Num)(const void* Map) = nullptr;
		void (*ForEach)(void* Map, const FPairVisitor& Visitor) = nullptr;
		void* (*Find)(void* Map, const void* Key) = nullptr;      // value or nullptr
		void* (*FindOrAdd)(void* Map, const void* Key) = nullptr; // value, default-constructed when new
		bool (*Remove)(void* Map, const void* Key) = nullptr;
		void (*Empty)(void* Map) = nullptr;
	};

	UMapProperty() = default;

	UProperty* KeyProp = nullptr;
	UProperty* ValueProp = nullptr;
	const FMapOps* Ops = nullptr;
	void SetKeyValue(UProperty* InKey, UProperty* InValue, const FMapOps* InOps);

	int32 Num(const void* Map) const { return Ops->Num(Map); }

	int32 GetMinAlignment() const override { return Ops->Alignment; }
	void InitializeValue(void* Dest) const override { Ops->Construct(Dest); }
	void DestroyValue(void* Dest) const override { Ops->Destruct(Dest); }
	void CopyCompleteValue(void* Dest, const void* Src) const override { Ops->Copy(Dest, Src); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	// One side is enough: a map from names to objects reports true through ValueProp alone.
	bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
	void CollectReferences(void* Value, FReferenceCollector& Collector) const override;
	void ExportTextItem(FString& Out, const void* Value) const override;
	const TCHAR* ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const override;
	FString GetCPPType() const override;
	bool SameType(const UProperty* Other) const override;
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);
};
