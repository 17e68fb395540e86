/*
 * Teaches GoogleTest to print the math types and gives the tests a tolerance check that reports
 * both values on failure. The printers are global functions so that argument-dependent lookup
 * finds them from inside GoogleTest.
 */
#pragma once

// Readable failure output and tolerance checks for the math tests.

#include "Math/BoxSphereBounds.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"
#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const FVector& V, std::ostream* Os)
{
	*Os << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
}
inline void PrintTo(const FVector2D& V, std::ostream* Os)
{
	*Os << "(" << V.X << ", " << V.Y << ")";
}
inline void PrintTo(const FRotator& R, std::ostream* Os)
{
	*Os << "(P=" << R.Pitch << ", Y=" << R.Yaw << ", R=" << R.Roll << ")";
}
inline void PrintTo(const FQuat& Q, std::ostream* Os)
{
	*Os << "(X=" << Q.X << ", Y=" << Q.Y << ", Z=" << Q.Z << ", W=" << Q.W << ")";
}
// The int casts make the channels print as numbers even when they are stored as byte-sized
// characters.
inline void PrintTo(const FColor& C, std::ostream* Os)
{
	*Os << "(R=" << int(C.R) << ", G=" << int(C.G) << ", B=" << int(C.B) << ", A=" << int(C.A) << ")";
}
inline void PrintTo(const FLinearColor& C, std::ostream* Os)
{
	*Os << "(R=" << C.R << ", G=" << C.G << ", B=" << C.B << ", A=" << C.A << ")";
}

// T needs an Equals(other, tolerance) member. Both arguments must deduce the same T, so a derived
// type has to be cast to its base first.
template <typename T>
::testing::AssertionResult NearlyEqual(const T& Actual, const T& Expected, float Tolerance = 1e-4f)
{
	if (Actual.Equals(Expected, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << ::testing::PrintToString(Actual) << " is not within " << Tolerance << " of "
										 << ::testing::PrintToString(Expected);
}
