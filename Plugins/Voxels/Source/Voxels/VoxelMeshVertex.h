#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "VoxelMeshTangent.h"

// One vertex of a voxel mesh section. Positions are in the mesh's local space (centimetres); what UV1
// and UV2 carry is up to the meshing algorithm that wrote the section.
USTRUCT()
struct FVoxelMeshVertex
{
	GENERATED_STRUCT(FVoxelMeshVertex)

	UPROPERTY() FVector Position = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FVector Normal = FVector(0.f, 0.f, 1.f);
	UPROPERTY() FVoxelMeshTangent Tangent;
	UPROPERTY() FColor Color = FColor(255, 255, 255, 255);
	UPROPERTY() FVector2D UV0 = FVector2D(0.f, 0.f);
	UPROPERTY() FVector2D UV1 = FVector2D(0.f, 0.f);
	UPROPERTY() FVector2D UV2 = FVector2D(0.f, 0.f);

	FVoxelMeshVertex() = default;

	// UV1 and UV2 stay (0, 0); the tangent is (1, 0, 0), not flipped.
	FVoxelMeshVertex(const FVector& InPosition, const FVector& InNormal, const FColor& InColor, const FVector2D& InUV0)
		: Position(InPosition), Normal(InNormal), Color(InColor), UV0(InUV0)
	{
	}

	// UV1 = (A, C) and UV2 = (B, D); the tangent is (1, 0, 0), not flipped.
	FVoxelMeshVertex(const FVector& InPosition, const FVector& InNormal, const FColor& InColor, float A, float B, float C, float D,
		const FVector2D& InUV0)
		: Position(InPosition), Normal(InNormal), Color(InColor), UV0(InUV0), UV1(A, C), UV2(B, D)
	{
	}
};
