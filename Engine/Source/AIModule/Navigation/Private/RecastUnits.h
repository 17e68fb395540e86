#pragma once

#include "CoreMinimal.h"

// Module-internal. Recast and Detour work in metres with Y up; the engine in centimetres with Z up. The
// conversion is a proper rotation (x, y, z) -> (x, z, -y), so triangle winding survives it.
namespace RecastUnits
{
inline constexpr float ToMetres = 0.01f;
inline constexpr float ToCentimetres = 100.f;

inline void ToRecast(const FVector& V, float* Out)
{
	Out[0] = V.X * ToMetres;
	Out[1] = V.Z * ToMetres;
	Out[2] = -V.Y * ToMetres;
}

inline FVector FromRecast(const float* V)
{
	return FVector(V[0] * ToCentimetres, -V[2] * ToCentimetres, V[1] * ToCentimetres);
}

// Extents are half sizes along the axes, so they swap without a sign.
inline void ExtentToRecast(const FVector& E, float* Out)
{
	Out[0] = FMath::Abs(E.X) * ToMetres;
	Out[1] = FMath::Abs(E.Z) * ToMetres;
	Out[2] = FMath::Abs(E.Y) * ToMetres;
}
}
