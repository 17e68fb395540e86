#pragma once

#include "CoreMinimal.h"
#include "VoxelMeshIndexBuffer.h"
#include "VoxelMeshVertexBuffer.h"
#include "VoxelMeshVertexFactory.h"

class UMaterialInterface;

// What the render proxy keeps of one drawn section: its GPU buffers, vertex factory and material.
struct FVoxelMeshProxySection
{
	UMaterialInterface* Material = nullptr;
	FVoxelMeshVertexBuffer VertexBuffer;
	FVoxelMeshIndexBuffer IndexBuffer;
	FVoxelMeshVertexFactory VertexFactory;
	bool bSectionVisible = true; // false: uploaded but never drawn
};
