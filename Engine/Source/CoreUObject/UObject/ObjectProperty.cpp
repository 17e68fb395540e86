/*
 * Compares object reference properties, reports the classes they hold to the collector and spells
 * their C++ types. The registration bodies are empty; PropertyClass and MetaClass are instead
 * reported by hand in AddReferencedObjects, each override ending in its Super so that no level is
 * missed.
 */
#include "UObject/ObjectProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UObjectPropertyBase, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UObjectProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UClassProperty, "/Script/CoreUObject")
{
}
REGISTER_CLASS(UWeakObjectProperty, "/Script/CoreUObject")
{
}

bool UObjectPropertyBase::SameType(const UProperty* Other) const
{
	// The cast is valid only for a property of this kind, so the base comparison has to come
	// first.
	return UProperty::SameType(Other) && static_cast<const UObjectPropertyBase*>(Other)->PropertyClass == PropertyClass;
}

void UObjectPropertyBase::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UObjectPropertyBase*>(InThis)->PropertyClass, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}

void UObjectProperty::CollectReferences(void* Value, FReferenceCollector& Collector) const
{
	// Passes the slot itself, not a copy of the pointer, so a collector can rewrite it, as
	// FInstancingCollector does.
	Collector.HandleObjectReference(*static_cast<UObject**>(Value), nullptr);
}

FString UObjectProperty::GetCPPType() const
{
	// A class Actor with prefix A gives "AActor*"; with no class set the result is "UObject*".
	return FString(PropertyClass ? PropertyClass->GetPrefixCPP() : TEXT("U")) +
		(PropertyClass ? PropertyClass->GetName() : FString(TEXT("Object"))) + TEXT("*");
}

FString UClassProperty::GetCPPType() const
{
	if (HasAnyPropertyFlags(CPF_UObjectWrapper) && MetaClass)
	{
		return FString(TEXT("TSubclassOf<")) + MetaClass->GetPrefixCPP() + MetaClass->GetName() + TEXT(">");
	}
	return FString(TEXT("UClass*"));
}

bool UClassProperty::SameType(const UProperty* Other) const
{
	return UObjectPropertyBase::SameType(Other) && static_cast<const UClassProperty*>(Other)->MetaClass == MetaClass;
}

void UClassProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	Collector.AddReferencedObject(static_cast<UClassProperty*>(InThis)->MetaClass, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}

FString UWeakObjectProperty::GetCPPType() const
{
	return FString(TEXT("TWeakObjectPtr<")) +
		(PropertyClass ? PropertyClass->GetPrefixCPP() + PropertyClass->GetName() : FString(TEXT("UObject"))) + TEXT(">");
}
