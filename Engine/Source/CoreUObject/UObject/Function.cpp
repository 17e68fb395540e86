/*
 * Implements reflected functions: linking the parameter layout, finding the return value,
 * comparing signatures and running the native body. Link has to run before the parameter count and
 * return offset are meaningful, as both are cached there.
 */
#include "UObject/Function.h"

#include "UObject/Reflection.h"
#include "UObject/Properties.h"

REGISTER_CLASS(UFunction, "/Script/CoreUObject")
{
}

REGISTER_CLASS(UDelegateFunction, "/Script/CoreUObject")
{
}

UFunction* UFunction::GetSuperFunction() const
{
	UStruct* Super = GetSuperStruct();
	// A super struct that is not a function counts as no super function.
	return (Super && Super->IsA(UFunction::StaticClass())) ? static_cast<UFunction*>(Super) : nullptr;
}

UProperty* UFunction::GetReturnProperty() const
{
	for (UProperty* Property : GetProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return Property;
		}
	}
	return nullptr;
}

void UFunction::Invoke(UObject* Context, void* Parms) const
{
	// Without a body the parameter block is left as the caller prepared it, return value included.
	if (NativeFunc)
	{
		NativeFunc(Context, Parms);
	}
}

bool UFunction::IsSignatureCompatibleWith(const UFunction* Other) const
{
	if (!Other)
	{
		return false;
	}
	const TArray<UProperty*>& Mine = GetProperties();
	const TArray<UProperty*>& Theirs = Other->GetProperties();
	if (Mine.Num() != Theirs.Num())
	{
		return false;
	}
	// Only these flags affect how an argument is passed. An int32 by value and an int32 by
	// reference have the same type but differ here, so they do not match.
	const EPropertyFlags Relevant = CPF_Parm | CPF_OutParm | CPF_ReturnParm | CPF_ReferenceParm | CPF_ConstParm;
	for (int32 Index = 0; Index < Mine.Num(); ++Index)
	{
		if (!Mine[Index]->SameType(Theirs[Index]) || (Mine[Index]->PropertyFlags & Relevant) != (Theirs[Index]->PropertyFlags & Relevant))
		{
			return false;
		}
	}
	return true;
}

void UFunction::Link()
{
	if (UFunction* Super = GetSuperFunction())
	{
		// An override keeps its base's parameter layout.
		SetPropertiesSize(Super->GetPropertiesSize(), Super->GetMinAlignment());
	}
	// Offsets are read only after the base class has linked the properties.
	UStruct::Link();
	// Both results are reset so that linking again does not count parameters twice or keep an old
	// offset.
	NumParmsValue = 0;
	// 0xFFFF means there is no return value.
	ReturnOffset = 0xFFFF;
	for (UProperty* Property : GetProperties())
	{
		if (Property->HasAnyPropertyFlags(CPF_Parm))
		{
			++NumParmsValue;
		}
		if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			ReturnOffset = uint16(Property->GetOffset_ForInternal());
		}
	}
}
