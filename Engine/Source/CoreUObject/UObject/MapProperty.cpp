/*
 * Implements the map property, which reaches a map of unknown key and value types through a table
 * of operations plus one property each for key and value. Comparison, type naming and reference
 * collection combine the answers of those two properties. Keys need more care than values, because
 * changing one in place would break its position in the hash.
 */
#include "UObject/MapProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

#include <memory>
#include <new>
#include <vector>

REGISTER_CLASS(UMapProperty, "/Script/CoreUObject")
{
}

void UMapProperty::SetKeyValue(UProperty* InKey, UProperty* InValue, const FMapOps* InOps)
{
	KeyProp = InKey;
	ValueProp = InValue;
	// Only the pointer is kept, so the table must live as long as this property.
	Ops = InOps;
	ElementSize = InOps->Size;
}

bool UMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// With equal counts and unique keys, finding every pair of one map in the other is enough.
	// Pair order does not matter: {1: x, 2: y} equals {2: y, 1: x}.
	if (Num(A) != Num(B))
	{
		return false;
	}
	bool bSame = true;
	void* Other = const_cast<void*>(B);
	Ops->ForEach(const_cast<void*>(A),
		[&](void* Key, void* Value)
		{
			// ForEach is not told to stop, so after the first difference the remaining pairs are
			// merely skipped.
			if (bSame)
			{
				void* OtherValue = Ops->Find(Other, Key);
				bSame = OtherValue && ValueProp->Identical(Value, OtherValue, PortFlags);
			}
		});
	return bSame;
}

namespace
{
// A key value in raw memory of its property's layout.
struct FKeyCopy
{
	FKeyCopy(const UProperty* InProperty, const void* Source) : Property(InProperty)
	{
		Memory = ::operator new(
			size_t(Property->ElementSize), std::align_val_t(size_t(Property->GetMinAlignment() < 8 ? 8 : Property->GetMinAlignment())));
		// The memory is raw, so it must hold a valid value before CopyCompleteValue assigns to it.
		Property->InitializeValue(Memory);
		Property->CopyCompleteValue(Memory, Source);
	}
	~FKeyCopy()
	{
		// Destroys the value before freeing its memory; the alignment passed to delete has to
		// equal the one used for new.
		Property->DestroyValue(Memory);
		::operator delete(Memory, std::align_val_t(size_t(Property->GetMinAlignment() < 8 ? 8 : Property->GetMinAlignment())));
	}
	// The copy owns Memory, so copying the struct would free it twice.
	FKeyCopy(const FKeyCopy&) = delete;
	FKeyCopy& operator=(const FKeyCopy&) = delete;
	const UProperty* Property;
	void* Memory;
};
} // namespace

void UMapProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	if (ValueProp->ContainsObjectReference())
	{
		// Values are not hashed, so the collector may change them in place.
		Ops->ForEach(Value, [&](void*, void* PairValue) { ValueProp->CollectReferences(PairValue, Collector); });
	}
	if (KeyProp->ContainsObjectReference())
	{
		// Keys are hashed: a key whose reference the collector changes (cleared) leaves the map.
		std::vector<std::unique_ptr<FKeyCopy>> Changed;
		Ops->ForEach(Value,
			[&](void* Key, void*)
			{
				// The collector works on a probe, leaving the key inside the map and its hash
				// untouched.
				auto Probe = std::make_unique<FKeyCopy>(KeyProp, Key);
				KeyProp->CollectReferences(Probe->Memory, Collector);
				if (!KeyProp->Identical(Probe->Memory, Key))
				{
					// The original key is saved, not the altered probe, because Remove has to find
					// the entry by its old content.
					Changed.push_back(std::make_unique<FKeyCopy>(KeyProp, Key));
				}
			});
		// Removal waits until ForEach is done, so the map does not change while it is being
		// walked. If one of three keys was cleared, two pairs remain.
		for (const std::unique_ptr<FKeyCopy>& Key : Changed)
		{
			Ops->Remove(Value, Key->Memory);
		}
	}
}

FString UMapProperty::GetCPPType() const
{
	return FString(TEXT("TMap<")) + KeyProp->GetCPPType() + TEXT(", ") + ValueProp->GetCPPType() + TEXT(">");
}

bool UMapProperty::SameType(const UProperty* Other) const
{
	const UMapProperty* OtherMap = static_cast<const UMapProperty*>(Other);
	// The key and value properties of Other are read only after the base check has passed.
	return UProperty::SameType(Other) && KeyProp->SameType(OtherMap->KeyProp) && ValueProp->SameType(OtherMap->ValueProp);
}

void UMapProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UMapProperty* This = static_cast<UMapProperty*>(InThis);
	Collector.AddReferencedObject(This->KeyProp, InThis);
	Collector.AddReferencedObject(This->ValueProp, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
