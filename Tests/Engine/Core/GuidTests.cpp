/*
 * Checks that GUIDs are unique, ordered, and survive the trip to text and back, and that the CRC
 * functions give standard CRC-32 values. Fixed GUIDs pin down the exact text, while new ones
 * exercise parsing in each format.
 */
#include "CoreMinimal.h"

#include <gtest/gtest.h>

TEST(Guid, NewGuidsAreValidAndDistinct)
{
	TSet<FGuid> Seen;
	for (int32 Index = 0; Index < 1000; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		ASSERT_TRUE(Guid.IsValid());
		Seen.Add(Guid);
	}
	// The set drops duplicates, so a full count means that all were distinct.
	EXPECT_EQ(Seen.Num(), 1000);
}

TEST(Guid, ToStringGivesThirtyTwoUpperCaseHexDigitsInMemberOrder)
{
	// Each member prints as eight digits, so the last one keeps its seven leading zeros.
	const FGuid Guid(0x01234567, 0x89ABCDEF, 0xDEADBEEF, 0x00000001);
	EXPECT_STREQ(*Guid.ToString(), "0123456789ABCDEFDEADBEEF00000001");
	EXPECT_STREQ(*Guid.ToString(EGuidFormats::DigitsWithHyphens), "01234567-89AB-CDEF-DEAD-BEEF00000001");
	EXPECT_STREQ(*Guid.ToString(EGuidFormats::DigitsWithHyphensInBraces), "{01234567-89AB-CDEF-DEAD-BEEF00000001}");
	EXPECT_STREQ(*FGuid().ToString(), "00000000000000000000000000000000");
}

TEST(Guid, ParseReadsBackEveryTextFormat)
{
	for (int32 Index = 0; Index < 20; ++Index)
	{
		const FGuid Guid = FGuid::NewGuid();
		for (EGuidFormats Format : {EGuidFormats::Digits, EGuidFormats::DigitsWithHyphens, EGuidFormats::DigitsWithHyphensInBraces})
		{
			FGuid Parsed;
			ASSERT_TRUE(FGuid::Parse(Guid.ToString(Format), Parsed)) << *Guid.ToString(Format);
			EXPECT_EQ(Parsed, Guid);
		}
	}
	FGuid Lower;
	EXPECT_TRUE(FGuid::Parse(TEXT("0123456789abcdefdeadbeef00000001"), Lower));
	EXPECT_EQ(Lower, FGuid(0x01234567, 0x89ABCDEF, 0xDEADBEEF, 0x00000001));
}

TEST(Guid, ParseRejectsMalformedTextAndLeavesAnInvalidGuid)
{
	const char* Bad[] = {
		"",
		"0123456789ABCDEFDEADBEEF0000000",   // 31 digits
		"0123456789ABCDEFDEADBEEF000000012", // 33 digits
		"0123456789ABCDEFDEADBEEF0000000G",
		"01234567-89AB-CDEF-DEADBEEF-00000001",
		"{01234567-89AB-CDEF-DEAD-BEEF00000001",
		"01234567 89AB CDEF DEAD BEEF00000001",
	};
	for (const char* Text : Bad)
	{
		// Starts from a valid GUID, so an invalid one afterwards shows that Parse cleared it.
		FGuid Guid = FGuid::NewGuid();
		EXPECT_FALSE(FGuid::Parse(Text, Guid)) << Text;
		EXPECT_FALSE(Guid.IsValid()) << Text;
	}
}

TEST(Guid, InvalidateClearsAndOrderingIsByMembers)
{
	FGuid Guid(1, 2, 3, 4);
	EXPECT_LT(FGuid(1, 2, 3, 3), Guid);
	// The second member decides, 2 against 3, and the larger members after it do not count.
	EXPECT_LT(Guid, FGuid(1, 3, 0, 0));
	EXPECT_EQ(Guid[2], 3u);
	Guid.Invalidate();
	EXPECT_FALSE(Guid.IsValid());
	EXPECT_EQ(Guid, FGuid());
}

TEST(Crc, MemCrc32IsTheStandardCrc32AndChains)
{
	const char* Check = "123456789";
	// This is the published check value of CRC-32 for these nine digits.
	EXPECT_EQ(FCrc::MemCrc32(Check, 9), 0xCBF43926u);
	EXPECT_EQ(FCrc::StrCrc32(Check), 0xCBF43926u);
	// The CRC of the first four bytes seeds the remaining five, giving the same result as one
	// pass.
	EXPECT_EQ(FCrc::MemCrc32(Check + 4, 5, FCrc::MemCrc32(Check, 4)), 0xCBF43926u);
	EXPECT_EQ(FCrc::MemCrc32(Check, 0), 0u);
}
