/*
 * Turns mesh vertices into a convex element's points by copying positions into plain float
 * triples, running QuickHull3D and copying its corners back.
 */
#include "QuickHullAlgorithm.h"

#include "Physics/PhysicsLog.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UQuickHullAlgorithm, "/Script/Voxels")
{
}

void UQuickHullAlgorithm::GenerateConvexHull(const TArray<FVoxelMeshVertex>& Vertices, FKConvexElem& OutHull)
{
	OutHull.VertexData.Empty();
	BuildQuickHull(Vertices, OutHull);
}

EQuickHullResult UQuickHullAlgorithm::BuildQuickHull(const TArray<FVoxelMeshVertex>& Vertices, FKConvexElem& OutHull)
{
	TArray<QuickHullVector> Points;
	Points.Reserve(Vertices.Num());
	for (const FVoxelMeshVertex& Vertex : Vertices)
	{
		Points.Add({Vertex.Position.X, Vertex.Position.Y, Vertex.Position.Z});
	}
	QuickHullMesh Hull = QuickHull3D(Points.GetData(), Points.Num());
	// Flat or non-finite input is not logged; only the returned result tells, and
	// GenerateConvexHull drops it.
	if (Hull.Result == EQuickHullResult::TooLarge || Hull.Result == EQuickHullResult::OutOfMemory)
	{
		UE_LOG(LogPhysics, Error, TEXT("Mesh was too large to generate convex hull."));
	}
	// A tetrahedron's 4 triangles append 12 points; a failed build appends none.
	for (uint32 I = 0; I < Hull.NumCorners; ++I)
	{
		OutHull.VertexData.Add(FVector(Hull.Corners[I].X, Hull.Corners[I].Y, Hull.Corners[I].Z));
	}
	const EQuickHullResult Result = Hull.Result;
	QuickHullFree(Hull);
	return Result;
}
