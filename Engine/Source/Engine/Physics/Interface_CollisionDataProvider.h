#pragma once

#include "EngineModule.h"
#include "Physics/TriMeshCollisionData.h"

// Implemented by the outer of a body setup that has triangle-mesh (complex) collision to offer.
// The body setup finds it by a cast of its outer when it cooks.
class ENGINE_API IInterface_CollisionDataProvider
{
public:
	virtual ~IInterface_CollisionDataProvider() = default;

	// Fill CollisionData; false: nothing to cook.
	virtual bool GetPhysicsTriMeshData(FTriMeshCollisionData* /*CollisionData*/, bool /*InUseAllTriData*/) { return false; }
	virtual bool ContainsPhysicsTriMeshData(bool /*InUseAllTriData*/) const { return false; }
	// A mirrored copy for negative scales is not needed: cooking mirrors by the scale itself.
	virtual bool WantsNegXTriMesh() { return false; }
	virtual void GetMeshId(FString& /*OutMeshId*/) {}
};
