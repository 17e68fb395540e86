/*
 * Registers UProperty and supplies the default type comparison and the text scanners meant for the
 * property kinds' import and export bodies. Each reader takes a position in a null-terminated text
 * and returns the position after what it consumed, or nullptr when nothing fits. A null position
 * passes through them as null, so one result can be fed to the next call without a check between.
 */
#include "UObject/Property.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UProperty, "/Script/CoreUObject")
{
}

// Compares the exact class, so a derived property kind does not match its base; a null Other gives
// false.
bool UProperty::SameType(const UProperty* Other) const
{
	return Other && Other->GetClass() == GetClass();
}

const TCHAR* UProperty::SkipWhitespace(const TCHAR* Buffer)
{
	while (Buffer && (*Buffer == ' ' || *Buffer == '\t' || *Buffer == '\r' || *Buffer == '\n'))
	{
		++Buffer;
	}
	return Buffer;
}

static bool IsTokenChar(TCHAR Char)
{
	return (Char >= 'a' && Char <= 'z') || (Char >= 'A' && Char <= 'Z') || (Char >= '0' && Char <= '9') || Char == '_' || Char == '-' ||
		Char == '+' || Char == '.' || Char == ':' || Char == '/' || Char == '\'';
}

const TCHAR* UProperty::ReadToken(const TCHAR* Buffer, FString& Out)
{
	Out.Empty();
	Buffer = SkipWhitespace(Buffer);
	if (!Buffer)
	{
		return nullptr;
	}
	const TCHAR* Start = Buffer;
	while (IsTokenChar(*Buffer))
	{
		++Buffer;
	}
	if (Buffer == Start)
	{
		return nullptr;
	}
	Out = FString(Start).Left(int32(Buffer - Start));
	return Buffer;
}

const TCHAR* UProperty::ReadQuotedString(const TCHAR* Buffer, FString& Out)
{
	Out.Empty();
	Buffer = SkipWhitespace(Buffer);
	if (!Buffer || *Buffer != '"')
	{
		return nullptr;
	}
	++Buffer;
	while (*Buffer && *Buffer != '"')
	{
		if (*Buffer == '\\' && (Buffer[1] == '"' || Buffer[1] == '\\'))
		{
			++Buffer;
		}
		Out += *Buffer;
		++Buffer;
	}
	if (*Buffer != '"')
	{
		return nullptr;
	}
	return Buffer + 1;
}

void UProperty::AppendQuotedString(FString& Out, const FString& Value)
{
	Out += TEXT("\"");
	for (int32 Index = 0; Index < Value.Len(); ++Index)
	{
		const TCHAR Char = Value[Index];
		if (Char == '"' || Char == '\\')
		{
			Out += TEXT("\\");
		}
		Out += Char;
	}
	Out += TEXT("\"");
}

void UProperty::SetImportError(FString* OutError, const TCHAR* Expected, const TCHAR* Found) const
{
	if (OutError)
	{
		FString Shown = Found ? FString(Found).Left(40) : FString();
		*OutError = FString::Printf(TEXT("%s expected for property %s, found '%s'"), Expected, *GetName(), *Shown);
	}
}
