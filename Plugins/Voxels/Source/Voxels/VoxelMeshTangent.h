#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

// A vertex tangent; the render proxy turns the flag into the sign of the packed normal.
USTRUCT()
struct FVoxelMeshTangent
{
	GENERATED_STRUCT(FVoxelMeshTangent)

	UPROPERTY() FVector TangentX = FVector(1.f, 0.f, 0.f);
	UPROPERTY() bool bFlipTangentY = false; // true flips the second tangent (binormal)

	FVoxelMeshTangent() = default;
	FVoxelMeshTangent(const FVector& InTangentX, bool bInFlipTangentY) : TangentX(InTangentX), bFlipTangentY(bInFlipTangentY) {}
};
