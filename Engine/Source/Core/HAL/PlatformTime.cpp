/*
 * Reads the steady clock as a double count of seconds.
 */
#include "HAL/PlatformTime.h"

#include <chrono>

double FPlatformTime::Seconds()
{
	using Clock = std::chrono::steady_clock;
	return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}
