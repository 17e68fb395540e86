/*
 * Builds quaternions from an axis and angle, a matrix, a rotator or two directions, converts them
 * back, and blends and compares them. Q and -Q are the same rotation, so comparisons test both
 * signs or drop the sign of the dot product, and blends flip one input when it is negative. The
 * angle formulas presume unit length, which the blends do not restore.
 */
#include "Math/Quat.h"

#include "Math/Matrix.h"
#include "Math/Rotator.h"

FQuat::FQuat(const FVector& Axis, float AngleRad)
{
	// Half the angle is stored: 90 degrees about Z gives Z = W = 0.7071. Axis must be unit length
	// for a unit result.
	const float HalfA = 0.5f * AngleRad;
	float S, C;
	FMath::SinCos(&S, &C, HalfA);
	X = S * Axis.X;
	Y = S * Axis.Y;
	Z = S * Axis.Z;
	W = C;
}

FQuat::FQuat(const FRotator& R)
{
	*this = R.Quaternion();
}

FQuat::FQuat(const FMatrix& M)
{
	if (M.GetScaledAxis(EAxis::X).IsNearlyZero() && M.GetScaledAxis(EAxis::Y).IsNearlyZero() && M.GetScaledAxis(EAxis::Z).IsNearlyZero())
	{
		*this = Identity;
		return;
	}

	// For unit, perpendicular axes Trace is 4 * W * W - 1, so a positive one means W exceeds 0.5
	// and can be divided by. The identity has Trace 3, InvS 0.5 and W 1.
	const float Trace = M.M[0][0] + M.M[1][1] + M.M[2][2];
	if (Trace > 0.0f)
	{
		const float InvS = FMath::InvSqrt(Trace + 1.f);
		W = 0.5f * (1.f / InvS);
		const float S = 0.5f * InvS;
		X = (M.M[1][2] - M.M[2][1]) * S;
		Y = (M.M[2][0] - M.M[0][2]) * S;
		Z = (M.M[0][1] - M.M[1][0]) * S;
	}
	else
	{
		// Build from the largest diagonal element to keep the square root well conditioned.
		int32 I = 0;
		if (M.M[1][1] > M.M[0][0])
		{
			I = 1;
		}
		if (M.M[2][2] > M.M[I][I])
		{
			I = 2;
		}
		static constexpr int32 Next[3] = {1, 2, 0};
		const int32 J = Next[I];
		const int32 K = Next[J];

		float S = M.M[I][I] - M.M[J][J] - M.M[K][K] + 1.0f;
		const float InvS = FMath::InvSqrt(S);

		float Qt[4];
		Qt[I] = 0.5f * (1.f / InvS);
		S = 0.5f * InvS;
		Qt[3] = (M.M[J][K] - M.M[K][J]) * S;
		Qt[J] = (M.M[I][J] + M.M[J][I]) * S;
		Qt[K] = (M.M[I][K] + M.M[K][I]) * S;

		X = Qt[0];
		Y = Qt[1];
		Z = Qt[2];
		W = Qt[3];
	}
}

bool FQuat::Equals(const FQuat& Q, float Tolerance) const
{
	return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance &&
			   FMath::Abs(W - Q.W) <= Tolerance) ||
		(FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance &&
			FMath::Abs(W + Q.W) <= Tolerance);
}

void FQuat::Normalize(float Tolerance)
{
	const float SquareSum = X * X + Y * Y + Z * Z + W * W;
	if (SquareSum >= Tolerance)
	{
		const float Scale = FMath::InvSqrt(SquareSum);
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
	}
	else
	{
		*this = Identity;
	}
}

void FQuat::ToAxisAndAngle(FVector& Axis, float& Angle) const
{
	Angle = GetAngle();
	Axis = GetRotationAxis();
}

FVector FQuat::GetRotationAxis() const
{
	// The sine of the half angle. Max guards the root when rounding lifts W past 1; near angle 0
	// no axis is defined and X stands in.
	const float S = FMath::Sqrt(FMath::Max(1.f - (W * W), 0.f));
	if (S >= 0.0001f)
	{
		return FVector(X / S, Y / S, Z / S);
	}
	return FVector(1.f, 0.f, 0.f);
}

float FQuat::AngularDistance(const FQuat& Q) const
{
	const float InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
	// Squaring gives Q and -Q the same angle, in radians: a product of 0.7071 gives Acos(0), a
	// quarter turn.
	return FMath::Acos((2.f * InnerProd * InnerProd) - 1.f);
}

FRotator FQuat::Rotator() const
{
	// Half the sine of the pitch, so within -0.5 to 0.5 for unit input.
	const float SingularityTest = Z * X - W * Y;
	const float YawY = 2.f * (W * Z + X * Y);
	const float YawX = 1.f - 2.f * (FMath::Square(Y) + FMath::Square(Z));

	// Close to straight up or down, yaw and roll turn about the same axis; all of it goes to yaw.
	constexpr float SingularityThreshold = 0.4999995f;
	constexpr float RadToDeg = 180.f / PI;
	FRotator RotatorFromQuat;

	if (SingularityTest < -SingularityThreshold)
	{
		RotatorFromQuat.Pitch = -90.f;
		RotatorFromQuat.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		// Roll is derived from the yaw just found, so yaw must be set first.
		RotatorFromQuat.Roll = FRotator::NormalizeAxis(-RotatorFromQuat.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else if (SingularityTest > SingularityThreshold)
	{
		RotatorFromQuat.Pitch = 90.f;
		RotatorFromQuat.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		RotatorFromQuat.Roll = FRotator::NormalizeAxis(RotatorFromQuat.Yaw - (2.f * FMath::Atan2(X, W) * RadToDeg));
	}
	else
	{
		RotatorFromQuat.Pitch = FMath::Asin(2.f * SingularityTest) * RadToDeg;
		RotatorFromQuat.Yaw = FMath::Atan2(YawY, YawX) * RadToDeg;
		RotatorFromQuat.Roll = FMath::Atan2(-2.f * (W * X + Y * Z), 1.f - 2.f * (FMath::Square(X) + FMath::Square(Y))) * RadToDeg;
	}
	return RotatorFromQuat;
}

FVector FQuat::Euler() const
{
	return Rotator().Euler();
}

FQuat FQuat::MakeFromEuler(const FVector& Euler)
{
	return FRotator::MakeFromEuler(Euler).Quaternion();
}

static FQuat FindBetweenHelper(const FVector& A, const FVector& B, float NormAB)
{
	// W and the cross product are NormAB times 1 + cos and sin of the angle, whose ratio is the
	// tangent of the half angle, so normalising is all that remains. X to Y gives (0, 0, 1, 1), a
	// quarter turn about Z.
	float W = NormAB + (A | B);
	FQuat Result;
	if (W >= 1e-6f * NormAB)
	{
		Result = FQuat(A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X, W);
	}
	else
	{
		// Opposite directions: any axis perpendicular to A gives a half turn.
		W = 0.f;
		Result = FMath::Abs(A.X) > FMath::Abs(A.Y) ? FQuat(-A.Z, 0.f, A.X, W) : FQuat(0.f, -A.Z, A.Y, W);
	}
	Result.Normalize();
	return Result;
}

FQuat FQuat::FindBetweenNormals(const FVector& Normal1, const FVector& Normal2)
{
	// A NormAB of 1 holds only for unit inputs.
	return FindBetweenHelper(Normal1, Normal2, 1.f);
}

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
	const float NormAB = FMath::Sqrt(A.SizeSquared() * B.SizeSquared());
	return FindBetweenHelper(A, B, NormAB);
}

FQuat FQuat::Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
{
	const float RawCosom = Quat1 | Quat2;
	const float Cosom = FMath::FloatSelect(RawCosom, RawCosom, -RawCosom);

	float Scale0, Scale1;
	// Near-parallel inputs bring Sin(Omega) close to 0, where the division would blow up, so
	// linear weights take over.
	if (Cosom < 0.9999f)
	{
		const float Omega = FMath::Acos(Cosom);
		const float InvSin = 1.f / FMath::Sin(Omega);
		Scale0 = FMath::Sin((1.f - Slerp) * Omega) * InvSin;
		Scale1 = FMath::Sin(Slerp * Omega) * InvSin;
	}
	else
	{
		Scale0 = 1.0f - Slerp;
		Scale1 = Slerp;
	}
	// A negative dot product would lead the long way round; negating Quat2's weight takes the
	// shorter arc.
	Scale1 = FMath::FloatSelect(RawCosom, Scale1, -Scale1);

	return FQuat(Scale0 * Quat1.X + Scale1 * Quat2.X, Scale0 * Quat1.Y + Scale1 * Quat2.Y, Scale0 * Quat1.Z + Scale1 * Quat2.Z,
		Scale0 * Quat1.W + Scale1 * Quat2.W);
}

FQuat FQuat::FastLerp(const FQuat& A, const FQuat& B, float Alpha)
{
	const float DotResult = (A | B);
	const float Bias = FMath::FloatSelect(DotResult, 1.0f, -1.0f);
	// Here A takes the sign change, so Alpha 0 may return -A, which is the same rotation.
	return (B * Alpha) + (A * (Bias * (1.f - Alpha)));
}

float FQuat::Error(const FQuat& Q1, const FQuat& Q2)
{
	const float Cosom = FMath::Abs(Q1 | Q2);
	// Acos gives half the angle between the rotations, so the result runs from 0 to 0.5, reached
	// at a half turn apart.
	return (FMath::Abs(Cosom) < 0.9999999f) ? FMath::Acos(Cosom) * (1.f / PI) : 0.0f;
}

float FQuat::ErrorAutoNormalize(const FQuat& A, const FQuat& B)
{
	return Error(A.GetNormalized(), B.GetNormalized());
}
