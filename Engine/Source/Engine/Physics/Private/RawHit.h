#pragma once

// One body's answer to a query as Bullet gives it, before it becomes an FHitResult.

#include "CoreMinimal.h"
#include "Physics/CollisionChannel.h"
#include "Physics/Private/BulletConversion.h"

struct FRawHit
{
	const btCollisionObject* Object = nullptr;
	btScalar Fraction = 1;
	btVector3 Normal; // world, facing the query
	btVector3 Point;  // world, on the surface (sweeps)
	int32 FaceIndex = INDEX_NONE;
	int32 Item = INDEX_NONE;
	ECollisionResponse Response = ECR_Block;
	bool bStartPenetrating = false;
	btScalar PenetrationDepth = 0;
};
