/*
 * Keeps the points of a convex piece and works out bounds from them, either in their own frame or
 * placed in the world.
 */
#include "Physics/ConvexElem.h"
#include "UObject/Reflection.h"

REGISTER_STRUCT(FKConvexElem, "/Script/Engine")
{
	Builder.Property("VertexData", &FKConvexElem::VertexData);
	Builder.Property("ElemBox", &FKConvexElem::ElemBox);
	Builder.Property("Transform", &FKConvexElem::Transform);
}

FKConvexElem::FKConvexElem() : Transform(FTransform::Identity)
{
}

void FKConvexElem::UpdateElemBox()
{
	// Start from an empty box, or points since removed would still widen the bounds.
	ElemBox = FBox();
	for (const FVector& V : VertexData)
	{
		ElemBox += V;
	}
}

void FKConvexElem::Reset()
{
	VertexData.Empty();
	ElemBox = FBox();
}

FBox FKConvexElem::CalcAABB(const FTransform& BoneTM, const FVector& Scale3D) const
{
	FBox Box;
	for (const FVector& V : VertexData)
	{
		// Order matters: element transform, then scale, then bone. With an identity Transform,
		// point (10, 0, 0), scale (2, 1, 1) and a bone at (0, 0, 5) give (20, 0, 5).
		Box += BoneTM.TransformPosition(Transform.TransformPosition(V) * Scale3D);
	}
	return Box;
}

bool FKConvexElem::operator==(const FKConvexElem& Other) const
{
	return VertexData == Other.VertexData;
}
