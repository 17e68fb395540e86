/*
 * Builds, transforms and merges bounds made of a box and a sphere that share one origin. Each path
 * settles the box first, then takes the smallest radius it can show to be enough, never more than
 * the box's half diagonal.
 */
#include "Math/BoxSphereBounds.h"

#include "Math/Matrix.h"
#include "Math/Transform.h"

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box)
{
	Box.GetCenterAndExtents(Origin, BoxExtent);
	SphereRadius = BoxExtent.Size();
}

FBoxSphereBounds::FBoxSphereBounds(const FBox& Box, const FSphere& Sphere)
{
	Box.GetCenterAndExtents(Origin, BoxExtent);
	// A sphere 1 away from Origin with radius 3 needs 1 + 3 = 4, which wins over a half diagonal
	// of 5.
	SphereRadius = FMath::Min(BoxExtent.Size(), (Sphere.Center - Origin).Size() + Sphere.W);
}

FBoxSphereBounds::FBoxSphereBounds(const FVector* Points, int32 Count)
{
	const FBox BoundingBox(Points, Count);
	BoundingBox.GetCenterAndExtents(Origin, BoxExtent);
	// A second pass is needed because distances are measured from the finished box's centre.
	// Squares are compared, so one root is enough.
	float MaxDistSquared = 0.f;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		MaxDistSquared = FMath::Max(MaxDistSquared, FVector::DistSquared(Points[Index], Origin));
	}
	SphereRadius = FMath::Sqrt(MaxDistSquared);
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FMatrix& M) const
{
	const FVector Row0 = M.GetScaledAxis(EAxis::X);
	const FVector Row1 = M.GetScaledAxis(EAxis::Y);
	const FVector Row2 = M.GetScaledAxis(EAxis::Z);

	FBoxSphereBounds Result;
	Result.Origin = M.TransformPosition(Origin);
	Result.BoxExtent = Row0.GetAbs() * BoxExtent.X + Row1.GetAbs() * BoxExtent.Y + Row2.GetAbs() * BoxExtent.Z;

	const float MaxRadius = FMath::Sqrt(FMath::Max(Row0.SizeSquared(), FMath::Max(Row1.SizeSquared(), Row2.SizeSquared())));
	Result.SphereRadius = FMath::Min(Result.BoxExtent.Size(), MaxRadius * SphereRadius);
	return Result;
}

FBoxSphereBounds FBoxSphereBounds::TransformBy(const FTransform& M) const
{
	return TransformBy(M.ToMatrixWithScale());
}

FBoxSphereBounds FBoxSphereBounds::operator+(const FBoxSphereBounds& Other) const
{
	FBox BoundingBox;
	BoundingBox += (Origin - BoxExtent);
	BoundingBox += (Origin + BoxExtent);
	BoundingBox += (Other.Origin - Other.BoxExtent);
	BoundingBox += (Other.Origin + Other.BoxExtent);

	// Spheres of radius 1 at X -2 and 2, with extents of 1, give a half diagonal of about 3.32,
	// but each needs only 2 + 1 = 3.
	FBoxSphereBounds Result(BoundingBox);
	// The box's half diagonal may be more than the two spheres need.
	Result.SphereRadius = FMath::Min(Result.SphereRadius,
		FMath::Max((Origin - Result.Origin).Size() + SphereRadius, (Other.Origin - Result.Origin).Size() + Other.SphereRadius));
	return Result;
}
