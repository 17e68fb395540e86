#pragma once

#include "CoreModule.h"
#include "Math/Vector.h"

struct FMatrix;
struct FTransform;

// An axis-aligned box; IsValid is 0 until a point or a box has been added.
struct CORE_API FBox
{
	FVector Min;
	FVector Max;
	uint8 IsValid = 0;

	// Zero and invalid.
	constexpr FBox() = default;
	constexpr FBox(const FVector& InMin, const FVector& InMax) : Min(InMin), Max(InMax), IsValid(1) {}
	// Bounding box of Count points; invalid when Count is 0.
	FBox(const FVector* Points, int32 Count);

	static FBox BuildAABB(const FVector& Origin, const FVector& Extent) { return FBox(Origin - Extent, Origin + Extent); }

	constexpr bool operator==(const FBox& Other) const { return Min == Other.Min && Max == Other.Max; }
	constexpr bool operator!=(const FBox& Other) const { return !(*this == Other); }
	constexpr bool Equals(const FBox& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Min.Equals(Other.Min, Tolerance) && Max.Equals(Other.Max, Tolerance);
	}

	// Grows to take in Other; the first point of an invalid box becomes the box.
	FBox& operator+=(const FVector& Other);
	FBox operator+(const FVector& Other) const { return FBox(*this) += Other; }
	FBox& operator+=(const FBox& Other);
	FBox operator+(const FBox& Other) const { return FBox(*this) += Other; }
	FVector& operator[](int32 Index) { return Index == 0 ? Min : Max; }

	void Init()
	{
		Min = Max = FVector::ZeroVector;
		IsValid = 0;
	}

	FVector GetCenter() const { return (Min + Max) * 0.5f; }
	FVector GetExtent() const { return (Max - Min) * 0.5f; }
	FVector GetSize() const { return Max - Min; }
	float GetVolume() const { return (Max.X - Min.X) * (Max.Y - Min.Y) * (Max.Z - Min.Z); }
	// Extent is half the size; Center is Min plus the extent.
	void GetCenterAndExtents(FVector& Center, FVector& Extents) const
	{
		Extents = GetExtent();
		Center = Min + Extents;
	}
	FVector GetClosestPointTo(const FVector& Point) const;
	float ComputeSquaredDistanceToPoint(const FVector& Point) const;

	FBox ExpandBy(float W) const { return FBox(Min - FVector(W, W, W), Max + FVector(W, W, W)); }
	FBox ExpandBy(const FVector& V) const { return FBox(Min - V, Max + V); }
	FBox ExpandBy(const FVector& Neg, const FVector& Pos) const { return FBox(Min - Neg, Max + Pos); }
	FBox ShiftBy(const FVector& Offset) const { return FBox(Min + Offset, Max + Offset); }
	FBox MoveTo(const FVector& Destination) const
	{
		const FVector Offset = Destination - GetCenter();
		return FBox(Min + Offset, Max + Offset);
	}

	// Overlap or touch.
	bool Intersect(const FBox& Other) const;
	bool IntersectXY(const FBox& Other) const;
	// The common part; an invalid box when the two do not meet.
	FBox Overlap(const FBox& Other) const;
	// Strictly inside, faces excluded.
	bool IsInside(const FVector& In) const
	{
		return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y && In.Z > Min.Z && In.Z < Max.Z;
	}
	bool IsInsideOrOn(const FVector& In) const
	{
		return In.X >= Min.X && In.X <= Max.X && In.Y >= Min.Y && In.Y <= Max.Y && In.Z >= Min.Z && In.Z <= Max.Z;
	}
	bool IsInside(const FBox& Other) const { return IsInside(Other.Min) && IsInside(Other.Max); }
	bool IsInsideXY(const FVector& In) const { return In.X > Min.X && In.X < Max.X && In.Y > Min.Y && In.Y < Max.Y; }

	// The box around the transformed box; an invalid box stays invalid (and zero).
	FBox TransformBy(const FMatrix& M) const;
	FBox TransformBy(const FTransform& M) const;
	FBox InverseTransformBy(const FTransform& M) const;
};
