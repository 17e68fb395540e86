/*
 * Creates, prints, parses and hashes identifiers held as four 32-bit words. The hyphenated texts
 * split B and C into 16-bit halves, and ToString and ParseExact have to agree on that layout.
 * Parse chooses the format by length alone and leaves the checking of characters to ParseExact,
 * which clears the output first and fills it only after the whole text has been read.
 */
#include "Misc/Guid.h"

#include "Misc/Crc.h"

#include <random>
#include <sys/random.h>

namespace
{
// getrandom may deliver fewer bytes than asked for, so the loop continues behind those it has. If
// it fails, std::random_device supplies the remainder, one byte per call.
void FillRandom(void* Buffer, SIZE_T Size)
{
	uint8* Bytes = static_cast<uint8*>(Buffer);
	SIZE_T Done = 0;
	while (Done < Size)
	{
		const ssize_t Got = getrandom(Bytes + Done, Size - Done, 0);
		if (Got <= 0)
		{
			break;
		}
		Done += static_cast<SIZE_T>(Got);
	}
	if (Done < Size)
	{
		std::random_device Device;
		for (; Done < Size; ++Done)
		{
			Bytes[Done] = static_cast<uint8>(Device());
		}
	}
}

// Reads Count hex digits at Text into Out; false on a non-hex character.
bool ReadHex(const TCHAR* Text, int32 Count, uint32& Out)
{
	uint32 Value = 0;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (!FChar::IsHexDigit(Text[Index]))
		{
			return false;
		}
		// Each digit moves the earlier ones up by four bits: "1A" gives 1, then 0x1A. Count must
		// not exceed 8, or the first digits are shifted out.
		Value = (Value << 4) | static_cast<uint32>(FChar::ConvertHexCharToInt(Text[Index]));
	}
	Out = Value;
	return true;
}
}

FGuid FGuid::NewGuid()
{
	FGuid Result;
	uint32 Words[4];
	FillRandom(Words, sizeof(Words));
	Result.A = Words[0];
	// Replaces bits 12 to 15: 0x12345678 becomes 0x12344678. This fixed bit also keeps the result
	// from being all zero.
	Result.B = (Words[1] & 0xFFFF0FFFu) | 0x00004000u; // version 4
	// Sets the top two bits to 10, so the fourth group of the hyphenated text starts with 8, 9, A
	// or B.
	Result.C = (Words[2] & 0x3FFFFFFFu) | 0x80000000u; // RFC 4122 variant
	Result.D = Words[3];
	return Result;
}

FString FGuid::ToString(EGuidFormats Format) const
{
	switch (Format)
	{
		case EGuidFormats::DigitsWithHyphens:
			// C spans two groups: 0x89ABCDEF prints as 89AB-CDEF, with D following directly.
			return FString::Printf("%08X-%04X-%04X-%04X-%04X%08X", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		case EGuidFormats::DigitsWithHyphensInBraces:
			return FString::Printf("{%08X-%04X-%04X-%04X-%04X%08X}", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		case EGuidFormats::HexValuesInBraces:
			return FString::Printf("{0x%08X,0x%04X,0x%04X,{0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X,0x%02X}}", A, B >> 16,
				B & 0xFFFF, C >> 24, (C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF, D >> 24, (D >> 16) & 0xFF, (D >> 8) & 0xFF, D & 0xFF);
		case EGuidFormats::Digits:
		default:
			return FString::Printf("%08X%08X%08X%08X", A, B, C, D);
	}
}

bool FGuid::ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid)
{
	OutGuid.Invalidate();
	const TCHAR* Text = *GuidString;
	FGuid Result;
	uint32 High = 0;
	uint32 Low = 0;
	switch (Format)
	{
		case EGuidFormats::Digits:
			if (GuidString.Len() != 32 || !ReadHex(Text, 8, Result.A) || !ReadHex(Text + 8, 8, Result.B) ||
				!ReadHex(Text + 16, 8, Result.C) || !ReadHex(Text + 24, 8, Result.D))
			{
				return false;
			}
			break;
		case EGuidFormats::DigitsWithHyphensInBraces:
			if (GuidString.Len() != 38 || Text[0] != '{' || Text[37] != '}')
			{
				return false;
			}
			// Without the braces, 36 characters remain, and the hyphenated case does the rest.
			return ParseExact(GuidString.Mid(1, 36), EGuidFormats::DigitsWithHyphens, OutGuid);
		case EGuidFormats::DigitsWithHyphens:
			// The length is tested first, so the fixed offsets below stay inside the text.
			if (GuidString.Len() != 36 || Text[8] != '-' || Text[13] != '-' || Text[18] != '-' || Text[23] != '-')
			{
				return false;
			}
			if (!ReadHex(Text, 8, Result.A) || !ReadHex(Text + 9, 4, High) || !ReadHex(Text + 14, 4, Low))
			{
				return false;
			}
			Result.B = (High << 16) | Low;
			if (!ReadHex(Text + 19, 4, High) || !ReadHex(Text + 24, 4, Low) || !ReadHex(Text + 28, 8, Result.D))
			{
				return false;
			}
			Result.C = (High << 16) | Low;
			break;
		// HexValuesInBraces ends here: it can be printed but not parsed.
		default:
			return false;
	}
	OutGuid = Result;
	return true;
}

bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	switch (GuidString.Len())
	{
		case 32:
			return ParseExact(GuidString, EGuidFormats::Digits, OutGuid);
		case 36:
			return ParseExact(GuidString, EGuidFormats::DigitsWithHyphens, OutGuid);
		case 38:
			return ParseExact(GuidString, EGuidFormats::DigitsWithHyphensInBraces, OutGuid);
		default:
			OutGuid.Invalidate();
			return false;
	}
}

uint32 GetTypeHash(const FGuid& Guid)
{
	const uint32 Words[4] = {Guid.A, Guid.B, Guid.C, Guid.D};
	// The CRC reads the words as they lie in memory, so the hash depends on the machine's byte
	// order.
	return FCrc::MemCrc32(Words, sizeof(Words));
}
