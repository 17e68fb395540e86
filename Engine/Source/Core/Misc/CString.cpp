/*
 * Implements the text helpers partly over the C library and partly by hand, where case folding or
 * guaranteed termination is needed. The 32-bit parsers go through the 64-bit ones and clamp the
 * result. Null is accepted by Strlen, the Ato functions, IsNumeric and ToBool; the comparing,
 * searching and copying functions need real strings.
 */
#include "Misc/CString.h"

#include "Misc/Char.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

int32 FCString::Strlen(const TCHAR* String)
{
	return String ? static_cast<int32>(std::strlen(String)) : 0;
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	return std::strcmp(A, B);
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		// Compared as unsigned, so UTF-8 bytes of 0x80 and above sort after ASCII even where TCHAR
		// is signed.
		const unsigned char CA = static_cast<unsigned char>(FChar::ToLower(*A));
		const unsigned char CB = static_cast<unsigned char>(FChar::ToLower(*B));
		// A shorter string ends here too, as its 0 differs from the other's character. "abc"
		// against "ABD" gives 99 - 100 = -1.
		if (CA != CB || CA == 0)
		{
			return static_cast<int32>(CA) - static_cast<int32>(CB);
		}
	}
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	return std::strncmp(A, B, Count);
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (; Count > 0; --Count, ++A, ++B)
	{
		const unsigned char CA = static_cast<unsigned char>(FChar::ToLower(*A));
		const unsigned char CB = static_cast<unsigned char>(FChar::ToLower(*B));
		if (CA != CB || CA == 0)
		{
			return static_cast<int32>(CA) - static_cast<int32>(CB);
		}
	}
	// Also the result for a Count of 0, which is how Stristr matches an empty Find.
	return 0;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	return std::strstr(String, Find);
}

const TCHAR* FCString::Stristr(const TCHAR* String, const TCHAR* Find)
{
	const SIZE_T FindLen = std::strlen(Find);
	for (const TCHAR* Cursor = String;; ++Cursor)
	{
		// Tested before the terminator, so an empty Find matches even in an empty String. Strnicmp
		// stops at the end of String and does not read past it.
		if (Strnicmp(Cursor, Find, FindLen) == 0)
		{
			return Cursor;
		}
		if (*Cursor == 0)
		{
			return nullptr;
		}
	}
}

const TCHAR* FCString::Strchr(const TCHAR* String, TCHAR C)
{
	return std::strchr(String, C);
}

const TCHAR* FCString::Strrchr(const TCHAR* String, TCHAR C)
{
	return std::strrchr(String, C);
}

TCHAR* FCString::Strncpy(TCHAR* Dest, const TCHAR* Src, int32 MaxLen)
{
	// Dest has no room even for a terminator, so it is left untouched.
	if (MaxLen <= 0)
	{
		return Dest;
	}
	int32 Index = 0;
	// With MaxLen 4, "hello" becomes "hel" plus the terminator. Unlike std::strncpy, the rest of
	// Dest is not zeroed.
	for (; Index < MaxLen - 1 && Src[Index]; ++Index)
	{
		Dest[Index] = Src[Index];
	}
	Dest[Index] = 0;
	return Dest;
}

int32 FCString::Atoi(const TCHAR* String)
{
	const int64 Value = Atoi64(String);
	// Clamped rather than truncated: "3000000000" gives 2147483647.
	return Value > INT_MAX ? INT_MAX : Value < INT_MIN ? INT_MIN : static_cast<int32>(Value);
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return String ? std::strtoll(String, nullptr, 10) : 0;
}

float FCString::Atof(const TCHAR* String)
{
	return String ? std::strtof(String, nullptr) : 0.0f;
}

double FCString::Atod(const TCHAR* String)
{
	return String ? std::strtod(String, nullptr) : 0.0;
}

int32 FCString::Strtoi(const TCHAR* Start, TCHAR** End, int32 Base)
{
	// End comes from the 64-bit parse, so it lies after all the digits even when the value is
	// clamped.
	const int64 Value = Strtoi64(Start, End, Base);
	return Value > INT_MAX ? INT_MAX : Value < INT_MIN ? INT_MIN : static_cast<int32>(Value);
}

int64 FCString::Strtoi64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return std::strtoll(Start, End, Base);
}

uint64 FCString::Strtoui64(const TCHAR* Start, TCHAR** End, int32 Base)
{
	return std::strtoull(Start, End, Base);
}

bool FCString::IsNumeric(const TCHAR* String)
{
	if (!String)
	{
		return false;
	}
	if (*String == '-' || *String == '+')
	{
		++String;
	}
	bool bHasDot = false;
	bool bHasDigit = false;
	for (; *String; ++String)
	{
		if (*String == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (FChar::IsDigit(*String))
		{
			bHasDigit = true;
		}
		else
		{
			return false;
		}
	}
	// Rejects "", "-" and ".", while "5." and "-.5" pass.
	return bHasDigit;
}

bool FCString::ToBool(const TCHAR* String)
{
	if (!String)
	{
		return false;
	}
	if (Stricmp(String, "true") == 0 || Stricmp(String, "yes") == 0 || Stricmp(String, "on") == 0)
	{
		return true;
	}
	if (Stricmp(String, "false") == 0 || Stricmp(String, "no") == 0 || Stricmp(String, "off") == 0)
	{
		return false;
	}
	// Unknown words hold no number, so they give 0 and thus false.
	return Atoi(String) != 0;
}
