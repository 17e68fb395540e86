/*
 * Makes the signature function part of a delegate property's type and reports it to the reference
 * collector, in the same way for single and multicast delegates.
 */
#include "UObject/DelegateProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UDelegateProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UMulticastDelegateProperty, "/Script/CoreUObject")
{
}

bool UDelegateProperty::SameType(const UProperty* Other) const
{
	// Signatures are compared by address: two separate signature functions with equal parameters
	// still make different types.
	return UProperty::SameType(Other) && static_cast<const UDelegateProperty*>(Other)->SignatureFunction == SignatureFunction;
}

void UDelegateProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	// SignatureFunction is a raw pointer, so the collector learns of it only through this call.
	Collector.AddReferencedObject(static_cast<UDelegateProperty*>(InThis)->SignatureFunction, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}

bool UMulticastDelegateProperty::SameType(const UProperty* Other) const
{
	return UProperty::SameType(Other) && static_cast<const UMulticastDelegateProperty*>(Other)->SignatureFunction == SignatureFunction;
}

void UMulticastDelegateProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UMulticastDelegateProperty*>(InThis)->SignatureFunction, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
