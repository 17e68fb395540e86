/*
 * Implements the FVector operations that need FRotator, FQuat or FVector4 as complete types, plus
 * the longer clamping, snapping and angle routines. The methods are const: they return new values,
 * except ToDirectionAndLength, which writes to its out parameters.
 */
#include "Math/Vector.h"

#include "Math/Quat.h"
#include "Math/Rotator.h"
#include "Math/Vector4.h"

FVector::FVector(const FVector4& V) : X(V.X), Y(V.Y), Z(V.Z)
{
}

FVector FVector::Reciprocal() const
{
	return FVector(X != 0.f ? 1.f / X : BIG_NUMBER, Y != 0.f ? 1.f / Y : BIG_NUMBER, Z != 0.f ? 1.f / Z : BIG_NUMBER);
}

void FVector::ToDirectionAndLength(FVector& OutDir, float& OutLength) const
{
	OutLength = Size();
	// At or below the threshold OutDir becomes zero, while OutLength still reports the small
	// length measured.
	if (OutLength > SMALL_NUMBER)
	{
		const float OneOverLength = 1.f / OutLength;
		OutDir = FVector(X * OneOverLength, Y * OneOverLength, Z * OneOverLength);
	}
	else
	{
		OutDir = ZeroVector;
	}
}

FVector FVector::GetClampedToSize(float Min, float Max) const
{
	float VecSize = Size();
	// A near-zero vector has no direction to stretch, so it stays zero even when Min is positive.
	const FVector VecDir = (VecSize > SMALL_NUMBER) ? (*this / VecSize) : ZeroVector;
	VecSize = FMath::Clamp(VecSize, Min, Max);
	return VecDir * VecSize;
}

FVector FVector::GetClampedToMaxSize(float MaxSize) const
{
	if (MaxSize < KINDA_SMALL_NUMBER)
	{
		return ZeroVector;
	}
	const float VSq = SizeSquared();
	if (VSq > FMath::Square(MaxSize))
	{
		// For (6, 8, 0) and MaxSize 5, VSq is 100 against 25, so Scale is 0.5 and the result is
		// (3, 4, 0).
		const float Scale = MaxSize * FMath::InvSqrt(VSq);
		return FVector(X * Scale, Y * Scale, Z * Scale);
	}
	return *this;
}

FVector FVector::GetClampedToSize2D(float Min, float Max) const
{
	float VecSize2D = Size2D();
	const FVector VecDir = (VecSize2D > SMALL_NUMBER) ? (*this / VecSize2D) : ZeroVector;
	VecSize2D = FMath::Clamp(VecSize2D, Min, Max);
	// Takes the original Z, because VecDir.Z was divided by the 2-D length.
	return FVector(VecSize2D * VecDir.X, VecSize2D * VecDir.Y, Z);
}

FVector FVector::GetClampedToMaxSize2D(float MaxSize) const
{
	if (MaxSize < KINDA_SMALL_NUMBER)
	{
		return FVector(0.f, 0.f, Z);
	}
	const float VSq2D = SizeSquared2D();
	if (VSq2D > FMath::Square(MaxSize))
	{
		const float Scale = MaxSize * FMath::InvSqrt(VSq2D);
		return FVector(X * Scale, Y * Scale, Z);
	}
	return *this;
}

FVector FVector::BoundToCube(float Radius) const
{
	// Each axis is clamped alone, so the direction can change: (10, 2, 0) with Radius 5 gives (5,
	// 2, 0).
	return FVector(FMath::Clamp(X, -Radius, Radius), FMath::Clamp(Y, -Radius, Radius), FMath::Clamp(Z, -Radius, Radius));
}

FVector FVector::GridSnap(float GridSz) const
{
	// Adding half a cell before the floor rounds to the nearest multiple: with a grid of 5, 7
	// gives floor(1.9) * 5 = 5 and -7 gives floor(-0.9) * 5 = -5. A grid of 0 turns snapping off
	// and avoids the division.
	auto Snap = [GridSz](float Location)
	{ return GridSz == 0.f ? Location : FMath::FloorToFloat((Location + 0.5f * GridSz) / GridSz) * GridSz; };
	return FVector(Snap(X), Snap(Y), Snap(Z));
}

float FVector::HeadingAngle() const
{
	FVector PlaneDir = *this;
	PlaneDir.Z = 0.f;
	PlaneDir = PlaneDir.GetSafeNormal();
	float Angle = FMath::Acos(PlaneDir.X);
	// Acos only covers 0 to PI, so the sign of Y picks the side: (0, -3, 7) flattens to (0, -1, 0)
	// and gives -PI / 2.
	if (PlaneDir.Y < 0.0f)
	{
		Angle *= -1.0f;
	}
	return Angle;
}

FRotator FVector::Rotation() const
{
	FRotator R;
	R.Yaw = FMath::Atan2(Y, X) * (180.f / PI);
	// Pitch is measured against the horizontal length, so (0, 2, 2) gives yaw 90 and pitch 45.
	R.Pitch = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y)) * (180.f / PI);
	R.Roll = 0.f;
	return R;
}

FRotator FVector::ToOrientationRotator() const
{
	return Rotation();
}

FQuat FVector::ToOrientationQuat() const
{
	// Yaw then pitch, no roll, built directly from half angles.
	const float YawRad = FMath::Atan2(Y, X);
	const float PitchRad = FMath::Atan2(Z, FMath::Sqrt(X * X + Y * Y));
	float SP, SY, CP, CY;
	FMath::SinCos(&SP, &CP, PitchRad * 0.5f);
	FMath::SinCos(&SY, &CY, YawRad * 0.5f);
	// With yaw 90 and pitch 0, SP is 0, CP is 1 and SY and CY are about 0.707, giving (0, 0,
	// 0.707, 0.707).
	return FQuat(SP * SY, -SP * CY, CP * SY, CP * CY);
}

FVector FVector::RotateAngleAxis(float AngleDeg, const FVector& Axis) const
{
	float S, C;
	FMath::SinCosDegrees(&S, &C, AngleDeg);

	const float XX = Axis.X * Axis.X;
	const float YY = Axis.Y * Axis.Y;
	const float ZZ = Axis.Z * Axis.Z;
	const float XY = Axis.X * Axis.Y;
	const float YZ = Axis.Y * Axis.Z;
	const float ZX = Axis.Z * Axis.X;
	const float XS = Axis.X * S;
	const float YS = Axis.Y * S;
	const float ZS = Axis.Z * S;
	const float OMC = 1.f - C;

	// These are the rows of the axis-angle rotation matrix. About (0, 0, 1) by 90 degrees, S is 1
	// and C is 0, so (1, 0, 0) becomes (0, 1, 0). An Axis that is not unit length would also
	// distort the result.
	return FVector((OMC * XX + C) * X + (OMC * XY - ZS) * Y + (OMC * ZX + YS) * Z,
		(OMC * XY + ZS) * X + (OMC * YY + C) * Y + (OMC * YZ - XS) * Z, (OMC * ZX - YS) * X + (OMC * YZ + XS) * Y + (OMC * ZZ + C) * Z);
}
