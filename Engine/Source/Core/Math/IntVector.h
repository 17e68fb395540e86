/*
 * Integer triple arithmetic, done component by component and mostly usable at compile time.
 * Operators neither check nor saturate, so results must fit in int32 and divisors must be
 * non-zero.
 */
#pragma once

#include "CoreModule.h"

// A cell or size on a 3-D integer grid.
struct CORE_API FIntVector
{
	int32 X = 0;
	int32 Y = 0;
	int32 Z = 0;

	static const FIntVector ZeroValue;
	static const FIntVector NoneValue;

	constexpr FIntVector() = default;
	constexpr FIntVector(int32 InX, int32 InY, int32 InZ) : X(InX), Y(InY), Z(InZ) {}
	constexpr explicit FIntVector(int32 InValue) : X(InValue), Y(InValue), Z(InValue) {}

	// Index 0 is X and 1 is Y; any other value selects Z, without a range check.
	constexpr int32& operator[](int32 Index) { return Index == 0 ? X : (Index == 1 ? Y : Z); }
	constexpr int32 operator[](int32 Index) const { return Index == 0 ? X : (Index == 1 ? Y : Z); }

	constexpr bool operator==(const FIntVector& Other) const { return X == Other.X && Y == Other.Y && Z == Other.Z; }
	constexpr bool operator!=(const FIntVector& Other) const { return !(*this == Other); }

	constexpr FIntVector operator+(const FIntVector& Other) const { return FIntVector(X + Other.X, Y + Other.Y, Z + Other.Z); }
	constexpr FIntVector operator-(const FIntVector& Other) const { return FIntVector(X - Other.X, Y - Other.Y, Z - Other.Z); }
	constexpr FIntVector operator*(int32 Scale) const { return FIntVector(X * Scale, Y * Scale, Z * Scale); }
	// Each quotient is truncated toward zero: -7 / 2 gives -3.
	constexpr FIntVector operator/(int32 Divisor) const { return FIntVector(X / Divisor, Y / Divisor, Z / Divisor); }
	constexpr FIntVector& operator+=(const FIntVector& Other)
	{
		X += Other.X;
		Y += Other.Y;
		Z += Other.Z;
		return *this;
	}
	constexpr FIntVector& operator-=(const FIntVector& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		Z -= Other.Z;
		return *this;
	}
	constexpr FIntVector& operator*=(int32 Scale)
	{
		X *= Scale;
		Y *= Scale;
		Z *= Scale;
		return *this;
	}
	constexpr FIntVector& operator/=(int32 Divisor)
	{
		X /= Divisor;
		Y /= Divisor;
		Z /= Divisor;
		return *this;
	}

	// Largest signed component, not largest magnitude: (-9, 2, 1) gives 2.
	constexpr int32 GetMax() const { return X > Y ? (X > Z ? X : Z) : (Y > Z ? Y : Z); }
	constexpr int32 GetMin() const { return X < Y ? (X < Z ? X : Z) : (Y < Z ? Y : Z); }
	constexpr bool IsZero() const { return *this == ZeroValue; }
	float Size() const;

	// Adding Divisor - 1 before dividing rounds up, given non-negative components and a positive
	// Divisor. With Divisor 8, (1, 8, 9) becomes (8, 15, 16) / 8 = (1, 1, 2).
	static constexpr FIntVector DivideAndRoundUp(FIntVector Lhs, int32 Divisor)
	{
		return FIntVector((Lhs.X + Divisor - 1) / Divisor, (Lhs.Y + Divisor - 1) / Divisor, (Lhs.Z + Divisor - 1) / Divisor);
	}

	// Consistent with operator==, since it reads just the three compared components.
	friend constexpr uint32 GetTypeHash(const FIntVector& Vector)
	{
		uint32 Hash = static_cast<uint32>(Vector.X) * 0x9E3779B1u;
		// Multiplying between the mixes makes the result depend on component order; unsigned
		// arithmetic keeps the wrap-around well defined.
		Hash = (Hash ^ static_cast<uint32>(Vector.Y)) * 0x85EBCA77u;
		return Hash ^ static_cast<uint32>(Vector.Z);
	}
};

// These need the complete type, so they are defined below the struct.
inline constexpr FIntVector FIntVector::ZeroValue(0, 0, 0);
inline constexpr FIntVector FIntVector::NoneValue(INDEX_NONE, INDEX_NONE, INDEX_NONE);
