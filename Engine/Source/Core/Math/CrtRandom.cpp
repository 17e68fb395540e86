/*
 * Steps one process-wide 32-bit state to make random numbers, unless queued values are waiting:
 * those are handed out first and leave the state untouched.
 */
#include "Math/CrtRandom.h"

#include <deque>

namespace
{
uint32 GCrtRandomState = 1;
std::deque<int32>& QueuedValues()
{
	static std::deque<int32> Values;
	return Values;
}
}

void FCrtRandom::Seed(uint32 InSeed)
{
	GCrtRandomState = InSeed;
}

int32 FCrtRandom::Rand()
{
	std::deque<int32>& Queue = QueuedValues();
	if (!Queue.empty())
	{
		const int32 Value = Queue.front();
		Queue.pop_front();
		return Value;
	}
	GCrtRandomState = GCrtRandomState * 214013u + 2531011u;
	// Bits 16 to 30 of the new state; from state 1 the first result is 41.
	return static_cast<int32>((GCrtRandomState >> 16) & 0x7fffu);
}

void FCrtRandom::QueueValuesForTest(std::initializer_list<int32> Values)
{
	QueuedValues().insert(QueuedValues().end(), Values.begin(), Values.end());
}

void FCrtRandom::ClearQueuedValuesForTest()
{
	QueuedValues().clear();
}

int32 FCrtRandom::NumQueuedValuesForTest()
{
	return static_cast<int32>(QueuedValues().size());
}
