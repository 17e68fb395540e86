/*
 * Grows a rectangle from points or other rectangles. The first valid input replaces the empty
 * rectangle whole, so its initial corners never widen the result; adding an invalid rectangle
 * changes nothing.
 */
#include "Math/Box2D.h"

FBox2D::FBox2D(const FVector2D* Points, int32 Count)
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		*this += Points[Index];
	}
}

FBox2D& FBox2D::operator+=(const FVector2D& Other)
{
	if (bIsValid)
	{
		Min = Min.ComponentMin(Other);
		Max = Max.ComponentMax(Other);
	}
	else
	{
		Min = Max = Other;
		bIsValid = true;
	}
	return *this;
}

FBox2D& FBox2D::operator+=(const FBox2D& Other)
{
	if (bIsValid && Other.bIsValid)
	{
		Min = Min.ComponentMin(Other.Min);
		Max = Max.ComponentMax(Other.Max);
	}
	else if (Other.bIsValid)
	{
		*this = Other;
	}
	return *this;
}
