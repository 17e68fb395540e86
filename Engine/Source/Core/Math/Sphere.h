#pragma once

#include "CoreModule.h"
#include "Math/Vector.h"

struct FMatrix;
struct FTransform;

// A sphere: Center and radius W.
struct CORE_API FSphere
{
	FVector Center;
	float W = 0.f;

	constexpr FSphere() = default;
	constexpr FSphere(const FVector& InV, float InW) : Center(InV), W(InW) {}
	// Around the centre of the points' bounding box, reaching the farthest point.
	FSphere(const FVector* Points, int32 Count);

	bool Equals(const FSphere& Sphere, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return Center.Equals(Sphere.Center, Tolerance) && FMath::Abs(W - Sphere.W) <= Tolerance;
	}
	// Other lies within this sphere, Tolerance of slack.
	bool IsInside(const FSphere& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		if (W > Other.W + Tolerance)
		{
			return false;
		}
		return (Center - Other.Center).SizeSquared() <= FMath::Square(Other.W + Tolerance - W);
	}
	bool IsInside(const FVector& In, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (Center - In).SizeSquared() <= FMath::Square(W + Tolerance);
	}
	bool Intersects(const FSphere& Other, float Tolerance = KINDA_SMALL_NUMBER) const
	{
		return (Center - Other.Center).SizeSquared() <= FMath::Square(FMath::Max(0.f, Other.W + W + Tolerance));
	}
	float GetVolume() const { return (4.f / 3.f) * PI * (W * W * W); }

	// The sphere around the transformed sphere: its radius grows with the largest axis scale.
	FSphere TransformBy(const FMatrix& M) const;
	FSphere TransformBy(const FTransform& M) const;

	// Grows to the smallest sphere holding both.
	FSphere& operator+=(const FSphere& Other);
	FSphere operator+(const FSphere& Other) const { return FSphere(*this) += Other; }
};
