#pragma once

#include "HAL/Platform.h"

// Character classes and case mapping of single TCHARs. Text is UTF-8: only ASCII letters have a case,
// and the bytes of multi-byte sequences belong to no class.
struct FChar
{
	static constexpr bool IsUpper(TCHAR C) { return C >= 'A' && C <= 'Z'; }
	static constexpr bool IsLower(TCHAR C) { return C >= 'a' && C <= 'z'; }
	static constexpr bool IsAlpha(TCHAR C) { return IsUpper(C) || IsLower(C); }
	static constexpr bool IsDigit(TCHAR C) { return C >= '0' && C <= '9'; }
	static constexpr bool IsAlnum(TCHAR C) { return IsAlpha(C) || IsDigit(C); }
	static constexpr bool IsHexDigit(TCHAR C) { return IsDigit(C) || (C >= 'a' && C <= 'f') || (C >= 'A' && C <= 'F'); }
	static constexpr bool IsWhitespace(TCHAR C) { return C == ' ' || C == '\t' || C == '\n' || C == '\r' || C == '\v' || C == '\f'; }
	static constexpr bool IsLinebreak(TCHAR C) { return C == '\n' || C == '\r'; }
	static constexpr bool IsPunct(TCHAR C)
	{
		return (C >= '!' && C <= '/') || (C >= ':' && C <= '@') || (C >= '[' && C <= '`') || (C >= '{' && C <= '~');
	}
	static constexpr bool IsIdentifier(TCHAR C) { return IsAlnum(C) || C == '_'; }
	static constexpr TCHAR ToUpper(TCHAR C) { return IsLower(C) ? static_cast<TCHAR>(C - 'a' + 'A') : C; }
	static constexpr TCHAR ToLower(TCHAR C) { return IsUpper(C) ? static_cast<TCHAR>(C - 'A' + 'a') : C; }
	// 0..15 for a hex digit, 0 for anything else.
	static constexpr int32 ConvertHexCharToInt(TCHAR C)
	{
		return IsDigit(C) ? C - '0' : (C >= 'a' && C <= 'f') ? C - 'a' + 10 : (C >= 'A' && C <= 'F') ? C - 'A' + 10 : 0;
	}
	static constexpr int32 ConvertCharDigitToInt(TCHAR C) { return C - '0'; }
};

using TChar = FChar;
