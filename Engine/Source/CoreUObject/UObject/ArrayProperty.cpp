/*
 * Handles a TArray value whose element type is known only at run time: the array is reached
 * through the Ops table and each element is handed to Inner. SetInner has to run first, because
 * comparing and collecting references use both pointers unchecked.
 */
#include "UObject/ArrayProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UArrayProperty, "/Script/CoreUObject")
{
}

void UArrayProperty::SetInner(UProperty* InInner, const FArrayOps* InOps)
{
	Inner = InInner;
	Ops = InOps;
	// The size of the array object itself; the distance between elements is Inner->ElementSize.
	ElementSize = InOps->Size;
}

bool UArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const int32 Count = Num(A);
	// Equal lengths let one count index both arrays; two empty arrays are identical.
	if (Count != Num(B))
	{
		return false;
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!Inner->Identical(GetElement(A, Index), GetElement(B, Index), PortFlags))
		{
			return false;
		}
	}
	return true;
}

void UArrayProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	const int32 Count = Num(Value);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Inner->CollectReferences(GetElement(Value, Index), Collector);
	}
}

FString UArrayProperty::GetCPPType() const
{
	return FString(TEXT("TArray<")) + Inner->GetCPPType() + TEXT(">");
}

bool UArrayProperty::SameType(const UProperty* Other) const
{
	// The cast relies on the base check having turned away other kinds of property.
	return UProperty::SameType(Other) && Inner->SameType(static_cast<const UArrayProperty*>(Other)->Inner);
}

void UArrayProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UArrayProperty*>(InThis)->Inner, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
