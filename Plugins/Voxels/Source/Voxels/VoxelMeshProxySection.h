#pragma once

#include "CoreMinimal.h"
#include "VoxelMeshIndexBuffer.h"
#include "VoxelMeshVertexBuffer.h"
#include "VoxelMeshVertexFactory.h"

class UMaterialInterface;

// What the render proxy keeps of one drawn section: its material and visibility, and the GPU buffers
// and vertex factory it draws, which belong to the proxy's render data (for an asset's sections the
// asset's, shared with every other proxy that shows the asset).
struct FVoxelMeshProxySection
{
	UMaterialInterface* Material = nullptr;
	const FVoxelMeshVertexBuffer* VertexBuffer = nullptr;
	const FVoxelMeshIndexBuffer* IndexBuffer = nullptr;
	const FVoxelMeshVertexFactory* VertexFactory = nullptr;
	bool bSectionVisible = true; // false: uploaded but never drawn
};
