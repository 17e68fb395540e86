/*
 * Describes the interleaved voxel vertex to the local vertex factory, so that one buffer feeds all
 * its streams. The public function decides on which thread the description is set, and the helper
 * builds it.
 */
#include "VoxelMeshVertexFactory.h"

#include "RenderingThread.h"
#include "VoxelMeshVertexBuffer.h"

namespace
{
void SetVoxelStreams(FVoxelMeshVertexFactory* VertexFactory, const FVoxelMeshVertexBuffer* VertexBuffer)
{
	constexpr uint32 Stride = sizeof(FVoxelRenderVertex);
	FLocalVertexFactory::FDataType Data;
	// Each stream starts at its field's offset and advances by the stride: UV1 of vertex 2 is read
	// at byte 2 * 48 + 20 = 116.
	Data.PositionComponent = FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, Position), Stride, VET_Float3);
	// The order of these Add calls fixes the texture coordinate index that each UV gets.
	Data.TextureCoordinates.Add(FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, UV0), Stride, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, UV1), Stride, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, UV2), Stride, VET_Float2));
	Data.TangentBasisComponents[0] = FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, TangentX), Stride, VET_PackedNormal);
	Data.TangentBasisComponents[1] = FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, TangentZ), Stride, VET_PackedNormal);
	Data.ColorComponent = FVertexStreamComponent(VertexBuffer, offsetof(FVoxelRenderVertex, Color), Stride, VET_Color);
	VertexFactory->SetData(Data);
}
} // namespace

void InitVoxelVertexFactory(FVoxelMeshVertexFactory* VertexFactory, const FVoxelMeshVertexBuffer* VertexBuffer)
{
	if (IsInRenderingThread())
	{
		// Set before returning, so a caller on this thread can initialise the factory straight
		// afterwards.
		SetVoxelStreams(VertexFactory, VertexBuffer);
		return;
	}
	ENQUEUE_RENDER_COMMAND(InitVoxelVertexFactory)([VertexFactory, VertexBuffer]() { SetVoxelStreams(VertexFactory, VertexBuffer); });
}
