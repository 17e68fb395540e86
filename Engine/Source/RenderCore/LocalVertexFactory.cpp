/*
 * Turns a mesh's vertex streams into a vertex declaration. SetData keeps a copy of the streams and
 * UpdateRHI brings InitRHI back to rebuild from it.
 */
#include "LocalVertexFactory.h"
#include "RenderingThread.h"

void FLocalVertexFactory::SetData(const FDataType& InData)
{
	check(IsInRenderingThread());
	checkf(InData.TextureCoordinates.Num() <= MaxTextureCoordinates, TEXT("%d texture coordinate streams; at most %d are read"),
		InData.TextureCoordinates.Num(), MaxTextureCoordinates);
	Data = InData;
	UpdateRHI();
}

void FLocalVertexFactory::InitRHI()
{
	// InitRHI can run again after SetData, so streams gathered from the previous data are dropped
	// first.
	Streams.Reset();
	FVertexDeclarationElementList Elements;
	auto AddComponent = [&](const FVertexStreamComponent& Component, uint8 Attribute)
	{
		// A component without a buffer or a type adds no element.
		if (Component.VertexBuffer && Component.Type != VET_None)
		{
			Elements.Add(AccessStreamComponent(Component, Attribute));
		}
	};
	AddComponent(Data.PositionComponent, EVertexAttribute::Position);
	AddComponent(Data.TangentBasisComponents[0], EVertexAttribute::TangentX);
	AddComponent(Data.TangentBasisComponents[1], EVertexAttribute::TangentZ);
	AddComponent(Data.ColorComponent, EVertexAttribute::Color);
	for (int32 Index = 0; Index < Data.TextureCoordinates.Num() && Index < MaxTextureCoordinates; ++Index)
	{
		// Set 2 goes to TexCoord0 + 2 even when set 1 was skipped.
		AddComponent(Data.TextureCoordinates[Index], uint8(EVertexAttribute::TexCoord0 + Index));
	}
	InitDeclaration(Elements);
}
