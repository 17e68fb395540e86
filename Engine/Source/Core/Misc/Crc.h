#pragma once

#include "CoreModule.h"

// CRC-32 (the common reflected polynomial 0xEDB88320), for stable hashes of bytes and text, such as
// GUIDs derived from declarations. Chaining works: MemCrc32(B, n, MemCrc32(A, m)) is the CRC of A then B.
struct CORE_API FCrc
{
	static uint32 MemCrc32(const void* Data, int32 Length, uint32 CRC = 0);
	// Over the UTF-8 bytes of the text, without the terminator.
	static uint32 StrCrc32(const TCHAR* Data, uint32 CRC = 0);
};
