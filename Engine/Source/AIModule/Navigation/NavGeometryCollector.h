#pragma once

#include "AIModule.h"
#include "Navigation/NavGeometry.h"

class UPrimitiveComponent;
class UWorld;

// Gathers a world's blocking static geometry for the navigation build: every registered primitive
// component with collision that blocks pawns, except those of pawns (they move). Simple collision
// (boxes, spheres, capsules, convex pieces) is used where a body setup has it, else its triangle mesh
// (voxel mesh bodies included), else the component's own shape.
class AIMODULE_API FNavGeometryCollector
{
public:
	static void CollectWorld(const UWorld* World, FNavGeometry& OutGeometry);
	static bool AffectsNavigation(const UPrimitiveComponent* Component);
	// Adds Component's collision whether or not it affects navigation; false when it has none to add.
	static bool CollectComponent(UPrimitiveComponent* Component, FNavGeometry& OutGeometry);
};
