#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Physics/ConvexElem.h"
#include "VoxelMeshVertex.h"

// Base of the algorithms that turn a voxel mesh's vertices into its simple collision shape.
UCLASS()
class UConvexHullAlgorithm : public UObject
{
	GENERATED_CLASS(UConvexHullAlgorithm, UObject)

public:
	UConvexHullAlgorithm() = default;

	// Fills OutHull's points with the convex hull of the vertices' positions; the base does nothing.
	virtual void GenerateConvexHull(const TArray<FVoxelMeshVertex>& Vertices, FKConvexElem& OutHull);
};
