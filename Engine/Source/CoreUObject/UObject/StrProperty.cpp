/*
 * Compares, writes and reads string properties as text, where reading accepts both a quoted string
 * and a bare word that ends at a comma, a closing bracket or the end of the text.
 */
#include "UObject/StrProperty.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UStrProperty, "/Script/CoreUObject")
{
}

bool UStrProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	(void)PortFlags;
	return static_cast<const FString*>(A)->Equals(*static_cast<const FString*>(B), ESearchCase::CaseSensitive);
}

void UStrProperty::ExportTextItem(FString& Out, const void* Value) const
{
	AppendQuotedString(Out, *static_cast<const FString*>(Value));
}

const TCHAR* UStrProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FString Text;
	const TCHAR* End = ReadQuotedString(Buffer, Text);
	if (!End)
	{
		// Unquoted: up to the next separator of the surrounding text.
		Buffer = SkipWhitespace(Buffer);
		// A quote at this point means the quoted read has already failed, so it is an error and
		// not the start of a bare word.
		if (!Buffer || *Buffer == '"')
		{
			SetImportError(OutError, TEXT("A closed \"string\""), Buffer);
			return nullptr;
		}
		End = Buffer;
		while (*End && *End != ',' && *End != ')')
		{
			++End;
		}
		// For "abc ,x" the text becomes "abc", and the returned pointer stands at the comma.
		Text = FString(Buffer).Left(int32(End - Buffer));
		Text.TrimEndInline();
	}
	*static_cast<FString*>(Data) = Text;
	return End;
}
