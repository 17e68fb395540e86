#pragma once

#include "CoreMinimal.h"
#include "Voxels.h"
#include "UObject/Object.h"
#include "VoxelMeshVertex.h"

// One drawable, collidable part of a voxel mesh.
USTRUCT()
struct FVoxelMeshSection
{
	GENERATED_STRUCT(FVoxelMeshSection)

	UPROPERTY() TArray<FVoxelMeshVertex> VertexBuffer;
	UPROPERTY() TArray<int32> IndexBuffer;    // triangle list, indices into VertexBuffer
	UPROPERTY() FBox SectionLocalBox;         // Min = Max = (0, 0, 0) and not valid until filled
	UPROPERTY() bool bEnableCollision = true; // part of the triangle-mesh collision
	UPROPERTY() bool bSectionVisible = true;  // drawn

	// The corners of the box round every vertex of the sections; false, with the corners left at
	// (BIG_NUMBER) and (-BIG_NUMBER), when they hold no vertex.
	VOXELS_API static bool GetVerticesBox(const TArray<FVoxelMeshSection>& Sections, FVector& OutMin, FVector& OutMax);
};
