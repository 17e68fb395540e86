#pragma once

// The Bullet side of one FBodyInstance: up to two collision objects (the simple shapes, and the triangle
// mesh for complex queries) and the shapes they own.

#include "CoreMinimal.h"
#include "Physics/Private/BodySetupCookedData.h"

#include <memory>
#include <vector>

struct FBodyInstance;

// Stored in btCollisionObject::getUserIndex: which queries an object answers.
enum EPhysObjectFlags : int
{
	PHYSOBJ_AnswersSimple = 1 << 0,
	PHYSOBJ_AnswersComplex = 1 << 1,
	PHYSOBJ_DoubleSided = 1 << 2,
	PHYSOBJ_TriMesh = 1 << 3,
	PHYSOBJ_Mirrored = 1 << 4, // scaled by a negative determinant: the winding, so the front face, is reversed
};

struct FPhysBody
{
	std::unique_ptr<btCollisionObject> SimpleObject;
	std::unique_ptr<btCollisionObject> ComplexObject;
	std::vector<std::unique_ptr<btCollisionShape>> OwnedShapes; // children first, compound last
	btConvexShape* SweepShape = nullptr;                        // the one convex shape a component sweep moves, or null
	btTransform SweepShapeOffset = btTransform::getIdentity();  // of SweepShape in the body
	std::shared_ptr<FBodySetupCookedData> Cooked;               // keeps the shared triangle mesh alive
	FVector BuiltScale = FVector(1.f, 1.f, 1.f);
	// The simple shapes' box in the body's frame (metres), and in the world where the body now stands
	// (kept by PlaceSimpleBox). The broad phase's box is looser: Bullet grows it by its contact threshold,
	// and a hull's by the margin its box was first measured with.
	btVector3 SimpleBoxMin = btVector3(0, 0, 0);
	btVector3 SimpleBoxMax = btVector3(0, 0, 0);
	btVector3 SimpleWorldBoxMin = btVector3(0, 0, 0);
	btVector3 SimpleWorldBoxMax = btVector3(0, 0, 0);
	bool bHasSimpleBox = false;

	void PlaceSimpleBox(const btTransform& World)
	{
		if (bHasSimpleBox)
		{
			btTransformAabb(SimpleBoxMin, SimpleBoxMax, 0, World, SimpleWorldBoxMin, SimpleWorldBoxMax);
		}
	}
	int32 SceneIndex = INDEX_NONE; // in FPhysSceneImpl::Bodies

	template <typename Fn>
	void ForEachObject(Fn&& Func) const
	{
		if (SimpleObject)
		{
			Func(SimpleObject.get());
		}
		if (ComplexObject)
		{
			Func(ComplexObject.get());
		}
	}
};

inline FBodyInstance* GetBodyOf(const btCollisionObject* Object)
{
	return static_cast<FBodyInstance*>(Object->getUserPointer());
}
