#pragma once

#include "CoreModule.h"
#include "Containers/String.h"
#include "Templates/TypeHash.h"

// Number suffixes as callers see them: FName(TEXT("Foo_3")).GetNumber() is 3, and FName(TEXT("Foo"), 3)
// prints "Foo_3". NAME_NO_NUMBER means the name has no suffix. Inside FName the number is stored plus
// one, so that a zeroed FName is None.
#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_EXTERNAL_TO_INTERNAL(x) ((x) + 1)
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x)-1)
#define NAME_NO_NUMBER NAME_INTERNAL_TO_EXTERNAL(NAME_NO_NUMBER_INTERNAL)

// Names hard-wired into the table at start-up, by index.
enum EName : int32
{
	NAME_None = 0,
};

enum EFindName
{
	FNAME_Find, // look the name up only; gives None when it is not in the table yet
	FNAME_Add,  // add it to the table when it is not there
};

// An interned, case-insensitive name: two ints, compared and hashed in constant time.
// The table keeps the casing of the first spelling it saw ("Foo" then "FOO" both print "Foo").
// A trailing "_<digits>" becomes the number when the digits have no leading zero (a lone "0" is
// allowed), fit an int32 and follow a non-empty base: "Foo_3" is ("Foo", 3), "Foo_03" and "_3" keep
// their text whole. The table is process-wide, thread-safe, and never shrinks.
class CORE_API FName
{
public:
	constexpr FName() = default;
	constexpr FName(EName Name) : ComparisonIndex(static_cast<int32>(Name)) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	// Number is NAME_NO_NUMBER or a suffix >= 0; Name is taken as the base without being split.
	FName(const TCHAR* Name, int32 Number, EFindName FindType = FNAME_Add);
	explicit FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}
	FName(const FString& Name, int32 Number, EFindName FindType = FNAME_Add) : FName(*Name, Number, FindType) {}
	FName(FName Other, int32 Number) : ComparisonIndex(Other.ComparisonIndex), InternalNumber(NAME_EXTERNAL_TO_INTERNAL(Number)) {}

	FString ToString() const;
	void ToString(FString& Out) const;
	void AppendString(FString& Out) const;
	// The base text, without the number suffix.
	FString GetPlainNameString() const;

	FORCEINLINE int32 GetNumber() const { return NAME_INTERNAL_TO_EXTERNAL(InternalNumber); }
	FORCEINLINE void SetNumber(int32 Number) { InternalNumber = NAME_EXTERNAL_TO_INTERNAL(Number); }
	FORCEINLINE int32 GetComparisonIndex() const { return ComparisonIndex; }
	FORCEINLINE int32 GetDisplayIndex() const { return ComparisonIndex; }
	FORCEINLINE bool IsNone() const { return ComparisonIndex == 0 && InternalNumber == NAME_NO_NUMBER_INTERNAL; }
	bool IsValid() const;

	FORCEINLINE bool operator==(FName Other) const
	{
		return ComparisonIndex == Other.ComparisonIndex && InternalNumber == Other.InternalNumber;
	}
	FORCEINLINE bool operator!=(FName Other) const { return !(*this == Other); }
	FORCEINLINE bool operator==(EName Other) const { return *this == FName(Other); }
	FORCEINLINE bool operator!=(EName Other) const { return !(*this == FName(Other)); }
	// Compares with the full text (number included), ignoring case; adds nothing to the table.
	bool operator==(const TCHAR* Other) const;
	bool operator!=(const TCHAR* Other) const { return !(*this == Other); }

	// Alphabetical, ignoring case, then by number: a stable order for sorting names.
	int32 Compare(const FName& Other) const;
	FORCEINLINE bool operator<(const FName& Other) const { return Compare(Other) < 0; }
	FORCEINLINE bool operator>(const FName& Other) const { return Compare(Other) > 0; }
	// Orders by table index: fast, but depends on the order in which names were first seen.
	FORCEINLINE bool FastLess(const FName& Other) const
	{
		return ComparisonIndex < Other.ComparisonIndex ||
			(ComparisonIndex == Other.ComparisonIndex && InternalNumber < Other.InternalNumber);
	}

	// Number of distinct base texts in the table.
	static int32 GetNameTableSize();

	friend FORCEINLINE uint32 GetTypeHash(FName Name)
	{
		return HashCombineFast(static_cast<uint32>(Name.ComparisonIndex), static_cast<uint32>(Name.InternalNumber));
	}

private:
	void Init(const TCHAR* Name, int32 InternalNumberIfGiven, bool bSplitNumber, EFindName FindType);

	int32 ComparisonIndex = 0;
	int32 InternalNumber = NAME_NO_NUMBER_INTERNAL;
};

inline FString LexToString(FName Name)
{
	return Name.ToString();
}
inline void LexFromString(FName& Out, const TCHAR* Text)
{
	Out = FName(Text);
}

struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.Compare(B) < 0; }
};

struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};
