#pragma once

#include "CoreMinimal.h"
#include "ConvexHullAlgorithm.h"
#include "QuickHull3D.h"

// The quick-hull convex hull (QuickHull3D) as a hull algorithm.
UCLASS()
class UQuickHullAlgorithm : public UConvexHullAlgorithm
{
	GENERATED_CLASS(UQuickHullAlgorithm, UConvexHullAlgorithm)

public:
	UQuickHullAlgorithm() = default;

	// Empties OutHull's points (releasing their storage), then builds. No other member of OutHull is
	// written: its box stays as it was.
	void GenerateConvexHull(const TArray<FVoxelMeshVertex>& Vertices, FKConvexElem& OutHull) override;

	// Appends the hull's triangle corners, three per triangle, in the builder's order (corners repeat
	// from triangle to triangle). Inputs without four points off one plane append nothing; so does an
	// input too large for the builder, which is reported as "Mesh was too large to generate convex hull.".
	EQuickHullResult BuildQuickHull(const TArray<FVoxelMeshVertex>& Vertices, FKConvexElem& OutHull);
};
