/*
 * Holds a rectangle as two corners and a validity flag, and answers size, distance and overlap
 * questions from the corners. Those queries do not look at bIsValid, so a caller that may hold an
 * empty rectangle checks it first.
 */
#pragma once

#include "CoreModule.h"
#include "Math/Vector2D.h"

// An axis-aligned rectangle; bIsValid is false until a point or a box has been added.
struct CORE_API FBox2D
{
	FVector2D Min;
	FVector2D Max;
	bool bIsValid = false;

	constexpr FBox2D() = default;
	// Marks the rectangle valid without ordering the corners; InMin must not exceed InMax on
	// either axis.
	constexpr FBox2D(const FVector2D& InMin, const FVector2D& InMax) : Min(InMin), Max(InMax), bIsValid(true) {}
	FBox2D(const FVector2D* Points, int32 Count);

	constexpr bool operator==(const FBox2D& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox2D& Other) const { return !(*this == Other); }

	FBox2D& operator+=(const FVector2D& Other);
	FBox2D operator+(const FVector2D& Other) const { return FBox2D(*this) += Other; }
	FBox2D& operator+=(const FBox2D& Other);
	FBox2D operator+(const FBox2D& Other) const { return FBox2D(*this) += Other; }

	void Init()
	{
		Min = Max = FVector2D::ZeroVector;
		bIsValid = false;
	}

	FVector2D GetCenter() const { return (Min + Max) * 0.5f; }
	FVector2D GetExtent() const { return (Max - Min) * 0.5f; }
	FVector2D GetSize() const { return Max - Min; }
	float GetArea() const { return (Max.X - Min.X) * (Max.Y - Min.Y); }
	void GetCenterAndExtents(FVector2D& Center, FVector2D& Extents) const
	{
		// Extents is set first because Center is built from it: Min (2,2) and Max (6,4) give
		// (2,1), then (4,3).
		Extents = GetExtent();
		Center = Min + Extents;
	}
	FVector2D GetClosestPointTo(const FVector2D& Point) const
	{
		return FVector2D(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y));
	}
	float ComputeSquaredDistanceToPoint(const FVector2D& Point) const { return FVector2D::DistSquared(Point, GetClosestPointTo(Point)); }
	// A negative W shrinks; beyond half the size, Min passes Max and the result is still marked
	// valid.
	FBox2D ExpandBy(float W) const { return FBox2D(Min - FVector2D(W, W), Max + FVector2D(W, W)); }
	FBox2D ShiftBy(const FVector2D& Offset) const { return FBox2D(Min + Offset, Max + Offset); }

	// Overlap or touch.
	bool Intersect(const FBox2D& Other) const
	{
		return !(Min.X > Other.Max.X || Other.Min.X > Max.X || Min.Y > Other.Max.Y || Other.Min.Y > Max.Y);
	}
	// Strictly inside, edges excluded.
	bool IsInside(const FVector2D& TestPoint) const
	{
		return TestPoint.X > Min.X && TestPoint.X < Max.X && TestPoint.Y > Min.Y && TestPoint.Y < Max.Y;
	}
	// Two opposite corners are enough for axis-aligned shapes. Edges are excluded, so a rectangle
	// is not inside itself.
	bool IsInside(const FBox2D& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
};
