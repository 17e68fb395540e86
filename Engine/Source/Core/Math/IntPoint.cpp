/*
 * Integer length, fraction dropped: (1, 2) gives 2.
 */
#include "Math/IntPoint.h"

#include <cmath>

int32 FIntPoint::Size() const
{
	const int64 X64 = X;
	const int64 Y64 = Y;
	return static_cast<int32>(std::sqrt(static_cast<double>(X64 * X64 + Y64 * Y64)));
}
