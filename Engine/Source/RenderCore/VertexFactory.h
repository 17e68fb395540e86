#pragma once

#include "RenderResource.h"
#include "VertexBuffer.h"

#include <cstddef>

// Where one vertex attribute comes from: a buffer, the byte offset in a vertex, the vertex stride and
// the element type. A component without a buffer is unset.
struct FVertexStreamComponent
{
	const FVertexBuffer* VertexBuffer = nullptr;
	uint32 Offset = 0;
	uint32 Stride = 0;
	EVertexElementType Type = VET_None;
	bool bUseInstanceIndex = false; // true: advances per instance instead of per vertex

	FVertexStreamComponent() = default;
	FVertexStreamComponent(
		const FVertexBuffer* InVertexBuffer, uint32 InOffset, uint32 InStride, EVertexElementType InType, bool bInUseInstanceIndex = false)
		: VertexBuffer(InVertexBuffer), Offset(InOffset), Stride(InStride), Type(InType), bUseInstanceIndex(bInUseInstanceIndex)
	{
	}
};

#define STRUCT_OFFSET(Struct, Member) offsetof(Struct, Member)
#define STRUCTMEMBER_VERTEXSTREAMCOMPONENT(VertexBuffer, VertexType, Member, MemberType)                                                   \
	FVertexStreamComponent(VertexBuffer, STRUCT_OFFSET(VertexType, Member), sizeof(VertexType), MemberType)

// One vertex buffer a factory binds, at a stream index equal to its position in GetStreams().
struct FVertexStream
{
	const FVertexBuffer* VertexBuffer = nullptr;
	uint32 Stride = 0;
	bool bUseInstanceIndex = false;
};

// Describes how a mesh's vertices feed the vertex shader: the streams to bind and the declaration that
// maps their components to attribute slots. Built by subclasses in InitRHI.
class RENDERCORE_API FVertexFactory : public FRenderResource
{
public:
	FVertexFactory() = default;
	explicit FVertexFactory(ERHIFeatureLevel::Type InFeatureLevel) : FRenderResource(InFeatureLevel) {}

	void ReleaseRHI() override;
	const TCHAR* GetFriendlyName() const override { return TEXT("FVertexFactory"); }

	FRHIVertexDeclaration* GetDeclaration() const { return Declaration.GetReference(); }
	const TArray<FVertexStream>& GetStreams() const { return Streams; }
	// Binds every stream's current RHI buffer on the command list (the rendering thread's draw path).
	void SetStreams(class FRHICommandListImmediate& RHICmdList) const;

protected:
	// The element reading Component into AttributeIndex, adding its buffer to the streams when new.
	FVertexElement AccessStreamComponent(const FVertexStreamComponent& Component, uint8 AttributeIndex);
	void InitDeclaration(const FVertexDeclarationElementList& Elements);

	TArray<FVertexStream> Streams;

private:
	FVertexDeclarationRHIRef Declaration;
};
