#pragma once

#include "CoreModule.h"
#include "Math/Box.h"
#include "Math/Sphere.h"
#include "Math/Vector.h"

struct FMatrix;
struct FTransform;

// A box and a sphere about the same origin, the bounds used for culling and overlap tests.
struct CORE_API FBoxSphereBounds
{
	FVector Origin;
	FVector BoxExtent;
	float SphereRadius = 0.f;

	// All zero.
	constexpr FBoxSphereBounds() = default;
	constexpr FBoxSphereBounds(const FVector& InOrigin, const FVector& InBoxExtent, float InSphereRadius)
		: Origin(InOrigin), BoxExtent(InBoxExtent), SphereRadius(InSphereRadius)
	{
	}
	// Extent half the box's size, Origin the box's Min plus the extent, radius the extent's length.
	explicit FBoxSphereBounds(const FBox& Box);
	// The box's bounds, with the radius lowered to what the sphere needs when that is smaller.
	FBoxSphereBounds(const FBox& Box, const FSphere& Sphere);
	FBoxSphereBounds(const FVector* Points, int32 Count);

	FBox GetBox() const { return FBox(Origin - BoxExtent, Origin + BoxExtent); }
	FVector GetBoxExtrema(uint32 Extrema) const { return Extrema ? Origin + BoxExtent : Origin - BoxExtent; }
	FSphere GetSphere() const { return FSphere(Origin, SphereRadius); }
	FBoxSphereBounds ExpandBy(float ExpandAmount) const
	{
		return FBoxSphereBounds(Origin, BoxExtent + ExpandAmount, SphereRadius + ExpandAmount);
	}
	float ComputeSquaredDistanceFromBoxToPoint(const FVector& Point) const { return GetBox().ComputeSquaredDistanceToPoint(Point); }

	// Bounds of the transformed bounds: the box grows to hold the transformed box, the radius is
	// scaled by the largest axis scale but never exceeds the new box's half diagonal.
	FBoxSphereBounds TransformBy(const FMatrix& M) const;
	FBoxSphereBounds TransformBy(const FTransform& M) const;

	// Bounds of both.
	FBoxSphereBounds operator+(const FBoxSphereBounds& Other) const;
	bool operator==(const FBoxSphereBounds& Other) const
	{
		return Origin == Other.Origin && BoxExtent == Other.BoxExtent && SphereRadius == Other.SphereRadius;
	}
	bool operator!=(const FBoxSphereBounds& Other) const { return !(*this == Other); }

	static bool SpheresIntersect(const FBoxSphereBounds& A, const FBoxSphereBounds& B, float Tolerance = KINDA_SMALL_NUMBER)
	{
		return (A.Origin - B.Origin).SizeSquared() <= FMath::Square(FMath::Max(0.f, A.SphereRadius + B.SphereRadius + Tolerance));
	}
	static bool BoxesIntersect(const FBoxSphereBounds& A, const FBoxSphereBounds& B) { return A.GetBox().Intersect(B.GetBox()); }
};
