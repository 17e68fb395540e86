/*
 * Implements the rotator's comparisons, conversions and vector rotation. Comparisons wrap angles
 * first, vectors go through FRotationMatrix, and inversion goes through the quaternion.
 */
#include "Math/Rotator.h"

#include "Math/Quat.h"
#include "Math/RotationMatrix.h"

FRotator::FRotator(const FQuat& Quat)
{
	*this = Quat.Rotator();
}

bool FRotator::Equals(const FRotator& R, float Tolerance) const
{
	// The difference is wrapped, not the inputs: 359 against -1 differs by 360, which wraps to 0.
	return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance &&
		FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
}

bool FRotator::IsNearlyZero(float Tolerance) const
{
	return FMath::Abs(NormalizeAxis(Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw)) <= Tolerance &&
		FMath::Abs(NormalizeAxis(Roll)) <= Tolerance;
}

FVector FRotator::Vector() const
{
	float CP, SP, CY, SY;
	FMath::SinCosDegrees(&SP, &CP, Pitch);
	FMath::SinCosDegrees(&SY, &CY, Yaw);
	return FVector(CP * CY, CP * SY, SP);
}

FQuat FRotator::Quaternion() const
{
	float SP, SY, SR;
	float CP, CY, CR;
	FMath::SinCosDegrees(&SP, &CP, Pitch * 0.5f);
	FMath::SinCosDegrees(&SY, &CY, Yaw * 0.5f);
	FMath::SinCosDegrees(&SR, &CR, Roll * 0.5f);

	// Closed form of roll, then pitch, then yaw, from half angles. Positive pitch lifts X towards
	// +Z, hence the minus on the Y term. Yaw 90 alone gives Z and W of about 0.707.
	return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY, CR * CP * CY + SR * SP * SY);
}

FVector FRotator::RotateVector(const FVector& V) const
{
	return FRotationMatrix(*this).TransformVector(V);
}

FVector FRotator::UnrotateVector(const FVector& V) const
{
	// The transpose inverts a pure rotation, which holds here because the matrix has no scale and
	// a zero origin.
	return FRotationMatrix(*this).GetTransposed().TransformVector(V);
}

FRotator FRotator::GetInverse() const
{
	// Negating the three angles would not do once several axes are turned, since the inverse must
	// also undo them in reverse order.
	return Quaternion().Inverse().Rotator();
}

float FRotator::GetComponentForAxis(int32 Axis) const
{
	switch (Axis)
	{
		case EAxis::X:
			return Roll;
		case EAxis::Y:
			return Pitch;
		case EAxis::Z:
			return Yaw;
		default:
			return 0.f;
	}
}

void FRotator::SetComponentForAxis(int32 Axis, float Component)
{
	switch (Axis)
	{
		case EAxis::X:
			Roll = Component;
			break;
		case EAxis::Y:
			Pitch = Component;
			break;
		case EAxis::Z:
			Yaw = Component;
			break;
		default:
			break;
	}
}

float FRotator::GetManhattanDistance(const FRotator& Rotator) const
{
	// Uses the stored angles unwrapped, so 0 and 360 are 360 apart here although Equals treats
	// them as the same.
	return FMath::Abs(Yaw - Rotator.Yaw) + FMath::Abs(Pitch - Rotator.Pitch) + FMath::Abs(Roll - Rotator.Roll);
}

void FRotator::GetWindingAndRemainder(FRotator& Winding, FRotator& Remainder) const
{
	// Yaw 450 gives remainder 90 and winding 360, in degrees. Remainder must not be this rotator,
	// as it is written before Yaw is read again.
	Remainder.Yaw = NormalizeAxis(Yaw);
	Winding.Yaw = Yaw - Remainder.Yaw;
	Remainder.Pitch = NormalizeAxis(Pitch);
	Winding.Pitch = Pitch - Remainder.Pitch;
	Remainder.Roll = NormalizeAxis(Roll);
	Winding.Roll = Roll - Remainder.Roll;
}
