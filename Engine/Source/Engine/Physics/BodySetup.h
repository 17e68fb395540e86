#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Physics/AggregateGeom.h"

#include <memory>

struct FBodySetupCookedData;

// Which shapes answer simple and complex queries.
enum ECollisionTraceFlag : uint8
{
	CTF_UseDefault = 0,          // simple queries: simple shapes; complex: the triangle mesh where there is one
	CTF_UseSimpleAndComplex = 1, // the same, said explicitly
	CTF_UseSimpleAsComplex = 2,  // simple shapes answer both
	CTF_UseComplexAsSimple = 3,  // the triangle mesh answers both
	CTF_MAX
};
DECLARE_ENUM(ECollisionTraceFlag)

// The collision geometry of a component, shared by the bodies made from it: simple shapes in AggGeom,
// and complex (triangle-mesh) collision from the outer when the outer is an
// IInterface_CollisionDataProvider. CreatePhysicsMeshes cooks both into physics meshes.
UCLASS()
class ENGINE_API UBodySetup : public UObject
{
	GENERATED_CLASS(UBodySetup, UObject)
public:
	UBodySetup();

	UPROPERTY() FKAggregateGeom AggGeom;
	UPROPERTY() ECollisionTraceFlag CollisionTraceFlag = CTF_UseDefault;
	UPROPERTY() bool bGenerateMirroredCollision = true; // kept for callers; negative scales are mirrored at cooking either way
	UPROPERTY() bool bDoubleSidedGeometry = false;      // triangles answer from both faces
	UPROPERTY() FGuid BodySetupGuid;
	UPROPERTY() bool bHasCookedCollisionData = true;
	bool bCreatedPhysicsMeshes = false;

	// Drops the physics meshes; bodies made before keep theirs until they are made again.
	void InvalidatePhysicsData();
	// Cooks the convex elements and the outer's triangles; does nothing when the meshes exist.
	void CreatePhysicsMeshes();
	void ClearPhysicsMeshes();

	// What the last cooking produced.
	int32 GetNumCookedConvexElems() const;
	// Points of all cooked convex elements; a point given more than once counts once.
	int32 GetNumCookedConvexPoints() const;
	int32 GetNumCookedTriangles() const;
	bool HasCookedTriMesh() const { return GetNumCookedTriangles() > 0; }

	// NOTE: shared with the bodies, so a body keeps its meshes alive across a re-cook.
	const std::shared_ptr<FBodySetupCookedData>& GetCookedData() const { return CookedData; }

	void AddCollisionFrom(const FKAggregateGeom& FromAggGeom);

private:
	std::shared_ptr<FBodySetupCookedData> CookedData;
};
