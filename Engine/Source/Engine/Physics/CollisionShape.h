#pragma once

#include "EngineModule.h"

namespace ECollisionShape
{
enum Type : uint8
{
	Line,
	Box,
	Sphere,
	Capsule
};
}

// The shape of a sweep or an overlap query, in centimetres. A capsule stands along Z; its half height
// includes the end caps (half height >= radius).
struct ENGINE_API FCollisionShape
{
	ECollisionShape::Type ShapeType = ECollisionShape::Line;
	FVector HalfExtent = FVector(0.f, 0.f, 0.f); // box: half extents; sphere: X radius; capsule: X radius, Z half height

	static FCollisionShape MakeBox(const FVector& BoxHalfExtent);
	static FCollisionShape MakeSphere(float SphereRadius);
	static FCollisionShape MakeCapsule(float CapsuleRadius, float CapsuleHalfHeight);

	bool IsLine() const { return ShapeType == ECollisionShape::Line; }
	bool IsBox() const { return ShapeType == ECollisionShape::Box; }
	bool IsSphere() const { return ShapeType == ECollisionShape::Sphere; }
	bool IsCapsule() const { return ShapeType == ECollisionShape::Capsule; }

	// A shape this small is answered as a line (a trace).
	bool IsNearlyZero() const;

	FVector GetBox() const { return HalfExtent; }
	float GetSphereRadius() const { return HalfExtent.X; }
	float GetCapsuleRadius() const { return HalfExtent.X; }
	float GetCapsuleHalfHeight() const { return HalfExtent.Z; }
	FVector GetExtent() const;

	static const FCollisionShape LineShape;
};
