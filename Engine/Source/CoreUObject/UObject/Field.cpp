/*
 * Finds the struct or class that a field belongs to by walking up its outers.
 */
#include "UObject/Field.h"

#include "UObject/Class.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UField, "/Script/CoreUObject")
{
}

UStruct* UField::GetOwnerStruct() const
{
	// The walk starts at the outer, so a struct never reports itself as its own owner.
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UStruct::StaticClass()))
		{
			return static_cast<UStruct*>(Outer);
		}
	}
	return nullptr;
}

UClass* UField::GetOwnerClass() const
{
	return GetTypedOuter<UClass>();
}
