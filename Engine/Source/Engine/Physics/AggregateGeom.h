#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Physics/BoxElem.h"
#include "Physics/ConvexElem.h"
#include "Physics/SphereElem.h"
#include "Physics/SphylElem.h"

// The simple collision of a body setup: any number of spheres, boxes, capsules and convex pieces.
USTRUCT()
struct ENGINE_API FKAggregateGeom
{
	GENERATED_STRUCT(FKAggregateGeom)

	UPROPERTY() TArray<FKSphereElem> SphereElems;
	UPROPERTY() TArray<FKBoxElem> BoxElems;
	UPROPERTY() TArray<FKSphylElem> SphylElems;
	UPROPERTY() TArray<FKConvexElem> ConvexElems;

	int32 GetElementCount() const;
	void EmptyElements();
	FBox CalcAABB(const FTransform& Transform) const;
};
