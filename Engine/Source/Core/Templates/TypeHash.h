#pragma once

#include "HAL/Platform.h"

#include <bit>
#include <cstring>
#include <type_traits>

// Hash values of the plain types; containers look up GetTypeHash(Key) by argument-dependent lookup,
// so a struct gets hashed by declaring its own GetTypeHash next to it.

// Mixes two hashes into one; order matters (HashCombine(A, B) != HashCombine(B, A) in general).
FORCEINLINE constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9u;
	A += B;
	A -= B;
	A -= C;
	A ^= (C >> 13);
	B -= C;
	B -= A;
	B ^= (A << 8);
	C -= A;
	C -= B;
	C ^= (B >> 13);
	A -= B;
	A -= C;
	A ^= (C >> 12);
	B -= C;
	B -= A;
	B ^= (A << 16);
	C -= A;
	C -= B;
	C ^= (B >> 5);
	A -= B;
	A -= C;
	A ^= (C >> 3);
	B -= C;
	B -= A;
	B ^= (A << 10);
	C -= A;
	C -= B;
	C ^= (B >> 15);
	return C;
}

FORCEINLINE constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9u + (A << 6) + (A >> 2));
}

template <typename T>
requires std::is_integral_v<T> FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	if constexpr (sizeof(T) <= 4)
	{
		return static_cast<uint32>(Value);
	}
	else
	{
		const uint64 Wide = static_cast<uint64>(Value);
		return static_cast<uint32>(Wide) + static_cast<uint32>(Wide >> 32) * 23;
	}
}

template <typename T>
requires std::is_enum_v<T> FORCEINLINE constexpr uint32 GetTypeHash(T Value)
{
	return GetTypeHash(static_cast<std::underlying_type_t<T>>(Value));
}

// NOTE: 0 and -0 compare equal, so they hash alike.
FORCEINLINE uint32 GetTypeHash(float Value)
{
	return Value == 0.0f ? 0u : std::bit_cast<uint32>(Value);
}

FORCEINLINE uint32 GetTypeHash(double Value)
{
	return Value == 0.0 ? 0u : GetTypeHash(std::bit_cast<uint64>(Value));
}

FORCEINLINE uint32 PointerHash(const void* Key)
{
	// Allocations are aligned, so the low bits carry little information.
	const UPTRINT Bits = reinterpret_cast<UPTRINT>(Key) >> 4;
	return GetTypeHash(static_cast<uint64>(Bits));
}

template <typename T>
FORCEINLINE uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}

FORCEINLINE uint32 GetTypeHash(std::nullptr_t)
{
	return 0;
}
