#pragma once

#include "CoreMinimal.h"
#include "VoxelMeshIndexBuffer.h"
#include "VoxelMeshVertexBuffer.h"
#include "VoxelMeshVertexFactory.h"

// The GPU copy of one voxel mesh section: its converted vertices, its triangle indices and the vertex
// factory that reads those vertices. Owned by an FVoxelMeshRenderData; proxies only point at it.
struct FVoxelMeshRenderSection
{
	FVoxelMeshVertexBuffer VertexBuffer;
	FVoxelMeshIndexBuffer IndexBuffer;
	FVoxelMeshVertexFactory VertexFactory;
};
