#pragma once

#include "CoreModule.h"
#include "Containers/String.h"
#include "Misc/AssertionMacros.h"

enum class EGuidFormats
{
	Digits,                    // "00000000000000000000000000000000"
	DigitsWithHyphens,         // "00000000-0000-0000-0000-000000000000"
	DigitsWithHyphensInBraces, // "{00000000-0000-0000-0000-000000000000}"
	HexValuesInBraces,         // "{0x00000000,0x0000,0x0000,{0x00,0x00,0x00,0x00,0x00,0x00,0x00,0x00}}"
};

// A 128-bit identifier; all zero means "invalid". Texts use upper-case hex, A then B, C, D.
struct CORE_API FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}

	// 122 random bits from the operating system's generator, laid out as a version-4 UUID. Never invalid.
	static FGuid NewGuid();

	bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }

	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	// Accepts the Digits, DigitsWithHyphens and DigitsWithHyphensInBraces texts (either case of hex);
	// on failure OutGuid is invalidated and false is returned.
	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	uint32& operator[](int32 Index)
	{
		checkf(Index >= 0 && Index < 4, "FGuid index %d", Index);
		return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
	}
	const uint32& operator[](int32 Index) const
	{
		checkf(Index >= 0 && Index < 4, "FGuid index %d", Index);
		return Index == 0 ? A : Index == 1 ? B : Index == 2 ? C : D;
	}

	friend bool operator==(const FGuid& X, const FGuid& Y) { return X.A == Y.A && X.B == Y.B && X.C == Y.C && X.D == Y.D; }
	friend bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	friend bool operator<(const FGuid& X, const FGuid& Y)
	{
		return X.A != Y.A ? X.A < Y.A : X.B != Y.B ? X.B < Y.B : X.C != Y.C ? X.C < Y.C : X.D < Y.D;
	}

	friend uint32 GetTypeHash(const FGuid& Guid);
};

inline FString LexToString(const FGuid& Guid)
{
	return Guid.ToString();
}
inline void LexFromString(FGuid& Out, const TCHAR* Text)
{
	FGuid::Parse(FString(Text), Out);
}
