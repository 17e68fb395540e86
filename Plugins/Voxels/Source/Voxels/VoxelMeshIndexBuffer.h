#pragma once

#include "Voxels.h"
#include "IndexBuffer.h"

// The triangle list of one drawn section as 32-bit indices, uploaded once as a static buffer.
class VOXELS_API FVoxelMeshIndexBuffer : public FIndexBuffer
{
public:
	TArray<int32> Indices;

	// Rendering thread: a static buffer of stride 4 filled by lock, copy and unlock.
	void InitRHI() override;
};
