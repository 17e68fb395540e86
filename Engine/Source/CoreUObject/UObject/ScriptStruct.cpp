/*
 * Gives a reflected struct its value operations. With a native table set, construct, destroy and
 * copy go straight through its function pointers; without one, the UStruct versions walk the
 * linked properties, so Link must have run first.
 */
#include "UObject/ScriptStruct.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UScriptStruct, "/Script/CoreUObject")
{
}

void UScriptStruct::SetCppStructOps(const ICppStructOps* Ops)
{
	CppStructOps = Ops;
	if (Ops)
	{
		// The native size and alignment replace whatever was set before; a null table leaves both,
		// and the flags, as they were.
		SetPropertiesSize(Ops->Size, Ops->Alignment);
		StructFlags |= STRUCT_Native | STRUCT_CopyNative;
		if (Ops->bIsPlainOldData)
		{
			StructFlags |= STRUCT_IsPlainOldData;
		}
		if (Ops->bHasNoDestructor)
		{
			StructFlags |= STRUCT_NoDestructor;
		}
		if (Ops->Identical)
		{
			StructFlags |= STRUCT_IdenticalNative;
		}
	}
}

void UScriptStruct::InitializeStruct(void* Dest) const
{
	if (CppStructOps)
	{
		CppStructOps->Construct(Dest);
	}
	else
	{
		UStruct::InitializeStruct(Dest);
	}
}

void UScriptStruct::DestroyStruct(void* Dest) const
{
	if (CppStructOps)
	{
		CppStructOps->Destruct(Dest);
	}
	else
	{
		UStruct::DestroyStruct(Dest);
	}
}

void UScriptStruct::CopyStruct(void* Dest, const void* Src) const
{
	if (CppStructOps)
	{
		CppStructOps->Copy(Dest, Src);
	}
	else
	{
		UStruct::CopyStruct(Dest, Src);
	}
}

bool UScriptStruct::CompareStruct(const void* A, const void* B) const
{
	// Identical is null for a type without a usable operator==, so even a native struct may be
	// compared property by property.
	if (CppStructOps && CppStructOps->Identical)
	{
		return CppStructOps->Identical(A, B);
	}
	return UStruct::CompareStruct(A, B);
}
