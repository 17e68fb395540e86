#pragma once

#include "RHI/RHIDefinitions.h"
#include "RHI/RefCountPtr.h"

#include <atomic>
#include <cstring>

// The RHI's resource handles. Each RHI derives its own kinds from these; everything above the RHI
// holds them through the *RHIRef strong references. NOTE: these small handle types live together here
// because none of them means anything alone.

class RENDERCORE_API FRHIResource
{
public:
	FRHIResource() = default;
	FRHIResource(const FRHIResource&) = delete;
	FRHIResource& operator=(const FRHIResource&) = delete;
	virtual ~FRHIResource() = default;

	uint32 AddRef() const { return uint32(++NumRefs); }
	uint32 Release() const
	{
		const int32 Remaining = --NumRefs;
		if (Remaining == 0)
		{
			delete this;
		}
		return uint32(Remaining);
	}
	uint32 GetRefCount() const { return uint32(NumRefs.load()); }

private:
	mutable std::atomic<int32> NumRefs{0};
};

class FRHIVertexBuffer : public FRHIResource
{
public:
	FRHIVertexBuffer(uint32 InSize, uint32 InUsage) : Size(InSize), Usage(InUsage) {}
	uint32 GetSize() const { return Size; }
	uint32 GetUsage() const { return Usage; }

private:
	uint32 Size;
	uint32 Usage;
};

class FRHIIndexBuffer : public FRHIResource
{
public:
	FRHIIndexBuffer(uint32 InStride, uint32 InSize, uint32 InUsage) : Stride(InStride), Size(InSize), Usage(InUsage) {}
	uint32 GetStride() const { return Stride; } // 2 or 4 bytes
	uint32 GetSize() const { return Size; }
	uint32 GetUsage() const { return Usage; }

private:
	uint32 Stride;
	uint32 Size;
	uint32 Usage;
};

// A uniform buffer's name is the name of the block the shaders declare; its contents are a whole number
// of 16-byte rows (four floats each).
struct FRHIUniformBufferLayout
{
	const TCHAR* Name = TEXT("");
	uint32 ConstantBufferSize = 0;
};

class FRHIUniformBuffer : public FRHIResource
{
public:
	FRHIUniformBuffer(const FRHIUniformBufferLayout& InLayout, const void* InContents) : Layout(InLayout)
	{
		Contents.SetNumUninitialized(int32(InLayout.ConstantBufferSize));
		if (InLayout.ConstantBufferSize > 0)
		{
			std::memcpy(Contents.GetData(), InContents, InLayout.ConstantBufferSize);
		}
	}
	const FRHIUniformBufferLayout& GetLayout() const { return Layout; }
	const uint8* GetContents() const { return Contents.GetData(); }
	uint32 GetSize() const { return uint32(Contents.Num()); }

private:
	FRHIUniformBufferLayout Layout;
	TArray<uint8> Contents;
};

// One attribute read from one stream of a draw.
struct FVertexElement
{
	uint8 StreamIndex = 0;
	uint8 Offset = 0; // bytes from the start of the vertex
	EVertexElementType Type = VET_None;
	uint8 AttributeIndex = 0; // EVertexAttribute slot
	uint16 Stride = 0;        // bytes from one vertex to the next
	bool bUseInstanceIndex = false;

	FVertexElement() = default;
	FVertexElement(uint8 InStreamIndex, uint8 InOffset, EVertexElementType InType, uint8 InAttributeIndex, uint16 InStride,
		bool bInUseInstanceIndex = false)
		: StreamIndex(InStreamIndex), Offset(InOffset), Type(InType), AttributeIndex(InAttributeIndex), Stride(InStride),
		  bUseInstanceIndex(bInUseInstanceIndex)
	{
	}
};

using FVertexDeclarationElementList = TArray<FVertexElement>;

class FRHIVertexDeclaration : public FRHIResource
{
public:
	explicit FRHIVertexDeclaration(const FVertexDeclarationElementList& InElements) : Elements(InElements) {}
	const FVertexDeclarationElementList& GetElements() const { return Elements; }

private:
	FVertexDeclarationElementList Elements;
};

// A linked vertex + pixel program. Sources are GLSL 3.30 core without the #version line; attribute slots
// follow EVertexAttribute and uniform blocks are arrays of vec4 named after their uniform buffer layout.
class FRHIGraphicsProgram : public FRHIResource
{
};

using FVertexBufferRHIRef = TRefCountPtr<FRHIVertexBuffer>;
using FIndexBufferRHIRef = TRefCountPtr<FRHIIndexBuffer>;
using FUniformBufferRHIRef = TRefCountPtr<FRHIUniformBuffer>;
using FVertexDeclarationRHIRef = TRefCountPtr<FRHIVertexDeclaration>;
using FGraphicsProgramRHIRef = TRefCountPtr<FRHIGraphicsProgram>;

using FVertexBufferRHIParamRef = FRHIVertexBuffer*;
using FIndexBufferRHIParamRef = FRHIIndexBuffer*;
using FUniformBufferRHIParamRef = FRHIUniformBuffer*;

class FResourceArrayInterface;

// What a buffer is created with: optional initial contents.
struct FRHIResourceCreateInfo
{
	FRHIResourceCreateInfo() = default;
	explicit FRHIResourceCreateInfo(FResourceArrayInterface* InResourceArray) : ResourceArray(InResourceArray) {}

	FResourceArrayInterface* ResourceArray = nullptr;
	const TCHAR* DebugName = TEXT("");
};

// The fixed-function state and program of a draw.
struct FGraphicsPipelineState
{
	FRHIGraphicsProgram* Program = nullptr;
	FRHIVertexDeclaration* VertexDeclaration = nullptr;
	EPrimitiveType PrimitiveType = PT_TriangleList;
	ERasterizerCullMode CullMode = CM_None;
	ERasterizerFillMode FillMode = FM_Solid;
	bool bDepthTest = true;
	bool bDepthWrite = true;
	ECompareFunction DepthFunc = CF_LessEqual;
	EBlendModeRHI BlendMode = BLEND_RHI_Opaque;

	bool operator==(const FGraphicsPipelineState& Other) const = default;
};

// The frame's render target: the window's back buffer or the offscreen surface.
struct FRHIRenderPassInfo
{
	bool bClearColor = true;
	float ClearColor[4] = {0.f, 0.f, 0.f, 1.f}; // linear R, G, B, A
	bool bClearDepth = true;
};
