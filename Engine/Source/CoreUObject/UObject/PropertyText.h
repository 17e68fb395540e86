#pragma once

// Helpers of the property text form, shared by the text bodies (PropertyText.cpp), config loading and
// assets. The forms: numbers "12" "0.5", bools "True", names and strings (quoted "a \"b\"" or bare),
// enums by short or scoped name, structs "(X=1.0,Y=2.0)", arrays and sets "(A,B)", maps "((K,V),(K,V))",
// references "/Game/Dir/Name.Name", "/Script/Pkg.Class", "Class'/Game/...'" or None.

#include "CoreUObjectModule.h"

class UProperty;

struct COREUOBJECT_API FPropertyText
{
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
