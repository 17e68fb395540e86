#include "HAL/Memory.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void OutOfMemory(SIZE_T Count)
{
	std::fprintf(stderr, "Fatal error: out of memory allocating %zu bytes\n", Count);
	std::fflush(stderr);
	std::abort();
}
}

void* FMemory::Malloc(SIZE_T Count, uint32 Alignment)
{
	if (Count == 0)
	{
		return nullptr;
	}
	void* Result = nullptr;
	if (Alignment <= DefaultAlignment)
	{
		Result = std::malloc(Count);
	}
	else
	{
		Result = std::aligned_alloc(Alignment, (Count + Alignment - 1) / Alignment * Alignment);
	}
	if (!Result)
	{
		OutOfMemory(Count);
	}
	return Result;
}

void* FMemory::Realloc(void* Original, SIZE_T Count, uint32 Alignment)
{
	if (Count == 0)
	{
		Free(Original, Alignment);
		return nullptr;
	}
	if (Alignment <= DefaultAlignment)
	{
		void* Result = std::realloc(Original, Count);
		if (!Result)
		{
			OutOfMemory(Count);
		}
		return Result;
	}
	// NOTE: realloc does not keep over-alignment and the old size is unknown here: callers with
	// over-aligned blocks use Malloc, copy and Free instead.
	std::fprintf(stderr, "Fatal error: FMemory::Realloc called with alignment %u\n", Alignment);
	std::fflush(stderr);
	std::abort();
}

void FMemory::Free(void* Original, uint32 /*Alignment*/)
{
	std::free(Original);
}
