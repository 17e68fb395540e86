#pragma once

#include "CoreModule.h"

// The process's monotonic clock.
struct CORE_API FPlatformTime
{
	// Seconds since an arbitrary fixed point; never goes backwards.
	static double Seconds();
};
