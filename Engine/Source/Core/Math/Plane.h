#pragma once

#include "CoreModule.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"

struct FMatrix;

// The plane of points P with (X, Y, Z) | P == W; (X, Y, Z) is the normal.
struct CORE_API FPlane : public FVector
{
	float W = 0.f;

	constexpr FPlane() = default;
	constexpr FPlane(float InX, float InY, float InZ, float InW) : FVector(InX, InY, InZ), W(InW) {}
	constexpr FPlane(const FVector4& V) : FVector(V.X, V.Y, V.Z), W(V.W) {}
	constexpr FPlane(const FVector& InNormal, float InW) : FVector(InNormal), W(InW) {}
	// Through InBase, facing InNormal.
	constexpr FPlane(const FVector& InBase, const FVector& InNormal) : FVector(InNormal), W(InBase | InNormal) {}
	// Through three points; the normal is (B - A) ^ (C - A), normalised.
	FPlane(const FVector& A, const FVector& B, const FVector& C);

	// Signed distance of P from the plane (for a unit normal).
	constexpr float PlaneDot(const FVector& P) const { return X * P.X + Y * P.Y + Z * P.Z - W; }
	constexpr FPlane Flip() const { return FPlane(-X, -Y, -Z, -W); }
	bool Normalize(float Tolerance = SMALL_NUMBER);
	// The plane moved with the points that M moves.
	FPlane TransformBy(const FMatrix& M) const;
	FPlane TransformByUsingAdjointT(const FMatrix& M, float DetM, const FMatrix& TA) const;

	constexpr bool operator==(const FPlane& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	constexpr bool operator!=(const FPlane& V) const { return !(*this == V); }
	constexpr bool Equals(const FPlane& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FVector::Equals(V, Tolerance) && FMath::Abs(W - V.W) <= Tolerance;
	}
	// Dot product of all four components.
	constexpr float operator|(const FPlane& V) const { return X * V.X + Y * V.Y + Z * V.Z + W * V.W; }
	constexpr FPlane operator+(const FPlane& V) const { return FPlane(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	constexpr FPlane operator-(const FPlane& V) const { return FPlane(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr FPlane operator*(float Scale) const { return FPlane(X * Scale, Y * Scale, Z * Scale, W * Scale); }
	constexpr FPlane operator/(float Scale) const { return FPlane(X / Scale, Y / Scale, Z / Scale, W / Scale); }
	using FVector::operator|;
};
