/*
 * Gathers the vertex streams a mesh needs and ties its components to attribute slots. Elements
 * refer to streams by index, so the order of Streams must hold while the declaration is in use.
 */
#include "VertexFactory.h"
#include "RHI/RHICommandList.h"

void FVertexFactory::ReleaseRHI()
{
	Streams.Empty();
	Declaration.SafeRelease();
}

void FVertexFactory::SetStreams(FRHICommandListImmediate& RHICmdList) const
{
	for (int32 StreamIndex = 0; StreamIndex < Streams.Num(); ++StreamIndex)
	{
		const FVertexBuffer* Buffer = Streams[StreamIndex].VertexBuffer;
		RHICmdList.SetStreamSource(uint32(StreamIndex), Buffer ? Buffer->VertexBufferRHI.GetReference() : nullptr, 0);
	}
}

FVertexElement FVertexFactory::AccessStreamComponent(const FVertexStreamComponent& Component, uint8 AttributeIndex)
{
	int32 StreamIndex = INDEX_NONE;
	for (int32 Index = 0; Index < Streams.Num(); ++Index)
	{
		const FVertexStream& Stream = Streams[Index];
		// Offset is not compared, so interleaved attributes share a stream: offsets 0 and 12 with
		// stride 32 in one buffer give two elements on one stream.
		if (Stream.VertexBuffer == Component.VertexBuffer && Stream.Stride == Component.Stride &&
			Stream.bUseInstanceIndex == Component.bUseInstanceIndex)
		{
			StreamIndex = Index;
			break;
		}
	}
	if (StreamIndex == INDEX_NONE)
	{
		FVertexStream Stream;
		Stream.VertexBuffer = Component.VertexBuffer;
		Stream.Stride = Component.Stride;
		Stream.bUseInstanceIndex = Component.bUseInstanceIndex;
		StreamIndex = Streams.Add(Stream);
	}
	// The element stores the offset in 8 bits and the stride in 16, so an offset of 256 would wrap
	// to 0 in the casts below.
	checkf(Component.Offset <= 255 && Component.Stride <= 65535, TEXT("vertex component at offset %u, stride %u is out of range"),
		Component.Offset, Component.Stride);
	return FVertexElement(
		uint8(StreamIndex), uint8(Component.Offset), Component.Type, AttributeIndex, uint16(Component.Stride), Component.bUseInstanceIndex);
}

void FVertexFactory::InitDeclaration(const FVertexDeclarationElementList& Elements)
{
	Declaration = RHICreateVertexDeclaration(Elements);
}
