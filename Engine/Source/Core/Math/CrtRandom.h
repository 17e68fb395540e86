#pragma once

#include "CoreModule.h"

#include <initializer_list>

// The 15-bit linear congruential generator of the C run time the game's data was tuned on
// (RAND_MAX 32767), so a seed gives the same sequence on every machine. Game thread only.
struct CORE_API FCrtRandom
{
	static constexpr int32 RandMax = 32767;

	// Restarts the sequence; the run time starts as if seeded with 1. Queued test values stay queued.
	static void Seed(uint32 InSeed);
	// 0 to 32767.
	static int32 Rand();

	// The next Rand() calls return these values, in order, without advancing the generator.
	static void QueueValuesForTest(std::initializer_list<int32> Values);
	static void ClearQueuedValuesForTest();
	static int32 NumQueuedValuesForTest();
};
