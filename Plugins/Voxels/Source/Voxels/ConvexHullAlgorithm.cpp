/*
 * Registers the base hull algorithm, whose GenerateConvexHull leaves OutHull as it was passed in.
 */
#include "ConvexHullAlgorithm.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UConvexHullAlgorithm, "/Script/Voxels")
{
}

void UConvexHullAlgorithm::GenerateConvexHull(const TArray<FVoxelMeshVertex>& Vertices, FKConvexElem& OutHull)
{
	(void)Vertices;
	(void)OutHull;
}
