/*
 * Handles the text form, type identity and garbage collection references of an enumeration
 * property. Values are read and written through the underlying numeric property, while the
 * enumeration supplies the names. Both must be attached before values are used, though a missing
 * enumeration still allows numbers as text.
 */
#include "UObject/EnumProperty.h"

#include "UObject/GarbageCollection.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UEnumProperty, "/Script/CoreUObject")
{
}

void UEnumProperty::SetUnderlyingProperty(UNumericProperty* Inner)
{
	UnderlyingProp = Inner;
	// The size is taken once, here, so Inner must already have its final ElementSize.
	ElementSize = Inner->ElementSize;
}

void UEnumProperty::ExportTextItem(FString& Out, const void* Value) const
{
	const int64 Number = GetValue(Value);
	const FString Name = Enum ? Enum->GetNameStringByValue(Number) : FString();
	// A value with no matching entry is written as a plain number, which ImportText accepts again.
	Out += Name.IsEmpty() ? FString::Printf(TEXT("%lld"), (long long)Number) : Name;
}

const TCHAR* UEnumProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FString Token;
	const TCHAR* End = ReadToken(Buffer, Token);
	if (!End)
	{
		SetImportError(OutError, *(FString(TEXT("A value of ")) + (Enum ? Enum->GetName() : FString())), Buffer);
		return nullptr;
	}
	// A digit or minus sign marks a number; the numeric property then parses again from Buffer,
	// not from the token.
	if ((Token[0] >= '0' && Token[0] <= '9') || Token[0] == '-')
	{
		return UnderlyingProp->ImportText(Buffer, Data, OutError);
	}
	const int32 Index = Enum ? Enum->GetIndexByNameString(Token) : INDEX_NONE;
	if (Index == INDEX_NONE)
	{
		SetImportError(OutError, *(FString(TEXT("A value of ")) + (Enum ? Enum->GetName() : FString())), *Token);
		// Data is still untouched here, so an unknown name leaves the old value in place.
		return nullptr;
	}
	SetValue(Data, Enum->GetValueByIndex(Index));
	return End;
}

FString UEnumProperty::GetCPPType() const
{
	return Enum ? Enum->GetCppType() : FString(TEXT("uint8"));
}

bool UEnumProperty::SameType(const UProperty* Other) const
{
	// The base check comes first, so Other is only read as an enum property after passing it.
	return UProperty::SameType(Other) && static_cast<const UEnumProperty*>(Other)->Enum == Enum;
}

void UEnumProperty::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	UEnumProperty* This = static_cast<UEnumProperty*>(InThis);
	Collector.AddReferencedObject(This->Enum, InThis);
	Collector.AddReferencedObject(This->UnderlyingProp, InThis);
	Super::AddReferencedObjects(InThis, Collector);
}
