#pragma once

#include "CoreModule.h"
#include "Containers/Array.h"
#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Templates/TypeHash.h"
#include "Templates/TemplateUtilities.h"

#include <string_view>
#include <type_traits>

namespace ESearchCase
{
enum Type
{
	CaseSensitive,
	IgnoreCase,
};
}

namespace ESearchDir
{
enum Type
{
	FromStart,
	FromEnd,
};
}

// A growable UTF-8 string. Stored as TArray<TCHAR> with a terminator, so an empty string owns no memory
// and operator* always gives a valid C string.
// NOTE: ==, != and < ignore case (ASCII letters); Equals and Compare are case-sensitive by default.
class CORE_API FString
{
public:
	using ElementType = TCHAR;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	// nullptr gives the empty string.
	FString(const TCHAR* Str);
	// The first Count characters of Str (which must have at least that many).
	FString(int32 Count, const TCHAR* Str);
	explicit FString(std::string_view View);

	FString& operator=(const TCHAR* Str);

	FORCEINLINE const TCHAR* operator*() const { return Data.Num() ? Data.GetData() : TEXT(""); }
	FORCEINLINE TArray<TCHAR>& GetCharArray() { return Data; }
	FORCEINLINE const TArray<TCHAR>& GetCharArray() const { return Data; }
	FORCEINLINE std::string_view ToView() const { return std::string_view(**this, static_cast<SIZE_T>(Len())); }

	FORCEINLINE int32 Len() const { return Data.Num() ? Data.Num() - 1 : 0; }
	FORCEINLINE bool IsEmpty() const { return Data.Num() <= 1; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	TCHAR& operator[](int32 Index)
	{
		checkf(IsValidIndex(Index), "String index out of bounds: %d from a string of length %d", Index, Len());
		return Data.GetData()[Index];
	}
	const TCHAR& operator[](int32 Index) const
	{
		checkf(IsValidIndex(Index), "String index out of bounds: %d from a string of length %d", Index, Len());
		return Data.GetData()[Index];
	}

	// Releases the storage unless Slack (characters) asks to keep some.
	void Empty(int32 Slack = 0) { Data.Empty(Slack ? Slack + 1 : 0); }
	// Clears the text and keeps the storage.
	void Reset(int32 NewReservedSize = 0) { Data.Reset(NewReservedSize ? NewReservedSize + 1 : 0); }
	void Reserve(int32 CharacterCount) { Data.Reserve(CharacterCount + 1); }
	void Shrink() { Data.Shrink(); }

	FString& Append(const TCHAR* Text, int32 Count);
	FString& Append(const TCHAR* Text) { return Append(Text, FCString::Strlen(Text)); }
	FString& Append(const FString& Text) { return Append(*Text, Text.Len()); }
	FString& AppendChar(TCHAR Char) { return Append(&Char, 1); }
	FString& AppendChars(const TCHAR* Text, int32 Count) { return Append(Text, Count); }
	void AppendInt(int32 Value);

	FString& operator+=(const TCHAR* Text) { return Append(Text); }
	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(TCHAR Char) { return AppendChar(Char); }

	// Joins two path parts with exactly one '/' between them (none when the left part is empty).
	FString& PathAppend(const TCHAR* Text, int32 Count);
	FString& operator/=(const TCHAR* Text) { return PathAppend(Text, FCString::Strlen(Text)); }
	FString& operator/=(const FString& Text) { return PathAppend(*Text, Text.Len()); }

	void InsertAt(int32 Index, TCHAR Char);
	void InsertAt(int32 Index, const FString& Text);
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;
	// Below zero, zero or above zero as this sorts before, with or after Other.
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const;

	// Substrings; counts and positions beyond the text are clamped, never an error.
	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const; // all but the last Count characters
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const; // all but the first Count characters
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;
	void LeftInline(int32 Count, bool bAllowShrinking = true);
	void LeftChopInline(int32 Count, bool bAllowShrinking = true);
	void RightInline(int32 Count, bool bAllowShrinking = true);
	void RightChopInline(int32 Count, bool bAllowShrinking = true);
	void MidInline(int32 Start, int32 Count = 0x7fffffff, bool bAllowShrinking = true);

	// Index of the first (FromStart) or last (FromEnd) occurrence, or INDEX_NONE. StartPosition, when
	// given, is where a forward search starts, or where a backward match must end at the latest.
	// An empty SubStr is found at the start (or at the end when searching backwards).
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool FindChar(TCHAR Char, int32& Index) const;
	bool FindLastChar(TCHAR Char, int32& Index) const;

	// An empty prefix or suffix matches every string.
	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;

	// Every occurrence of From, left to right without overlaps; an empty From changes nothing.
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	// Returns the number of replacements.
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);

	FString ToUpper() const;
	FString ToLower() const;
	void ToUpperInline();
	void ToLowerInline();

	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();
	// Removes one pair of surrounding double quotes; bQuotesRemoved (optional) tells whether it did.
	FString TrimQuotes(bool* bQuotesRemoved = nullptr) const;

	// Splits at the first (or last) occurrence of InS; false (outputs untouched) when it does not occur.
	// Either output may be nullptr.
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase,
		ESearchDir::Type SearchDir = ESearchDir::FromStart) const;

	// Replaces OutArray's contents by the pieces between occurrences of Delim (matched case-sensitively);
	// empty pieces are dropped when bCullEmpty. Returns the number of pieces.
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	// Pieces separated by runs of whitespace.
	int32 ParseIntoArrayWS(TArray<FString>& OutArray) const;
	int32 ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty = true) const;

	bool IsNumeric() const { return FCString::IsNumeric(**this); }
	bool ToBool() const { return FCString::ToBool(**this); }

	FString Reverse() const;

	// printf formatting; pass FStrings as *Str for %s.
	static FString Printf(const TCHAR* Format, ...) __attribute__((format(printf, 1, 2)));
	static FString FromInt(int32 Value);
	// "%f", then trailing zeros dropped down to one digit after the point: 1.5 -> "1.5", 2 -> "2.0".
	static FString SanitizeFloat(double Value);
	static FString Chr(TCHAR Char);
	static FString ChrN(int32 Count, TCHAR Char);

	// Joins the elements (FStrings or anything FString can be built from) with Separator between them.
	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			bFirst = false;
			Result += Element;
		}
		return Result;
	}

	friend FString operator+(const FString& A, const FString& B) { return Concat(*A, A.Len(), *B, B.Len()); }
	friend FString operator+(FString&& A, const FString& B) { return MoveTemp(A.Append(B)); }
	friend FString operator+(const FString& A, const TCHAR* B) { return Concat(*A, A.Len(), B, FCString::Strlen(B)); }
	friend FString operator+(FString&& A, const TCHAR* B) { return MoveTemp(A.Append(B)); }
	friend FString operator+(const TCHAR* A, const FString& B) { return Concat(A, FCString::Strlen(A), *B, B.Len()); }
	friend FString operator+(const FString& A, TCHAR B) { return Concat(*A, A.Len(), &B, 1); }
	friend FString operator+(FString&& A, TCHAR B) { return MoveTemp(A.AppendChar(B)); }
	friend FString operator/(const FString& A, const TCHAR* B) { return FString(A).PathAppend(B, FCString::Strlen(B)); }
	friend FString operator/(const FString& A, const FString& B) { return FString(A).PathAppend(*B, B.Len()); }

	friend bool operator==(const FString& A, const FString& B) { return FCString::Stricmp(*A, *B) == 0; }
	friend bool operator==(const FString& A, const TCHAR* B) { return FCString::Stricmp(*A, B ? B : TEXT("")) == 0; }
	friend bool operator==(const TCHAR* A, const FString& B) { return B == A; }
	friend bool operator!=(const FString& A, const FString& B) { return !(A == B); }
	friend bool operator!=(const FString& A, const TCHAR* B) { return !(A == B); }
	friend bool operator!=(const TCHAR* A, const FString& B) { return !(B == A); }
	friend bool operator<(const FString& A, const FString& B) { return FCString::Stricmp(*A, *B) < 0; }
	friend bool operator>(const FString& A, const FString& B) { return B < A; }
	friend bool operator<=(const FString& A, const FString& B) { return !(B < A); }
	friend bool operator>=(const FString& A, const FString& B) { return !(A < B); }

	FORCEINLINE const TCHAR* begin() const { return **this; }
	FORCEINLINE const TCHAR* end() const { return **this + Len(); }

private:
	static FString Concat(const TCHAR* A, int32 LenA, const TCHAR* B, int32 LenB);
	// Keeps the Count characters from Start; both already clamped.
	void KeepRange(int32 Start, int32 Count, bool bAllowShrinking);

	TArray<TCHAR> Data;
};

template <>
struct TIsBitwiseRelocatable<FString>
{
	static constexpr bool Value = true;
};

// Ignores case, like FString's ==.
CORE_API uint32 GetTypeHash(const FString& String);

// Text of plain values, and the reverse. LexFromString leaves Out at the parse result of the text
// (0 for text without a number).
inline FString LexToString(const FString& Value)
{
	return Value;
}
inline FString LexToString(const TCHAR* Value)
{
	return FString(Value);
}
inline FString LexToString(bool Value)
{
	return Value ? TEXT("true") : TEXT("false");
}
inline FString LexToString(float Value)
{
	return FString::SanitizeFloat(Value);
}
inline FString LexToString(double Value)
{
	return FString::SanitizeFloat(Value);
}
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) FString LexToString(T Value)
{
	if constexpr (std::is_signed_v<T>)
	{
		return FString::Printf(TEXT("%lld"), static_cast<long long>(Value));
	}
	else
	{
		return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(Value));
	}
}

inline void LexFromString(FString& Out, const TCHAR* Text)
{
	Out = Text;
}
inline void LexFromString(bool& Out, const TCHAR* Text)
{
	Out = FCString::ToBool(Text);
}
inline void LexFromString(float& Out, const TCHAR* Text)
{
	Out = FCString::Atof(Text);
}
inline void LexFromString(double& Out, const TCHAR* Text)
{
	Out = FCString::Atod(Text);
}
template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) void LexFromString(T& Out, const TCHAR* Text)
{
	if constexpr (std::is_signed_v<T>)
	{
		Out = static_cast<T>(FCString::Atoi64(Text));
	}
	else
	{
		Out = static_cast<T>(FCString::Strtoui64(Text, nullptr, 10));
	}
}
