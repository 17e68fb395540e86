/*
 * Grows, compares and transforms axis-aligned boxes. Growing starts from the first valid input, so
 * the zeros of an empty box never count as a point. The distance and overlap tests read Min and
 * Max without consulting IsValid, while the transforms return an empty box for an invalid one.
 */
#include "Math/Box.h"

#include "Math/Matrix.h"
#include "Math/Transform.h"

FBox::FBox(const FVector* Points, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		*this += Points[Index];
	}
}

FBox& FBox::operator+=(const FVector& Other)
{
	if (IsValid)
	{
		Min = Min.ComponentMin(Other);
		Max = Max.ComponentMax(Other);
	}
	else
	{
		Min = Max = Other;
		IsValid = 1;
	}
	return *this;
}

FBox& FBox::operator+=(const FBox& Other)
{
	if (IsValid && Other.IsValid)
	{
		Min = Min.ComponentMin(Other.Min);
		Max = Max.ComponentMax(Other.Max);
	}
	else if (Other.IsValid)
	{
		*this = Other;
	}
	return *this;
}

// Clamping each axis on its own gives the nearest point; a point inside comes back unchanged, at
// distance 0.
FVector FBox::GetClosestPointTo(const FVector& Point) const
{
	return FVector(FMath::Clamp(Point.X, Min.X, Max.X), FMath::Clamp(Point.Y, Min.Y, Max.Y), FMath::Clamp(Point.Z, Min.Z, Max.Z));
}

float FBox::ComputeSquaredDistanceToPoint(const FVector& Point) const
{
	return FVector::DistSquared(Point, GetClosestPointTo(Point));
}

bool FBox::Intersect(const FBox& Other) const
{
	if (Min.X > Other.Max.X || Other.Min.X > Max.X)
	{
		return false;
	}
	if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
	{
		return false;
	}
	if (Min.Z > Other.Max.Z || Other.Min.Z > Max.Z)
	{
		return false;
	}
	return true;
}

bool FBox::IntersectXY(const FBox& Other) const
{
	if (Min.X > Other.Max.X || Other.Min.X > Max.X)
	{
		return false;
	}
	if (Min.Y > Other.Max.Y || Other.Min.Y > Max.Y)
	{
		return false;
	}
	return true;
}

FBox FBox::Overlap(const FBox& Other) const
{
	if (!Intersect(Other))
	{
		return FBox();
	}
	// Boxes that only touch give a valid, flat box: X ranges 0..2 and 2..5 yield 2..2.
	return FBox(Min.ComponentMax(Other.Min), Max.ComponentMin(Other.Max));
}

FBox FBox::TransformBy(const FMatrix& M) const
{
	if (!IsValid)
	{
		return FBox();
	}

	const FVector Origin = (Max + Min) * 0.5f;
	const FVector Extent = (Max - Min) * 0.5f;
	const FVector NewOrigin = M.TransformPosition(Origin);
	// Absolute values add up the furthest reach of each axis, whatever its sign, without visiting
	// corners. With axes (0,1,0), (-1,0,0) and (0,0,1), extent (1,2,3) becomes (2,1,3).
	const FVector NewExtent = M.GetScaledAxis(EAxis::X).GetAbs() * Extent.X + M.GetScaledAxis(EAxis::Y).GetAbs() * Extent.Y +
		M.GetScaledAxis(EAxis::Z).GetAbs() * Extent.Z;
	return FBox(NewOrigin - NewExtent, NewOrigin + NewExtent);
}

FBox FBox::TransformBy(const FTransform& M) const
{
	return TransformBy(M.ToMatrixWithScale());
}

FBox FBox::InverseTransformBy(const FTransform& M) const
{
	if (!IsValid)
	{
		return FBox();
	}
	// All eight corners are needed: after a rotation, the images of Min and Max alone need not
	// bound the rest.
	const FVector Corners[8] = {
		FVector(Min.X, Min.Y, Min.Z),
		FVector(Min.X, Min.Y, Max.Z),
		FVector(Min.X, Max.Y, Min.Z),
		FVector(Max.X, Min.Y, Min.Z),
		FVector(Max.X, Max.Y, Min.Z),
		FVector(Max.X, Min.Y, Max.Z),
		FVector(Min.X, Max.Y, Max.Z),
		FVector(Max.X, Max.Y, Max.Z),
	};
	FBox NewBox;
	for (const FVector& Corner : Corners)
	{
		NewBox += M.InverseTransformPosition(Corner);
	}
	return NewBox;
}
