/*
 * Integer pair arithmetic, done component by component and mostly usable at compile time. Nothing
 * is checked or saturated: sums and products must fit in int32, and divisors must not be zero.
 */
#pragma once

#include "CoreModule.h"

// A point or size on an integer grid.
struct CORE_API FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	static const FIntPoint ZeroValue;
	static const FIntPoint NoneValue;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY) : X(InX), Y(InY) {}
	constexpr explicit FIntPoint(int32 InXY) : X(InXY), Y(InXY) {}

	// Any index other than 0 selects Y; there is no range check.
	constexpr int32& operator[](int32 Index) { return Index == 0 ? X : Y; }
	constexpr int32 operator[](int32 Index) const { return Index == 0 ? X : Y; }

	constexpr bool operator==(const FIntPoint& Other) const { return X == Other.X && Y == Other.Y; }
	constexpr bool operator!=(const FIntPoint& Other) const { return !(*this == Other); }

	constexpr FIntPoint operator+(const FIntPoint& Other) const { return FIntPoint(X + Other.X, Y + Other.Y); }
	constexpr FIntPoint operator-(const FIntPoint& Other) const { return FIntPoint(X - Other.X, Y - Other.Y); }
	constexpr FIntPoint operator*(int32 Scale) const { return FIntPoint(X * Scale, Y * Scale); }
	// Integer division drops the fraction toward zero, so -3 / 2 gives -1.
	constexpr FIntPoint operator/(int32 Divisor) const { return FIntPoint(X / Divisor, Y / Divisor); }
	constexpr FIntPoint operator/(const FIntPoint& Other) const { return FIntPoint(X / Other.X, Y / Other.Y); }
	constexpr FIntPoint& operator+=(const FIntPoint& Other)
	{
		X += Other.X;
		Y += Other.Y;
		return *this;
	}
	constexpr FIntPoint& operator-=(const FIntPoint& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		return *this;
	}
	constexpr FIntPoint& operator*=(int32 Scale)
	{
		X *= Scale;
		Y *= Scale;
		return *this;
	}
	constexpr FIntPoint& operator/=(int32 Divisor)
	{
		X /= Divisor;
		Y /= Divisor;
		return *this;
	}

	// Picks each axis separately, so the result may equal neither input: (1, 5) and (3, 2) give
	// (1, 2).
	constexpr FIntPoint ComponentMin(const FIntPoint& Other) const
	{
		return FIntPoint(X < Other.X ? X : Other.X, Y < Other.Y ? Y : Other.Y);
	}
	constexpr FIntPoint ComponentMax(const FIntPoint& Other) const
	{
		return FIntPoint(X > Other.X ? X : Other.X, Y > Other.Y ? Y : Other.Y);
	}
	constexpr int32 GetMax() const { return X > Y ? X : Y; }
	constexpr int32 GetMin() const { return X < Y ? X : Y; }
	// Computed in int32, so the sum must not exceed 2147483647; Size() widens to 64 bits first.
	constexpr int32 SizeSquared() const { return X * X + Y * Y; }
	int32 Size() const;

	// Rounds up for non-negative components and a positive Divisor: 5 / 4 becomes 8 / 4 = 2, while
	// 4 / 4 becomes 7 / 4 = 1.
	static constexpr FIntPoint DivideAndRoundUp(FIntPoint Lhs, int32 Divisor)
	{
		return FIntPoint((Lhs.X + Divisor - 1) / Divisor, (Lhs.Y + Divisor - 1) / Divisor);
	}

	// Only X is multiplied, so swapped pairs such as (1, 2) and (2, 1) hash differently.
	friend constexpr uint32 GetTypeHash(const FIntPoint& Point)
	{
		return static_cast<uint32>(Point.X) * 0x9E3779B1u ^ static_cast<uint32>(Point.Y);
	}
};

// Defined after the struct because a constexpr object needs its complete type.
inline constexpr FIntPoint FIntPoint::ZeroValue(0, 0);
inline constexpr FIntPoint FIntPoint::NoneValue(INDEX_NONE, INDEX_NONE);
