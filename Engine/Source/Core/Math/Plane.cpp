/*
 * Builds planes from points, normalises them, and moves them with a matrix by carrying the normal
 * and one point across separately.
 */
#include "Math/Plane.h"

#include "Math/Matrix.h"

FPlane::FPlane(const FVector& A, const FVector& B, const FVector& C) : FVector(((B - A) ^ (C - A)).GetSafeNormal())
{
	W = A | static_cast<const FVector&>(*this);
}

bool FPlane::Normalize(float Tolerance)
{
	const float SquareSum = X * X + Y * Y + Z * Z;
	if (SquareSum > Tolerance)
	{
		const float Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		// W shrinks with the normal so the plane stays put: (0, 0, 2, 6) becomes (0, 0, 1, 3).
		W *= Scale;
		return true;
	}
	return false;
}

FPlane FPlane::TransformBy(const FMatrix& M) const
{
	const FMatrix TmpTA = M.TransposeAdjoint();
	const float DetM = M.Determinant();
	return TransformByUsingAdjointT(M, DetM, TmpTA);
}

FPlane FPlane::TransformByUsingAdjointT(const FMatrix& M, float DetM, const FMatrix& TA) const
{
	const FVector Normal(X, Y, Z);
	FVector NewNorm = TA.TransformVector(Normal).GetSafeNormal();
	// A mirroring transform turns the adjoint's normal around.
	if (DetM < 0.f)
	{
		NewNorm *= -1.0f;
	}
	// Normal * W lies on the plane only if the normal is unit length.
	const FVector NewBase = M.TransformPosition(Normal * W);
	return FPlane(NewBase, NewNorm);
}
