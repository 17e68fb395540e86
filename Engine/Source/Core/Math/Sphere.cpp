/*
 * Fits, transforms and merges bounding spheres. A radius of 0 counts as empty when merging.
 */
#include "Math/Sphere.h"

#include "Math/Box.h"
#include "Math/Matrix.h"
#include "Math/Transform.h"

FSphere::FSphere(const FVector* Points, int32 Count)
{
	if (Count <= 0)
	{
		// Leaves the default sphere with radius 0.
		return;
	}
	const FBox Box(Points, Count);
	Center = Box.GetCenter();
	float MaxDistSquared = 0.f;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		MaxDistSquared = FMath::Max(MaxDistSquared, FVector::DistSquared(Points[Index], Center));
	}
	W = FMath::Sqrt(MaxDistSquared);
}

FSphere FSphere::TransformBy(const FMatrix& M) const
{
	FSphere Result;
	Result.Center = M.TransformPosition(Center);
	const FVector XAxis = M.TransformVector(FVector(1.f, 0.f, 0.f));
	const FVector YAxis = M.TransformVector(FVector(0.f, 1.f, 0.f));
	const FVector ZAxis = M.TransformVector(FVector(0.f, 0.f, 1.f));
	// Compares squared lengths so that one square root is enough.
	Result.W = FMath::Sqrt(FMath::Max(XAxis.SizeSquared(), FMath::Max(YAxis.SizeSquared(), ZAxis.SizeSquared()))) * W;
	return Result;
}

FSphere FSphere::TransformBy(const FTransform& M) const
{
	FSphere Result;
	Result.Center = M.TransformPosition(Center);
	Result.W = M.GetMaximumAxisScale() * W;
	return Result;
}

FSphere& FSphere::operator+=(const FSphere& Other)
{
	if (W == 0.f)
	{
		*this = Other;
		return *this;
	}
	// IsInside asks whether the caller lies within its argument, so this tests Other against this
	// sphere.
	if (Other.IsInside(*this))
	{
		return *this;
	}
	if (IsInside(Other))
	{
		*this = Other;
		return *this;
	}

	const FVector Dir = Other.Center - Center;
	const float Dist = Dir.Size();
	const float NewRadius = (Dist + Other.W + W) * 0.5f;
	// Radius 1 at x = 0 and radius 1 at x = 4 give radius 3, moved by 2/4 of Dir to x = 2.
	// Concentric spheres returned above, so Dist is not 0.
	Center = Center + Dir * ((NewRadius - W) / Dist);
	W = NewRadius;
	return *this;
}
