#pragma once

#include "RHI/DynamicRHI.h"

// One draw the null RHI received, with the state it was made in.
struct FNullRHIDrawRecord
{
	FGraphicsPipelineState State;
	FIndexBufferRHIRef IndexBuffer; // null for non-indexed draws
	int32 BaseVertexIndex = 0;
	uint32 NumVertices = 0;
	uint32 StartIndex = 0;
	uint32 NumPrimitives = 0;
	uint32 NumInstances = 1;
	TArray<FVertexBufferRHIRef> Streams;         // by stream index
	TArray<FUniformBufferRHIRef> UniformBuffers; // the last one bound of each block name, in first-binding order
};

// An RHI that draws nothing. Buffers keep their contents in memory and draws are logged, so tests can
// read what the engine uploaded and submitted. Runs without any graphics device (-nullrhi).
class RENDERCORE_API FNullDynamicRHI : public FDynamicRHI
{
public:
	const TCHAR* GetName() const override { return TEXT("Null"); }

	FVertexBufferRHIRef RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo) override;
	void* RHILockVertexBuffer(FRHIVertexBuffer* VertexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode LockMode) override;
	void RHIUnlockVertexBuffer(FRHIVertexBuffer* VertexBuffer) override;
	FIndexBufferRHIRef RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo) override;
	void* RHILockIndexBuffer(FRHIIndexBuffer* IndexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode LockMode) override;
	void RHIUnlockIndexBuffer(FRHIIndexBuffer* IndexBuffer) override;
	FUniformBufferRHIRef RHICreateUniformBuffer(
		const void* Contents, const FRHIUniformBufferLayout& Layout, EUniformBufferUsage Usage) override;
	FVertexDeclarationRHIRef RHICreateVertexDeclaration(const FVertexDeclarationElementList& Elements) override;
	FGraphicsProgramRHIRef RHICreateGraphicsProgram(const char* VertexSource, const char* PixelSource, const TCHAR* DebugName) override;

	void RHIResizeViewport(uint32 SizeX, uint32 SizeY) override { ViewportSize = FIntPoint(int32(SizeX), int32(SizeY)); }
	FIntPoint RHIGetViewportSize() const override { return ViewportSize; }
	void RHIBeginFrame() override {}
	void RHIEndFrame(bool bPresent) override;
	void RHIBeginRenderPass(const FRHIRenderPassInfo&) override {}
	void RHIEndRenderPass() override {}
	bool RHIReadViewportPixels(TArray<FColor>&, FIntPoint&) override { return false; }

	void RHISetViewport(uint32, uint32, uint32, uint32) override {}
	void RHISetGraphicsPipelineState(const FGraphicsPipelineState& State) override;
	void RHISetStreamSource(uint32 StreamIndex, FRHIVertexBuffer* VertexBuffer, uint32 Offset) override;
	void RHISetShaderUniformBuffer(FRHIUniformBuffer* UniformBuffer) override;
	void RHIDrawPrimitive(uint32 BaseVertexIndex, uint32 NumPrimitives, uint32 NumInstances) override;
	void RHIDrawIndexedPrimitive(FRHIIndexBuffer* IndexBuffer, int32 BaseVertexIndex, uint32 FirstInstance, uint32 NumVertices,
		uint32 StartIndex, uint32 NumPrimitives, uint32 NumInstances) override;
	void RHIDrawPrimitiveUP(uint32 NumPrimitives, const void* VertexData, uint32 VertexDataStride) override;

	// The bytes a buffer holds now (its initial contents plus every unlocked write); null for a buffer of
	// another RHI.
	static const TArray<uint8>* GetBufferContents(const FRHIVertexBuffer* VertexBuffer);
	static const TArray<uint8>* GetBufferContents(const FRHIIndexBuffer* IndexBuffer);

	// The uniform buffer of the block name bound at a draw, or null.
	static const FRHIUniformBuffer* FindUniformBuffer(const FNullRHIDrawRecord& Draw, const TCHAR* BlockName);

	// Draws since the last frame ended, and those of the last whole frame.
	const TArray<FNullRHIDrawRecord>& GetCurrentDraws() const { return CurrentDraws; }
	const TArray<FNullRHIDrawRecord>& GetLastFrameDraws() const { return LastFrameDraws; }
	uint32 GetNumFramesEnded() const { return NumFramesEnded; }
	void ResetDrawLog();

private:
	FNullRHIDrawRecord& RecordDraw(uint32 NumPrimitives, uint32 NumInstances);

	FIntPoint ViewportSize = FIntPoint(1280, 720);
	FGraphicsPipelineState CurrentState;
	TArray<FVertexBufferRHIRef> CurrentStreams;
	TArray<FUniformBufferRHIRef> CurrentUniformBuffers;
	TArray<FNullRHIDrawRecord> CurrentDraws;
	TArray<FNullRHIDrawRecord> LastFrameDraws;
	uint32 NumFramesEnded = 0;
};
