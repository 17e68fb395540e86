/*
 * Computes CRC-32 one byte at a time from a table built at compile time.
 */
#include "Misc/Crc.h"

#include <array>
#include <cstring>

namespace
{
constexpr std::array<uint32, 256> MakeTable()
{
	std::array<uint32, 256> Table{};
	for (uint32 Index = 0; Index < 256; ++Index)
	{
		uint32 Value = Index;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			Value = (Value & 1) ? (Value >> 1) ^ 0xEDB88320u : Value >> 1;
		}
		Table[Index] = Value;
	}
	return Table;
}

constexpr std::array<uint32, 256> CrcTable = MakeTable();
}

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 CRC)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	// Undoes the inversion done on return, so an earlier result can be passed in and continued.
	// Zero bytes give back the CRC unchanged.
	CRC = ~CRC;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		CRC = (CRC >> 8) ^ CrcTable[(CRC ^ Bytes[Index]) & 0xFF];
	}
	return ~CRC;
}

uint32 FCrc::StrCrc32(const TCHAR* Data, uint32 CRC)
{
	return Data ? MemCrc32(Data, static_cast<int32>(std::strlen(Data)), CRC) : CRC;
}
