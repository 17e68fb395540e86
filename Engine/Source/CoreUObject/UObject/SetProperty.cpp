/*
 * Handles a reflected set through the type-erased functions in Ops, with ElementProp describing
 * one element. SetElement has to supply both before any value operation, since neither is checked
 * for null. Comparison and reference collection are built here from ForEach, Contains and Remove.
 */
#include "UObject/SetProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

#include <memory>
#include <new>
#include <vector>

REGISTER_CLASS(USetProperty, "/Script/CoreUObject")
{
}

void USetProperty::SetElement(UProperty* InElement, const FSetOps* InOps)
{
	ElementProp = InElement;
	Ops = InOps;
	// The size of the set object itself, not of one element.
	ElementSize = InOps->Size;
}

bool USetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	(void)PortFlags;
	if (Num(A) != Num(B))
	{
		return false;
	}
	bool bSame = true;
	// With equal counts, finding each element of A in B is enough, whatever the order: {1,2}
	// equals {2,1}. ForEach can't stop early, so after a miss bSame only skips the remaining
	// lookups.
	Ops->ForEach(const_cast<void*>(A), [&](void* Element) { bSame = bSame && Ops->Contains(B, Element); });
	return bSame;
}

void USetProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	// Elements are hashed: one whose reference the collector changes (cleared) leaves the set.
	const int32 Alignment = ElementProp->GetMinAlignment() < 8 ? 8 : ElementProp->GetMinAlignment();
	auto Make = [&](const void* Source)
	{
		void* Memory = ::operator new(size_t(ElementProp->ElementSize), std::align_val_t(size_t(Alignment)));
		ElementProp->InitializeValue(Memory);
		ElementProp->CopyCompleteValue(Memory, Source);
		return Memory;
	};
	auto Free = [&](void* Memory)
	{
		ElementProp->DestroyValue(Memory);
		::operator delete(Memory, std::align_val_t(size_t(Alignment)));
	};
	// Removal waits until ForEach is done, so the set isn't changed during iteration. The entries
	// are copies of the original values, which Remove needs to find them.
	std::vector<void*> Changed;
	Ops->ForEach(Value,
		[&](void* Element)
		{
			// The collector works on a copy, because changing the stored element in place would
			// leave it filed under its old hash.
			void* Probe = Make(Element);
			ElementProp->CollectReferences(Probe, Collector);
			if (!ElementProp->Identical(Probe, Element))
			{
				Changed.push_back(Make(Element));
			}
			Free(Probe);
		});
	for (void* Element : Changed)
	{
		Ops->Remove(Value, Element);
		Free(Element);
	}
}

FString USetProperty::GetCPPType() const
{
	return FString(TEXT("TSet<")) + ElementProp->GetCPPType() + TEXT(">");
}

bool USetProperty::SameType(const UProperty* Other) const
{
	return UProperty::SameType(Other) && ElementProp->SameType(static_cast<const USetProperty*>(Other)->ElementProp);
}

void USetProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<USetProperty*>(InThis)->ElementProp, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
