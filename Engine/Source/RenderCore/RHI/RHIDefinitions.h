#pragma once

#include "RenderCoreModule.h"

// Enumerations shared by the RHI interface, its implementations and the code that fills mesh batches.

namespace ERHIFeatureLevel
{
enum Type : uint8
{
	ES2,
	ES3_1,
	SM4,
	SM5, // what both of our RHIs report
	Num
};
}

enum EBufferUsageFlags : uint32
{
	BUF_None = 0,
	BUF_Static = 1 << 0,   // written once at creation, read by the GPU many times
	BUF_Dynamic = 1 << 1,  // rewritten now and then
	BUF_Volatile = 1 << 2, // rewritten every frame
	BUF_ShaderResource = 1 << 3,
};

enum EResourceLockMode : uint8
{
	RLM_ReadOnly,
	RLM_WriteOnly,
	RLM_Num
};

enum EUniformBufferUsage : uint8
{
	UniformBuffer_SingleDraw,
	UniformBuffer_SingleFrame,
	UniformBuffer_MultiFrame
};

enum EPrimitiveType : uint8
{
	PT_TriangleList,
	PT_TriangleStrip,
	PT_LineList,
	PT_PointList,
	PT_Num
};

enum EVertexElementType : uint8
{
	VET_None,
	VET_Float1,
	VET_Float2,
	VET_Float3,
	VET_Float4,
	VET_PackedNormal, // four unsigned bytes, each read as byte / 255 * 2 - 1
	VET_UByte4,
	VET_UByte4N,
	VET_Color, // FColor as stored: bytes B, G, R, A, read back as normalised R, G, B, A
	VET_Short2,
	VET_Half2,
	VET_Num
};

enum ERasterizerCullMode : uint8
{
	CM_None,
	CM_CW,  // cull triangles that appear clockwise on screen
	CM_CCW, // cull triangles that appear counter-clockwise on screen
};

enum ERasterizerFillMode : uint8
{
	FM_Solid,
	FM_Wireframe,
};

enum ECompareFunction : uint8
{
	CF_Less,
	CF_LessEqual,
	CF_Greater,
	CF_GreaterEqual,
	CF_Equal,
	CF_NotEqual,
	CF_Never,
	CF_Always,
};

enum EBlendModeRHI : uint8
{
	BLEND_RHI_Opaque,
	BLEND_RHI_AlphaBlend, // src * a + dst * (1 - a)
	BLEND_RHI_Additive,
};

// Vertex attribute slots the built-in shaders read. A vertex declaration that leaves a slot out gets the
// slot's default constant, given in the attribute's raw form (normalised bytes read as 0..1).
namespace EVertexAttribute
{
enum Type : uint8
{
	Position = 0,
	TangentX = 1,
	TangentZ = 2,
	Color = 3,
	TexCoord0 = 4, // texture coordinates 0..3 take slots 4..7
	Num = 8
};
}

// Byte size of one element of the type, 0 for VET_None.
RENDERCORE_API uint32 GetVertexElementTypeSize(EVertexElementType Type);

// The constant a shader reads from an attribute slot that no declaration element feeds, in the raw
// form of the slot (packed normals and colours as 0..1): position (0,0,0,1), tangent X (1,0,0),
// tangent Z (0,0,1) with W 1, white colour, zero texture coordinates.
RENDERCORE_API void GetVertexAttributeDefault(uint8 AttributeIndex, float OutValue[4]);
