#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// A convex piece of simple collision: the hull of VertexData (centimetres, the component's local frame).
// Duplicated points are harmless.
USTRUCT()
struct ENGINE_API FKConvexElem
{
	GENERATED_STRUCT(FKConvexElem)

	UPROPERTY() TArray<FVector> VertexData;
	UPROPERTY() FBox ElemBox;         // bounds of VertexData; kept by whoever fills it (UpdateElemBox)
	UPROPERTY() FTransform Transform; // where the points stand in the body

	FKConvexElem();

	void UpdateElemBox();
	void Reset();
	FBox CalcAABB(const FTransform& BoneTM, const FVector& Scale3D) const;

	bool operator==(const FKConvexElem& Other) const;
};
