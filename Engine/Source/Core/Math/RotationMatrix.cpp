/*
 * Builds rotation matrices, axes as rows, from a quaternion or from one or two wanted directions.
 * The axis builders normalise the first direction and keep it, cross it with the second direction
 * or a fallback reference to get a perpendicular axis, then cross again for the remaining one.
 * Operand order follows X ^ Y = Z, Y ^ Z = X and Z ^ X = Y throughout; swapping a pair would
 * mirror the basis.
 */
#include "Math/RotationMatrix.h"

#include "Math/Quat.h"

namespace
{
// World Z unless Axis is nearly vertical, then world X.
FVector UpReference(const FVector& Axis)
{
	// Axis must be unit length for this to test steepness. Crossing with a parallel reference
	// would give zero, so (0, 0, 1) gets world X instead.
	return (FMath::Abs(Axis.Z) < (1.f - KINDA_SMALL_NUMBER)) ? FVector(0.f, 0.f, 1.f) : FVector(1.f, 0.f, 0.f);
}
}

FMatrix FRotationMatrix::Make(const FQuat& Rot)
{
	FMatrix Result;
	Result.SetAxis(0, Rot.GetAxisX());
	Result.SetAxis(1, Rot.GetAxisY());
	Result.SetAxis(2, Rot.GetAxisZ());
	// The axes fill rows 0 to 2 only, so the corner that lets a translation apply is set
	// separately.
	Result.M[3][3] = 1.f;
	return Result;
}

FMatrix FRotationMatrix::MakeFromX(const FVector& XAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector NewY = (UpReference(NewX) ^ NewX).GetSafeNormal();
	// The cross product of two perpendicular unit vectors is already unit length, so it needs no
	// normalising.
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromY(const FVector& YAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	// Y ^ Z = X puts the reference second here, and X comes out horizontal unless YAxis is nearly
	// vertical.
	const FVector NewX = (NewY ^ UpReference(NewY)).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZ(const FVector& ZAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	// ZAxis (0, 0, 1) falls back to world X and gives the unrotated basis; ZAxis (1, 0, 0) gives Y
	// (0, -1, 0) and X (0, 0, 1).
	const FVector NewY = (NewZ ^ UpReference(NewZ)).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXZ(const FVector& XAxis, const FVector& ZAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	const FVector Norm = ZAxis.GetSafeNormal();
	// A Z parallel to X leaves no plane to build from; use MakeFromX's reference then.
	const FVector Reference = FMath::IsNearlyEqual(FMath::Abs(NewX | Norm), 1.f) ? UpReference(NewX) : Norm;
	// Only the part of Reference perpendicular to X counts: X (1, 0, 0) with ZAxis (1, 0, 1) gives
	// Y (0, 1, 0) and Z (0, 0, 1).
	const FVector NewY = (Reference ^ NewX).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromXY(const FVector& XAxis, const FVector& YAxis)
{
	const FVector NewX = XAxis.GetSafeNormal();
	FVector Norm = YAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewX | Norm), 1.f))
	{
		// This is the Y that MakeFromX picks, so parallel inputs end up with the same basis as
		// MakeFromX(XAxis).
		Norm = (UpReference(NewX) ^ NewX).GetSafeNormal();
	}
	const FVector NewZ = (NewX ^ Norm).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYX(const FVector& YAxis, const FVector& XAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	FVector Norm = XAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewY | Norm), 1.f))
	{
		// The X that MakeFromY picks, for a YAxis and XAxis that span no plane.
		Norm = (NewY ^ UpReference(NewY)).GetSafeNormal();
	}
	const FVector NewZ = (Norm ^ NewY).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromYZ(const FVector& YAxis, const FVector& ZAxis)
{
	const FVector NewY = YAxis.GetSafeNormal();
	FVector Norm = ZAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewY | Norm), 1.f))
	{
		// Abs in the test catches opposite directions as well as equal ones; both leave the cross
		// product below near zero.
		return MakeFromY(YAxis);
	}
	const FVector NewX = (NewY ^ Norm).GetSafeNormal();
	const FVector NewZ = NewX ^ NewY;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZX(const FVector& ZAxis, const FVector& XAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Norm = XAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewZ | Norm), 1.f))
	{
		return MakeFromZ(ZAxis);
	}
	// Y is fixed first, then X is rebuilt from it, which drops any part of XAxis that lies along
	// Z.
	const FVector NewY = (NewZ ^ Norm).GetSafeNormal();
	const FVector NewX = NewY ^ NewZ;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}

FMatrix FRotationMatrix::MakeFromZY(const FVector& ZAxis, const FVector& YAxis)
{
	const FVector NewZ = ZAxis.GetSafeNormal();
	const FVector Norm = YAxis.GetSafeNormal();
	if (FMath::IsNearlyEqual(FMath::Abs(NewZ | Norm), 1.f))
	{
		return MakeFromZ(ZAxis);
	}
	const FVector NewX = (Norm ^ NewZ).GetSafeNormal();
	const FVector NewY = NewZ ^ NewX;
	return FMatrix(NewX, NewY, NewZ, FVector::ZeroVector);
}
