/*
 * Converts a bool to and from text; reading accepts more spellings than writing produces.
 */
#include "UObject/BoolProperty.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UBoolProperty, "/Script/CoreUObject")
{
}

void UBoolProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += *static_cast<const bool*>(Value) ? TEXT("True") : TEXT("False");
}

const TCHAR* UBoolProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FString Token;
	// A null End means that no token was read. That case and an unknown word both end in the error
	// below, with Data left unchanged.
	const TCHAR* End = ReadToken(Buffer, Token);
	if (End)
	{
		if (Token == TEXT("True") || Token == TEXT("Yes") || Token == TEXT("1"))
		{
			*static_cast<bool*>(Data) = true;
			return End;
		}
		if (Token == TEXT("False") || Token == TEXT("No") || Token == TEXT("0"))
		{
			*static_cast<bool*>(Data) = false;
			return End;
		}
	}
	SetImportError(OutError, TEXT("True or False"), Buffer);
	return nullptr;
}
