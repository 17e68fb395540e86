#pragma once

// Makes the Bullet side of a body from a query shape or a cooked body setup, at a given scale.

#include "CoreMinimal.h"
#include "Physics/BodySetup.h"
#include "Physics/CollisionShape.h"
#include "Physics/Private/PhysBody.h"

#include <memory>

// A query's shape made on the stack: queries make one per call, so they should not allocate.
class FQueryShape
{
public:
	FQueryShape(const FCollisionShape& Shape, const FVector& Scale);
	~FQueryShape();
	FQueryShape(const FQueryShape&) = delete;
	FQueryShape& operator=(const FQueryShape&) = delete;

	const btConvexShape* Get() const { return Shape; }

private:
	union
	{
		btSphereShape Sphere;
		btCapsuleShapeZ Capsule;
		btBoxShape Box;
	};
	btConvexShape* Shape = nullptr;
};

namespace PhysBodyBuilder
{
// A Bullet shape for a query shape (centimetres); null for a line. Scale as for bodies.
std::unique_ptr<btConvexShape> MakeConvexShape(const FCollisionShape& Shape, const FVector& Scale);

// Null when there is nothing to collide with (a line shape, an empty body setup).
std::unique_ptr<FPhysBody> Build(const FCollisionShape* Shape, const UBodySetup* Setup, const FVector& Scale);
}
