/*
 * Uploads a section's converted vertices to the GPU.
 */
#include "VoxelMeshVertexBuffer.h"

#include "RHI/ResourceArray.h"

void FVoxelMeshVertexBuffer::InitRHI()
{
	// The view only points at Vertices, which must stay unchanged during creation; 100 vertices
	// give 4800 bytes.
	FResourceArrayView Contents(Vertices.GetData(), uint32(Vertices.Num()) * uint32(sizeof(FVoxelRenderVertex)));
	FRHIResourceCreateInfo CreateInfo(&Contents);
	VertexBufferRHI = RHICreateVertexBuffer(Contents.GetResourceDataSize(), BUF_Static, CreateInfo);
}
