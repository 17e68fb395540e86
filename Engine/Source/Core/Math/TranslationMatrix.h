/*
 * Builds the FMatrix that moves points by a vector.
 */
#pragma once

#include "CoreModule.h"
#include "Math/Matrix.h"

// Translation by Delta.
struct CORE_API FTranslationMatrix : public FMatrix
{
	// The offset fills the fourth plane; the other three are identity rows.
	constexpr explicit FTranslationMatrix(const FVector& Delta)
		: FMatrix(
			  FPlane(1.f, 0.f, 0.f, 0.f), FPlane(0.f, 1.f, 0.f, 0.f), FPlane(0.f, 0.f, 1.f, 0.f), FPlane(Delta.X, Delta.Y, Delta.Z, 1.f))
	{
	}

	// Returning the base type loses nothing, since the struct adds no fields.
	static FMatrix Make(const FVector& Delta) { return FTranslationMatrix(Delta); }
};
