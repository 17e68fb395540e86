/*
 * Provides the two-float value type for planar positions, sizes and ranges, with arithmetic,
 * comparisons, normalisation and rotation. It mirrors the 3-D vector closely, but the cross
 * product is a single float and the ordering operators test both axes at once. The static
 * functions and the component methods share the same operators and per-axis Min and Max, so a
 * change to one of those reaches its callers.
 */
#pragma once

#include "CoreModule.h"
#include "Math/IntPoint.h"
#include "Math/MathUtility.h"

// Vector.h includes this header, so FVector can only be forward declared here; the constructor
// taking it is defined in the source file.
struct FVector;

// A 2-D vector; also the engine's (minimum, maximum) range type, X the minimum and Y the maximum.
struct CORE_API FVector2D
{
	float X = 0.f;
	float Y = 0.f;

	// The definitions follow the struct, where the type is complete.
	static const FVector2D ZeroVector;
	static const FVector2D UnitVector;

	constexpr FVector2D() = default;
	constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
	constexpr explicit FVector2D(float InF) : X(InF), Y(InF) {}
	// Not explicit, so an FIntPoint can be passed where an FVector2D is expected. Coordinates with
	// a magnitude above 2^24 may be rounded.
	constexpr FVector2D(FIntPoint InPos) : X(static_cast<float>(InPos.X)), Y(static_cast<float>(InPos.Y)) {}
	// Keeps X and Y, drops Z.
	explicit FVector2D(const FVector& V);

	constexpr FVector2D operator+(const FVector2D& V) const { return FVector2D(X + V.X, Y + V.Y); }
	constexpr FVector2D operator-(const FVector2D& V) const { return FVector2D(X - V.X, Y - V.Y); }
	constexpr FVector2D operator*(const FVector2D& V) const { return FVector2D(X * V.X, Y * V.Y); }
	// Neither component of the divisor is checked, so both must be non-zero.
	constexpr FVector2D operator/(const FVector2D& V) const { return FVector2D(X / V.X, Y / V.Y); }
	constexpr FVector2D operator*(float Scale) const { return FVector2D(X * Scale, Y * Scale); }
	constexpr FVector2D operator/(float Scale) const { return FVector2D(X / Scale, Y / Scale); }
	constexpr FVector2D operator+(float A) const { return FVector2D(X + A, Y + A); }
	constexpr FVector2D operator-(float A) const { return FVector2D(X - A, Y - A); }
	constexpr FVector2D operator-() const { return FVector2D(-X, -Y); }
	// Dot product.
	constexpr float operator|(const FVector2D& V) const { return X * V.X + Y * V.Y; }
	// The Z of the 3-D cross product.
	constexpr float operator^(const FVector2D& V) const { return X * V.Y - Y * V.X; }

	constexpr FVector2D& operator+=(const FVector2D& V)
	{
		X += V.X;
		Y += V.Y;
		return *this;
	}
	constexpr FVector2D& operator-=(const FVector2D& V)
	{
		X -= V.X;
		Y -= V.Y;
		return *this;
	}
	constexpr FVector2D& operator*=(const FVector2D& V)
	{
		X *= V.X;
		Y *= V.Y;
		return *this;
	}
	constexpr FVector2D& operator/=(const FVector2D& V)
	{
		X /= V.X;
		Y /= V.Y;
		return *this;
	}
	constexpr FVector2D& operator*=(float Scale)
	{
		X *= Scale;
		Y *= Scale;
		return *this;
	}
	constexpr FVector2D& operator/=(float V)
	{
		X /= V;
		Y /= V;
		return *this;
	}

	// Exact comparison; use Equals when the values come from arithmetic.
	constexpr bool operator==(const FVector2D& V) const { return X == V.X && Y == V.Y; }
	constexpr bool operator!=(const FVector2D& V) const { return X != V.X || Y != V.Y; }
	// The ordering operators hold only if both axes agree, so they form no total order: for (1, 5)
	// and (2, 3) all four are false. Do not use them as a sort or map key, and do not replace !(A
	// < B) with A >= B.
	constexpr bool operator<(const FVector2D& Other) const { return X < Other.X && Y < Other.Y; }
	constexpr bool operator>(const FVector2D& Other) const { return X > Other.X && Y > Other.Y; }
	constexpr bool operator<=(const FVector2D& Other) const { return X <= Other.X && Y <= Other.Y; }
	constexpr bool operator>=(const FVector2D& Other) const { return X >= Other.X && Y >= Other.Y; }

	// Index 0 is X, and all other values select Y without a range check.
	constexpr float& operator[](int32 Index) { return Index == 0 ? X : Y; }
	constexpr float operator[](int32 Index) const { return Index == 0 ? X : Y; }

	static constexpr float DotProduct(const FVector2D& A, const FVector2D& B) { return A | B; }
	// The sign tells the turn from A to B: (1, 0) and (0, 1) give 1, counter-clockwise with Y up,
	// and swapping them gives -1. Parallel vectors give 0.
	static constexpr float CrossProduct(const FVector2D& A, const FVector2D& B) { return A ^ B; }
	// Skips the square root; compare it with a squared distance.
	static constexpr float DistSquared(const FVector2D& A, const FVector2D& B)
	{
		return FMath::Square(B.X - A.X) + FMath::Square(B.Y - A.Y);
	}
	static float Distance(const FVector2D& A, const FVector2D& B) { return FMath::Sqrt(DistSquared(A, B)); }
	// Works per axis and can mix the inputs: (1, 5) and (3, 2) give (3, 5).
	static constexpr FVector2D Max(const FVector2D& A, const FVector2D& B) { return FVector2D(FMath::Max(A.X, B.X), FMath::Max(A.Y, B.Y)); }
	static constexpr FVector2D Min(const FVector2D& A, const FVector2D& B) { return FVector2D(FMath::Min(A.X, B.X), FMath::Min(A.Y, B.Y)); }

	constexpr void Set(float InX, float InY)
	{
		X = InX;
		Y = InY;
	}
	constexpr float GetMax() const { return FMath::Max(X, Y); }
	constexpr float GetAbsMax() const { return FMath::Max(FMath::Abs(X), FMath::Abs(Y)); }
	constexpr float GetMin() const { return FMath::Min(X, Y); }
	float Size() const { return FMath::Sqrt(X * X + Y * Y); }
	constexpr float SizeSquared() const { return X * X + Y * Y; }
	// Checks each axis on its own, so the length may slightly exceed Tolerance.
	constexpr bool IsNearlyZero(float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
	}
	constexpr bool IsZero() const { return X == 0.f && Y == 0.f; }
	constexpr bool Equals(const FVector2D& V, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
	}

	// Unit copy; a squared length exactly 1 is returned as it is, one below Tolerance gives zero.
	FVector2D GetSafeNormal(float Tolerance = SMALL_NUMBER) const
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum == 1.f)
		{
			return *this;
		}
		// Compared with the squared length, so a Tolerance of 0.01 means a length of 0.1.
		if (SquareSum < Tolerance)
		{
			return FVector2D(0.f, 0.f);
		}
		const float Length = FMath::Sqrt(SquareSum);
		return FVector2D(X / Length, Y / Length);
	}
	// Normalises in place when the squared length exceeds Tolerance; otherwise sets zero.
	void Normalize(float Tolerance = SMALL_NUMBER)
	{
		const float SquareSum = X * X + Y * Y;
		if (SquareSum > Tolerance)
		{
			const float Scale = FMath::InvSqrt(SquareSum);
			X *= Scale;
			Y *= Scale;
			return;
		}
		// Unlike FVector::Normalize, this clears a too-short vector and reports nothing, so
		// callers that need to know must test the result for zero.
		X = 0.f;
		Y = 0.f;
	}
	// Rotated by AngleDeg degrees, counter-clockwise when X is right and Y is up.
	FVector2D GetRotated(float AngleDeg) const
	{
		// Sin and Cos take radians.
		const float Rad = FMath::DegreesToRadians(AngleDeg);
		const float S = FMath::Sin(Rad);
		const float C = FMath::Cos(Rad);
		// For (1, 0) and 90 degrees, S is 1 and C is 0, so the result is (0, 1).
		return FVector2D(C * X - S * Y, S * X + C * Y);
	}
	constexpr FVector2D GetAbs() const { return FVector2D(FMath::Abs(X), FMath::Abs(Y)); }
	// Zero counts as positive, so (-2, 0) gives (-1, 1) and no component is ever 0.
	constexpr FVector2D GetSignVector() const { return FVector2D(FMath::FloatSelect(X, 1.f, -1.f), FMath::FloatSelect(Y, 1.f, -1.f)); }
	constexpr FVector2D ComponentMin(const FVector2D& Other) const { return Min(*this, Other); }
	constexpr FVector2D ComponentMax(const FVector2D& Other) const { return Max(*this, Other); }
	// Applies one range to both axes, which does not preserve direction; MinAxisVal must not
	// exceed MaxAxisVal.
	constexpr FVector2D ClampAxes(float MinAxisVal, float MaxAxisVal) const
	{
		return FVector2D(FMath::Clamp(X, MinAxisVal, MaxAxisVal), FMath::Clamp(Y, MinAxisVal, MaxAxisVal));
	}
	// Rounds to the nearest integer instead of truncating, so 2.7 becomes 3.
	FIntPoint IntPoint() const { return FIntPoint(FMath::RoundToInt(X), FMath::RoundToInt(Y)); }
	bool ContainsNaN() const { return !FMath::IsFinite(X) || !FMath::IsFinite(Y); }

	friend uint32 GetTypeHash(const FVector2D& Vector)
	{
		uint32 Bits[2];
		std::memcpy(Bits, &Vector.X, sizeof(Bits));
		// Multiplication binds tighter than ^, so only the X bits are multiplied. That makes the
		// order matter: without it, (A, B) and (B, A) would collide.
		return Bits[0] * 0x9E3779B1u ^ Bits[1];
	}
};

constexpr FVector2D operator*(float Scale, const FVector2D& V)
{
	return V * Scale;
}

inline constexpr FVector2D FVector2D::ZeroVector(0.f, 0.f);
// Both components are 1, so its length is about 1.414 rather than 1.
inline constexpr FVector2D FVector2D::UnitVector(1.f, 1.f);
