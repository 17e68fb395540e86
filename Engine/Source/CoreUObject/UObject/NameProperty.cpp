/*
 * Writes an FName as its plain string and reads one back, storing it only once some text was read.
 */
#include "UObject/NameProperty.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UNameProperty, "/Script/CoreUObject")
{
}

void UNameProperty::ExportTextItem(FString& Out, const void* Value) const
{
	Out += static_cast<const FName*>(Value)->ToString();
}

const TCHAR* UNameProperty::ImportText(const TCHAR* Buffer, void* Data, FString* OutError) const
{
	FString Text;
	const TCHAR* End = ReadQuotedString(Buffer, Text);
	// A null End means no quoted string was read, so a bare token is tried.
	if (!End)
	{
		End = ReadToken(Buffer, Text);
	}
	if (!End)
	{
		SetImportError(OutError, TEXT("A name"), Buffer);
		return nullptr;
	}
	*static_cast<FName*>(Data) = FName(*Text);
	return End;
}
