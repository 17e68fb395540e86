#pragma once

// Helpers of the property text form, shared by the text bodies (PropertyText.cpp), config loading and
// assets. The forms: numbers "12" "0.5", bools "True", names and strings (quoted "a \"b\"" or bare),
// enums by short or scoped name, structs "(X=1.0,Y=2.0)", arrays and sets "(A,B)", maps "((K,V),(K,V))",
// references "/Game/Dir/Name.Name", "/Script/Pkg.Class", "Class'/Game/...'" or None.

#include "CoreUObjectModule.h"

class UProperty;

// One member of a struct's text form "(Name=Value,...)".
struct FStructTextField
{
	FString Name;
	int32 ArrayIndex = 0; // Name(2)=Value sets element 2 of a fixed-size member
	FString Value;        // as written, trimmed: a quoted value keeps its quotes, a nested one its parentheses
};

struct COREUOBJECT_API FPropertyText
{
	// The one reader of the struct form "(A=1,B="x, y",C=(X=2),D(1)=3)", used by struct properties,
	// config structs (input mappings, collision profiles) and assets: its fields in order. Returns the
	// position after the closing ')', or nullptr with what is wrong; What names the value in messages
	// ("a Vector value (Member=Value,...)").
	static const TCHAR* ReadStructFields(const TCHAR* Buffer, const TCHAR* What, TArray<FStructTextField>& OutFields, FString& OutError);
	// The same for a whole text, which must end with the struct.
	static bool SplitStructFields(const FString& Text, const TCHAR* What, TArray<FStructTextField>& OutFields, FString& OutError);
	// Reads the list form "(A,B,(C,D))" into its items, trimmed and as written.
	static const TCHAR* ReadListItems(const TCHAR* Buffer, const TCHAR* What, TArray<FString>& OutItems, FString& OutError);
	// A quoted value without its quotes and escapes; any other value as it is.
	static FString Unquote(const FString& Value);

	// Reads one value of a list or struct: everything up to the next ',' or ')' outside quotes and
	// parentheses, trimmed. Returns the position of that delimiter (or the end of the text).
	static const TCHAR* ReadSegment(const TCHAR* Buffer, FString& OutSegment);

	// Imports all of Text into the value at Data; text left over after the value is an error.
	// A bare (unquoted) string or name at this level takes the whole text, as config values are written.
	static bool ImportWhole(const UProperty* Property, const FString& Text, void* Data, FString& OutError);

	// The value's text form.
	static FString Export(const UProperty* Property, const void* Data);

	// "text" with \" \\ \n \t \r escaped.
	static FString Quote(const FString& Text);
	// Reads a quoted string at Buffer (which must point at '"'); nullptr when it is not closed.
	static const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& OutText);

	static const TCHAR* SkipWhitespace(const TCHAR* Buffer);
};
