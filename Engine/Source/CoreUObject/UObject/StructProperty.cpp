/*
 * Lets a struct be a member of another type by passing each value operation on to its
 * UScriptStruct, which picks native or per-property handling. SetStruct must have been given a
 * struct before values are touched, as those calls use it unchecked.
 */
#include "UObject/StructProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UStructProperty, "/Script/CoreUObject")
{
}

void UStructProperty::SetStruct(UScriptStruct* InStruct)
{
	Struct = InStruct;
	// A struct without a size yet leaves ElementSize unchanged, so SetStruct has to be called
	// again once the size is known.
	if (InStruct && InStruct->GetPropertiesSize() > 0)
	{
		ElementSize = InStruct->GetPropertiesSize();
	}
}

int32 UStructProperty::GetMinAlignment() const
{
	return Struct->GetMinAlignment();
}

void UStructProperty::InitializeValue(void* Dest) const
{
	Struct->InitializeStruct(Dest);
}

void UStructProperty::DestroyValue(void* Dest) const
{
	Struct->DestroyStruct(Dest);
}

void UStructProperty::CopyCompleteValue(void* Dest, const void* Src) const
{
	Struct->CopyStruct(Dest, Src);
}

bool UStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	(void)PortFlags;
	return Struct->CompareStruct(A, B);
}

// Answers false for a null struct and for one not linked yet, so the owner's Link must run after
// the member struct's to list this property.
bool UStructProperty::ContainsObjectReference() const
{
	// NOTE: a struct that is still being built (it refers to a type that refers back) has no
	// reference list yet; the owner's list is rebuilt when registration links everything again.
	return Struct && !Struct->GetReferenceProperties().IsEmpty();
}

void UStructProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	Collector.AddPropertyReferences(Struct, Value);
}

FString UStructProperty::GetCPPType() const
{
	// A struct named Vector gives "FVector"; with no struct the result is just "F".
	return FString(TEXT("F")) + (Struct ? Struct->GetName() : FString());
}

bool UStructProperty::SameType(const UProperty* Other) const
{
	// The base check comes first because the cast relies on Other being a struct property too.
	return UProperty::SameType(Other) && static_cast<const UStructProperty*>(Other)->Struct == Struct;
}

void UStructProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UStructProperty*>(InThis)->Struct, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
