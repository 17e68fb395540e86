#pragma once

#include "Voxels.h"
#include "VertexBuffer.h"
#include "VoxelRenderVertex.h"

// The converted vertices of one drawn section, uploaded once as a static buffer.
class VOXELS_API FVoxelMeshVertexBuffer : public FVertexBuffer
{
public:
	TArray<FVoxelRenderVertex> Vertices;

	// Rendering thread: a static buffer of Vertices.Num() * 48 bytes holding Vertices.
	void InitRHI() override;
};
