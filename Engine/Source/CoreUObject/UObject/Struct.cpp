/*
 * Keeps the property lists of a type and runs value operations over them. AddOwnProperty collects
 * declarations, then Link flattens them with the super struct's into PropertyLink and picks out
 * RefLink. Initialise, destroy, copy and compare walk PropertyLink, so on a struct that was never
 * linked they touch nothing and compare returns true.
 */
#include "UObject/Struct.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"
#include "UObject/Properties.h"

REGISTER_CLASS(UStruct, "/Script/CoreUObject")
{
}

bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

UProperty* UStruct::FindPropertyByName(FName InName) const
{
	// Walks the own lists and not PropertyLink, so it works before Link; a property here hides one
	// of the same name in a super struct.
	for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
	{
		for (UProperty* Property : Struct->OwnProperties)
		{
			if (Property->GetFName() == InName)
			{
				return Property;
			}
		}
	}
	return nullptr;
}

void UStruct::AddOwnProperty(UProperty* Property)
{
	OwnProperties.Add(Property);
	// Only this struct is marked; derived structs keep their copied lists until they are linked
	// again.
	bLinked = false;
}

void UStruct::Link()
{
	PropertyLink.Reset();
	RefLink.Reset();
	if (SuperStruct)
	{
		// The super struct's list is copied, so it has to be complete first. With A and B there
		// and C here, the result is A, B, C.
		if (!SuperStruct->bLinked)
		{
			SuperStruct->Link();
		}
		PropertyLink.Append(SuperStruct->PropertyLink);
	}
	PropertyLink.Append(OwnProperties);
	for (UProperty* Property : PropertyLink)
	{
		if (Property->ContainsObjectReference())
		{
			RefLink.Add(Property);
		}
	}
	bLinked = true;
}

void UStruct::InitializeStruct(void* Dest) const
{
	for (UProperty* Property : PropertyLink)
	{
		Property->InitializeValue_InContainer(Dest);
	}
}

void UStruct::DestroyStruct(void* Dest) const
{
	for (UProperty* Property : PropertyLink)
	{
		Property->DestroyValue_InContainer(Dest);
	}
}

void UStruct::CopyStruct(void* Dest, const void* Src) const
{
	for (UProperty* Property : PropertyLink)
	{
		Property->CopyCompleteValue_InContainer(Dest, Src);
	}
}

bool UStruct::CompareStruct(const void* A, const void* B) const
{
	for (UProperty* Property : PropertyLink)
	{
		if (!Property->Identical_InContainer(A, B))
		{
			return false;
		}
	}
	return true;
}

void UStruct::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UStruct* This = static_cast<UStruct*>(InThis);
	Collector.AddReferencedObject(This->SuperStruct, This);
	// Taken by reference so that the collector is handed the array's own pointer, not a loop copy.
	for (UProperty*& Property : This->OwnProperties)
	{
		Collector.AddReferencedObject(Property, This);
	}
	Super::AddReferencedObjects(InThis, Collector);
}
