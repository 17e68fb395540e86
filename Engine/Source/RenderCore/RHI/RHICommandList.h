/*
 * Gives render commands a stateless front to the current RHI: each method makes the matching call
 * on GDynamicRHI at once, so nothing is queued and call order is execution order. State, streams
 * and uniform buffers must therefore be set before the draw that uses them.
 */
#pragma once

#include "RHI/DynamicRHI.h"

// The command list a render command receives. Commands go straight to the RHI: the rendering thread
// is the only thread that talks to it.
class RENDERCORE_API FRHICommandListImmediate
{
public:
	// These methods use GDynamicRHI directly and, unlike the RHICreate functions, do not install
	// the null RHI, so an RHI must be initialised first.
	void BeginRenderPass(const FRHIRenderPassInfo& Info) { GDynamicRHI->RHIBeginRenderPass(Info); }
	void EndRenderPass() { GDynamicRHI->RHIEndRenderPass(); }
	void SetViewport(uint32 MinX, uint32 MinY, uint32 MaxX, uint32 MaxY) { GDynamicRHI->RHISetViewport(MinX, MinY, MaxX, MaxY); }
	void SetGraphicsPipelineState(const FGraphicsPipelineState& State) { GDynamicRHI->RHISetGraphicsPipelineState(State); }
	void SetStreamSource(uint32 StreamIndex, FRHIVertexBuffer* VertexBuffer, uint32 Offset)
	{
		GDynamicRHI->RHISetStreamSource(StreamIndex, VertexBuffer, Offset);
	}
	void SetShaderUniformBuffer(FRHIUniformBuffer* UniformBuffer) { GDynamicRHI->RHISetShaderUniformBuffer(UniformBuffer); }
	void DrawPrimitive(uint32 BaseVertexIndex, uint32 NumPrimitives, uint32 NumInstances)
	{
		GDynamicRHI->RHIDrawPrimitive(BaseVertexIndex, NumPrimitives, NumInstances);
	}
	void DrawIndexedPrimitive(FRHIIndexBuffer* IndexBuffer, int32 BaseVertexIndex, uint32 FirstInstance, uint32 NumVertices,
		uint32 StartIndex, uint32 NumPrimitives, uint32 NumInstances)
	{
		GDynamicRHI->RHIDrawIndexedPrimitive(
			IndexBuffer, BaseVertexIndex, FirstInstance, NumVertices, StartIndex, NumPrimitives, NumInstances);
	}
	void DrawPrimitiveUP(uint32 NumPrimitives, const void* VertexData, uint32 VertexDataStride)
	{
		GDynamicRHI->RHIDrawPrimitiveUP(NumPrimitives, VertexData, VertexDataStride);
	}
};

// Hands out the one command list of the process. The list holds no RHI pointer, so it keeps
// working after the RHI is replaced.
class RENDERCORE_API FRHICommandListExecutor
{
public:
	static FRHICommandListImmediate& GetImmediateCommandList();
};
