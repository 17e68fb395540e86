#pragma once

// Fixed-size types and the few platform macros every module uses.

#include "CoreModule.h"
#include <cstddef>
#include <cstdint>

using int8 = std::int8_t;
using int16 = std::int16_t;
using int32 = std::int32_t;
using int64 = std::int64_t;
using uint8 = std::uint8_t;
using uint16 = std::uint16_t;
using uint32 = std::uint32_t;
using uint64 = std::uint64_t;
using SIZE_T = std::size_t;
using PTRINT = std::intptr_t;
using UPTRINT = std::uintptr_t;

// NOTE: text is UTF-8 throughout, so TCHAR is a plain char and TEXT() leaves a literal as it is.
using TCHAR = char;
using ANSICHAR = char;
using WIDECHAR = wchar_t;
#define TEXT(x) x

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))

enum
{
	INDEX_NONE = -1
};
