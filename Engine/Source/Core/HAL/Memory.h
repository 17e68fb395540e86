#pragma once

#include "CoreModule.h"

#include <cstring>

// The heap every container of Core allocates from. Blocks from Malloc/Realloc go back through Free
// with the same alignment they were asked for.
struct CORE_API FMemory
{
	static constexpr uint32 DefaultAlignment = 16; // what malloc already guarantees on this platform

	// Returns nullptr for a size of 0; aborts when the heap is exhausted.
	static void* Malloc(SIZE_T Count, uint32 Alignment = DefaultAlignment);
	// Keeps the first min(old, new) bytes; Realloc(Ptr, 0) frees and returns nullptr. Only for
	// alignments up to DefaultAlignment.
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = DefaultAlignment);
	static void Free(void* Original, uint32 Alignment = DefaultAlignment);

	static FORCEINLINE void* Memcpy(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memcpy(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memmove(void* Dest, const void* Src, SIZE_T Count) { return Count ? std::memmove(Dest, Src, Count) : Dest; }
	static FORCEINLINE void* Memset(void* Dest, uint8 Char, SIZE_T Count) { return Count ? std::memset(Dest, Char, Count) : Dest; }
	static FORCEINLINE void* Memzero(void* Dest, SIZE_T Count) { return Count ? std::memset(Dest, 0, Count) : Dest; }
	static FORCEINLINE int32 Memcmp(const void* A, const void* B, SIZE_T Count) { return Count ? std::memcmp(A, B, Count) : 0; }

	template <typename T>
	static FORCEINLINE void Memzero(T& Value)
	{
		Memzero(&Value, sizeof(T));
	}
};
