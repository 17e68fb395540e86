/*
 * Provides the four-float value type for homogeneous coordinates and packed data. The arithmetic
 * operators treat W like the other components, whereas the cross product, GetSafeNormal and Dot3
 * work on XYZ alone, so check which group a method belongs to before relying on W.
 */
#pragma once

#include "CoreModule.h"
#include "Math/Vector.h"

// A 4-component vector: a homogeneous point (W 1) or direction (W 0), or four packed values.
struct CORE_API FVector4
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
	// Defaults to 1, so a default-constructed value is the origin as a point, not an all-zero
	// vector.
	float W = 1.f;

	constexpr FVector4() = default;
	constexpr FVector4(float InX, float InY, float InZ, float InW = 1.f) : X(InX), Y(InY), Z(InZ), W(InW) {}
	// Implicit, so an FVector passed as an FVector4 becomes a point; pass 0 for InW when it is a
	// direction.
	constexpr FVector4(const FVector& V, float InW = 1.f) : X(V.X), Y(V.Y), Z(V.Z), W(InW) {}
	constexpr FVector4(FVector2D XY, FVector2D ZW) : X(XY.X), Y(XY.Y), Z(ZW.X), W(ZW.Y) {}

	// Expects 0 to 3; other values select W unchecked.
	constexpr float& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }
	constexpr float operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : (Index == 2 ? Z : W)); }

	// Negates W as well, so a point with W 1 ends up with W -1.
	constexpr FVector4 operator-() const { return FVector4(-X, -Y, -Z, -W); }
	constexpr FVector4 operator+(const FVector4& V) const { return FVector4(X + V.X, Y + V.Y, Z + V.Z, W + V.W); }
	// Subtracting two points with W 1 leaves W 0, which is a direction; adding them would give W
	// 2.
	constexpr FVector4 operator-(const FVector4& V) const { return FVector4(X - V.X, Y - V.Y, Z - V.Z, W - V.W); }
	constexpr FVector4 operator*(const FVector4& V) const { return FVector4(X * V.X, Y * V.Y, Z * V.Z, W * V.W); }
	constexpr FVector4 operator/(const FVector4& V) const { return FVector4(X / V.X, Y / V.Y, Z / V.Z, W / V.W); }
	constexpr FVector4 operator*(float S) const { return FVector4(X * S, Y * S, Z * S, W * S); }
	// Dividing a point by its own W brings W back to 1; S must not be zero.
	constexpr FVector4 operator/(float S) const { return FVector4(X / S, Y / S, Z / S, W / S); }
	constexpr FVector4& operator+=(const FVector4& V)
	{
		X += V.X;
		Y += V.Y;
		Z += V.Z;
		W += V.W;
		return *this;
	}
	constexpr FVector4& operator-=(const FVector4& V)
	{
		X -= V.X;
		Y -= V.Y;
		Z -= V.Z;
		W -= V.W;
		return *this;
	}
	constexpr FVector4& operator*=(float S)
	{
		X *= S;
		Y *= S;
		Z *= S;
		W *= S;
		return *this;
	}
	constexpr FVector4& operator/=(float S)
	{
		X /= S;
		Y /= S;
		Z /= S;
		W /= S;
		return *this;
	}
	// Cross product of the XYZ parts; W is 0.
	constexpr FVector4 operator^(const FVector4& V) const { return FVector4(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X, 0.f); }

	constexpr bool operator==(const FVector4& V) const { return X == V.X && Y == V.Y && Z == V.Z && W == V.W; }
	// Defined through ==, so the two cannot disagree, even with NaN components.
	constexpr bool operator!=(const FVector4& V) const { return !(*this == V); }
	constexpr bool Equals(const FVector4& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance &&
			FMath::Abs(W - V.W) <= Tolerance;
	}

	constexpr float Size3() const { return X * X + Y * Y + Z * Z; }
	// Includes W, so a default-constructed value has size 1.
	float Size() const { return FMath::Sqrt(X * X + Y * Y + Z * Z + W * W); }
	constexpr float SizeSquared() const { return X * X + Y * Y + Z * Z + W * W; }
	// Unit XYZ with W 0; zero below Tolerance.
	FVector4 GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		// W is left out, so a point and a direction with equal XYZ give the same result.
		const float SquareSum = X * X + Y * Y + Z * Z;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			return FVector4(X * Scale, Y * Scale, Z * Scale, 0.f);
		}
		return FVector4(0.f, 0.f, 0.f, 0.f);
	}
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y) || !FMath::IsFinite(Z) || !FMath::IsFinite(W); }
};

// Ignores W, which suits directions and normals.
constexpr float Dot3(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z;
}

// W takes part: (1, 2, 3, 1) with (0, 0, 1, -5) gives 3 - 5 = -2, the plane-equation form for a
// point.
constexpr float Dot4(const FVector4& V1, const FVector4& V2)
{
	return V1.X * V2.X + V1.Y * V2.Y + V1.Z * V2.Z + V1.W * V2.W;
}

constexpr FVector4 operator*(float Scale, const FVector4& V)
{
	return V * Scale;
}
