/*
 * Makes query shapes that keep all their sizes in one vector, whose meaning depends on the shape
 * type. The default object is a line with zero extents, and the factories overwrite both members.
 */
#include "Physics/CollisionShape.h"

const FCollisionShape FCollisionShape::LineShape;

FCollisionShape FCollisionShape::MakeBox(const FVector& BoxHalfExtent)
{
	FCollisionShape Shape;
	Shape.ShapeType = ECollisionShape::Box;
	Shape.HalfExtent = BoxHalfExtent;
	return Shape;
}

FCollisionShape FCollisionShape::MakeSphere(float SphereRadius)
{
	FCollisionShape Shape;
	Shape.ShapeType = ECollisionShape::Sphere;
	Shape.HalfExtent = FVector(SphereRadius, SphereRadius, SphereRadius);
	return Shape;
}

// Radius 50 with half height 30 is stored as (50, 50, 50), which keeps half height >= radius.
FCollisionShape FCollisionShape::MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight)
{
	FCollisionShape Shape;
	Shape.ShapeType = ECollisionShape::Capsule;
	// A capsule shorter than its width is a sphere.
	Shape.HalfExtent = FVector(CapsuleRadius, CapsuleRadius, FMath::Max(CapsuleHalfHeight, CapsuleRadius));
	return Shape;
}

bool FCollisionShape::IsNearlyZero() const
{
	constexpr float Tolerance = 1.e-4f; // centimetres
	switch (ShapeType)
	{
		case ECollisionShape::Box:
			// A box must be tiny on all three axes; a flat plate with one long side is still a
			// box.
			return HalfExtent.X <= Tolerance && HalfExtent.Y <= Tolerance && HalfExtent.Z <= Tolerance;
		case ECollisionShape::Sphere:
		case ECollisionShape::Capsule:
			// The radius alone decides, so a capsule's half height has no say here.
			return HalfExtent.X <= Tolerance;
		case ECollisionShape::Line:
			return true;
	}
	return true;
}

FVector FCollisionShape::GetExtent() const
{
	switch (ShapeType)
	{
		case ECollisionShape::Box:
		case ECollisionShape::Sphere:
		case ECollisionShape::Capsule:
			return HalfExtent;
		case ECollisionShape::Line:
			break;
	}
	return FVector(0.f, 0.f, 0.f);
}
