#pragma once

#include "CoreModule.h"
#include "Math/Vector.h"

struct FRotator;
struct FMatrix;

// A rotation as a unit quaternion. A * B applies B first, then A, like the rotation it
// composes: (A * B).RotateVector(V) == A.RotateVector(B.RotateVector(V)).
struct CORE_API FQuat
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
	float W = 1.f;

	static const FQuat Identity;

	constexpr FQuat() = default;
	constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// Rotation about the unit vector Axis by AngleRad radians.
	FQuat(const FVector& Axis, float AngleRad);
	explicit FQuat(const FRotator& R);
	// Rotation part of a matrix whose axes may carry scale; identity when the axes are all (nearly) zero.
	explicit FQuat(const FMatrix& M);

	constexpr FQuat operator+(const FQuat& Q) const { return FQuat(X + Q.X, Y + Q.Y, Z + Q.Z, W + Q.W); }
	constexpr FQuat operator-(const FQuat& Q) const { return FQuat(X - Q.X, Y - Q.Y, Z - Q.Z, W - Q.W); }
	constexpr FQuat operator*(float Scale) const { return FQuat(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FQuat operator/(float Scale) const { return FQuat(X / Scale, Y / Scale, Z / Scale, W / Scale); }
	constexpr FQuat& operator+=(const FQuat& Q)
	{
		X += Q.X;
		Y += Q.Y;
		Z += Q.Z;
		W += Q.W;
		return *this;
	}
	constexpr FQuat& operator-=(const FQuat& Q)
	{
		X -= Q.X;
		Y -= Q.Y;
		Z -= Q.Z;
		W -= Q.W;
		return *this;
	}
	constexpr FQuat& operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		W *= Scale;
		return *this;
	}
	constexpr FQuat operator*(const FQuat& Q) const
	{
		return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X, W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
			W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
	}
	constexpr FQuat& operator*=(const FQuat& Q)
	{
		*this = *this * Q;
		return *this;
	}
	FVector operator*(const FVector& V) const { return RotateVector(V); }
	// Dot product.
	constexpr float operator|(const FQuat& Q) const { return X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W; }

	constexpr bool operator==(const FQuat& Q) const { return X == Q.X && Y == Q.Y && Z == Q.Z && W == Q.W; }
	constexpr bool operator!=(const FQuat& Q) const { return !(*this == Q); }
	// Same rotation within Tolerance per component; Q and -Q count as the same.
	bool Equals(const FQuat& Q, float Tolerance = KINDA_SMALL_NUMBER) const;
	bool IsIdentity(float Tolerance = SMALL_NUMBER) const { return Equals(Identity, Tolerance); }

	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	bool IsNormalized() const { return FMath::Abs(1.f - SizeSquared()) < THRESH_QUAT_NORMALIZED; }
	// Normalises in place; a quaternion of squared size below Tolerance becomes the identity.
	void Normalize(float Tolerance = SMALL_NUMBER);
	FQuat GetNormalized(float Tolerance = SMALL_NUMBER) const
	{
		FQuat Result(*this);
		Result.Normalize(Tolerance);
		return Result;
	}
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }

	// Radians turned.
	float GetAngle() const { return 2.f * FMath::Acos(W); }
	void ToAxisAndAngle(FVector& Axis, float& Angle) const;
	// Unit axis of the rotation; the X axis when the rotation is (nearly) none.
	FVector GetRotationAxis() const;
	// Radians between two rotations.
	float AngularDistance(const FQuat& Q) const;

	// The inverse of a unit quaternion.
	constexpr FQuat Inverse() const { return FQuat(-X, -Y, -Z, W); }
	FVector RotateVector(const FVector& V) const
	{
		const FVector Q(X, Y, Z);
		const FVector T = (Q ^ V) * 2.f;
		return V + (T * W) + (Q ^ T);
	}
	FVector UnrotateVector(const FVector& V) const
	{
		const FVector Q(-X, -Y, -Z);
		const FVector T = (Q ^ V) * 2.f;
		return V + (T * W) + (Q ^ T);
	}
	FVector GetAxisX() const { return RotateVector(FVector(1.f, 0.f, 0.f)); }
	FVector GetAxisY() const { return RotateVector(FVector(0.f, 1.f, 0.f)); }
	FVector GetAxisZ() const { return RotateVector(FVector(0.f, 0.f, 1.f)); }
	FVector GetForwardVector() const { return GetAxisX(); }
	FVector GetRightVector() const { return GetAxisY(); }
	FVector GetUpVector() const { return GetAxisZ(); }
	FVector Vector() const { return GetAxisX(); }

	FRotator Rotator() const;
	// (Roll, Pitch, Yaw) in degrees.
	FVector Euler() const;
	static FQuat MakeFromEuler(const FVector& Euler);

	// Flips this quaternion's sign when that makes the way to Other the shorter one.
	void EnforceShortestArcWith(const FQuat& Other)
	{
		const float DotResult = (Other | *this);
		const float Bias = FMath::FloatSelect(DotResult, 1.0f, -1.0f);
		X *= Bias;
		Y *= Bias;
		Z *= Bias;
		W *= Bias;
	}

	// Smallest rotation that turns the direction of A into that of B.
	static FQuat FindBetween(const FVector& A, const FVector& B) { return FindBetweenVectors(A, B); }
	static FQuat FindBetweenNormals(const FVector& Normal1, const FVector& Normal2);
	static FQuat FindBetweenVectors(const FVector& A, const FVector& B);

	// Spherical interpolation along the shorter arc, not normalised.
	static FQuat Slerp_NotNormalized(const FQuat& Quat1, const FQuat& Quat2, float Slerp);
	static FQuat Slerp(const FQuat& Quat1, const FQuat& Quat2, float Slerp)
	{
		return Slerp_NotNormalized(Quat1, Quat2, Slerp).GetNormalized();
	}
	// Component-wise blend along the shorter arc, not normalised.
	static FQuat FastLerp(const FQuat& A, const FQuat& B, float Alpha);
	static float Error(const FQuat& Q1, const FQuat& Q2);
	static float ErrorAutoNormalize(const FQuat& A, const FQuat& B);
};

constexpr FQuat operator*(float Scale, const FQuat& Q)
{
	return Q * Scale;
}

inline constexpr FQuat FQuat::Identity(0.f, 0.f, 0.f, 1.f);

// Quaternions blend by slerp.
template <>
inline FQuat FMath::Lerp(const FQuat& A, const FQuat& B, const float& Alpha)
{
	return FQuat::Slerp(A, B, Alpha);
}
