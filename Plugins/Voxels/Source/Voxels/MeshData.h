#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "VoxelMeshVertex.h"

// The output of one meshing run, laid out like the first two fields of FVoxelMeshSection. Meshers
// only append: each index counts from the start of this VertexBuffer.
USTRUCT()
struct FMeshData
{
	GENERATED_STRUCT(FMeshData)

	UPROPERTY() TArray<FVoxelMeshVertex> VertexBuffer;
	UPROPERTY() TArray<int32> IndexBuffer; // triangle list
};
