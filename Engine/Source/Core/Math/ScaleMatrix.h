/*
 * Builds scaling matrices with the factors on the diagonal and 1 in the last corner, so positions
 * scale about the origin.
 */
#pragma once

#include "CoreModule.h"
#include "Math/Matrix.h"

// Scaling along the axes.
struct CORE_API FScaleMatrix : public FMatrix
{
	constexpr explicit FScaleMatrix(float Scale)
		: FMatrix(FPlane(Scale, 0.f, 0.f, 0.f), FPlane(0.f, Scale, 0.f, 0.f), FPlane(0.f, 0.f, Scale, 0.f), FPlane(0.f, 0.f, 0.f, 1.f))
	{
	}
	constexpr explicit FScaleMatrix(const FVector& Scale)
		: FMatrix(
			  FPlane(Scale.X, 0.f, 0.f, 0.f), FPlane(0.f, Scale.Y, 0.f, 0.f), FPlane(0.f, 0.f, Scale.Z, 0.f), FPlane(0.f, 0.f, 0.f, 1.f))
	{
	}

	// Returning by value keeps just the FMatrix part, which holds all the data.
	static FMatrix Make(float Scale) { return FScaleMatrix(Scale); }
	static FMatrix Make(const FVector& Scale) { return FScaleMatrix(Scale); }
};
