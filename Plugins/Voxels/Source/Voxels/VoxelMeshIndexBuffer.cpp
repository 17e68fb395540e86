/*
 * Fills a GPU index buffer from Indices, which must be set before initialisation is queued and
 * left alone until it has run.
 */
#include "VoxelMeshIndexBuffer.h"

#include <cstring>

void FVoxelMeshIndexBuffer::InitRHI()
{
	const uint32 Size = uint32(Indices.Num()) * uint32(sizeof(int32));
	FRHIResourceCreateInfo CreateInfo;
	IndexBufferRHI = RHICreateIndexBuffer(sizeof(int32), Size, BUF_Static, CreateInfo);
	void* Buffer = RHILockIndexBuffer(IndexBufferRHI, 0, Size, RLM_WriteOnly);
	if (Buffer && Size > 0)
	{
		std::memcpy(Buffer, Indices.GetData(), Size);
	}
	RHIUnlockIndexBuffer(IndexBufferRHI);
}
