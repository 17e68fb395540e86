#pragma once

#include "CoreModule.h"

// C-string helpers over null-terminated TCHAR text. Case-insensitive forms fold ASCII letters only.
struct CORE_API FCString
{
	static int32 Strlen(const TCHAR* String);
	static int32 Strcmp(const TCHAR* A, const TCHAR* B);
	static int32 Stricmp(const TCHAR* A, const TCHAR* B);
	static int32 Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	static int32 Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count);
	// First occurrence of Find in String, or nullptr; an empty Find matches at the start.
	static const TCHAR* Strstr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Stristr(const TCHAR* String, const TCHAR* Find);
	static const TCHAR* Strchr(const TCHAR* String, TCHAR C);
	static const TCHAR* Strrchr(const TCHAR* String, TCHAR C);
	// Copies at most MaxLen - 1 characters and always terminates Dest (MaxLen counts the terminator).
	static TCHAR* Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen);

	// Leading whitespace is skipped and parsing stops at the first character that does not fit; text
	// without a number gives 0. Out-of-range values saturate.
	static int32 Atoi(const TCHAR* String);
	static int64 Atoi64(const TCHAR* String);
	static float Atof(const TCHAR* String);
	static double Atod(const TCHAR* String);
	// Like strtol: *End (if given) points after the parsed text; Base 0 accepts 0x and 0 prefixes.
	static int32 Strtoi(const TCHAR* Start, TCHAR** End, int32 Base);
	static int64 Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base);
	static uint64 Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base);

	// An optional sign, then digits with at most one '.', and at least one digit.
	static bool IsNumeric(const TCHAR* String);
	// "true", "yes", "on" (any case) are true; "false", "no", "off" false; otherwise a nonzero number.
	static bool ToBool(const TCHAR* String);
};
