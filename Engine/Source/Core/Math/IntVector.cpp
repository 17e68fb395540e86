/*
 * Euclidean length, squared in double so large components cannot overflow int32.
 */
#include "Math/IntVector.h"

#include <cmath>

float FIntVector::Size() const
{
	const double X64 = X;
	const double Y64 = Y;
	const double Z64 = Z;
	return static_cast<float>(std::sqrt(X64 * X64 + Y64 * Y64 + Z64 * Z64));
}
