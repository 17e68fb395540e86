#pragma once

#include "OpenGL/OpenGLContext.h"
#include "RHI/DynamicRHI.h"

#include <memory>

// The OpenGL 3.3 core RHI (functions through libepoxy). It owns its context; the context is current on
// the thread that owns the RHI. One vertex array object carries the whole vertex input state, which is
// rebuilt from the declaration and streams when either changes. Uniform buffers are uploaded as
// "uniform vec4 <Name>[N]" arrays of the bound program at each draw.
class FOpenGLDynamicRHI : public FDynamicRHI
{
public:
	explicit FOpenGLDynamicRHI(std::unique_ptr<IOpenGLContext> InContext);
	~FOpenGLDynamicRHI() override;

	const TCHAR* GetName() const override { return TEXT("OpenGL"); }
	void Init() override;
	void Shutdown() override;
	bool IsValid() const { return bValid; }
	const FString& GetRendererDescription() const { return RendererDescription; }
	// The largest target the driver can draw into: its largest viewport, bounded by its largest
	// renderbuffer. Known once Init succeeded.
	FIntPoint GetMaxViewportSize() const { return MaxViewportSize; }
	IOpenGLContext& GetContext() const { return *Context; }

	void RHIAcquireThreadOwnership() override;
	void RHIReleaseThreadOwnership() override;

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

	void RHIResizeViewport(uint32 SizeX, uint32 SizeY) override;
	FIntPoint RHIGetViewportSize() const override;
	void RHIBeginFrame() override;
	void RHIEndFrame(bool bPresent) override;
	void RHIBlockUntilGPUIdle() override;
	void RHIBeginRenderPass(const FRHIRenderPassInfo& Info) override;
	void RHIEndRenderPass() override {}
	bool RHIReadViewportPixels(TArray<FColor>& OutPixels, FIntPoint& OutSize) override;

	void RHISetViewport(uint32 MinX, uint32 MinY, uint32 MaxX, uint32 MaxY) override;
	void RHISetGraphicsPipelineState(const FGraphicsPipelineState& State) override;
	void RHISetStreamSource(uint32 StreamIndex, FRHIVertexBuffer* VertexBuffer, uint32 Offset) override;
	void RHISetShaderUniformBuffer(FRHIUniformBuffer* UniformBuffer) override;
	void RHIDrawPrimitive(uint32 BaseVertexIndex, uint32 NumPrimitives, uint32 NumInstances) override;
	void RHIDrawIndexedPrimitive(FRHIIndexBuffer* IndexBuffer, int32 BaseVertexIndex, uint32 FirstInstance, uint32 NumVertices,
		uint32 StartIndex, uint32 NumPrimitives, uint32 NumInstances) override;
	void RHIDrawPrimitiveUP(uint32 NumPrimitives, const void* VertexData, uint32 VertexDataStride) override;

	// Draw calls and primitives of the last finished frame.
	uint32 GetLastFrameDrawCalls() const { return LastFrameDrawCalls; }
	uint32 GetLastFramePrimitives() const { return LastFramePrimitives; }

private:
	static constexpr int32 MaxStreams = 8;

	void ApplyPipelineState(const FGraphicsPipelineState& State, bool bForce);
	void ApplyVertexInput(uint32 UserPointerBuffer);
	void DeletePendingResources();

	std::unique_ptr<IOpenGLContext> Context;
	bool bValid = false;
	FString RendererDescription;
	FIntPoint MaxViewportSize = FIntPoint(0, 0);
	uint32 Generation = 0; // tells this RHI's deferred deletions from those of earlier RHIs
	uint32 VertexArray = 0;
	uint32 StreamingBuffer = 0; // holds the vertices of user-pointer draws

	FGraphicsPipelineState CurrentState;
	bool bHaveAppliedState = false;
	struct FStreamBinding
	{
		FRHIVertexBuffer* Buffer = nullptr;
		uint32 Offset = 0;
	};
	FStreamBinding Streams[MaxStreams];
	bool bVertexInputDirty = true;
	uint32 EnabledAttributes = 0;

	// The fence after the last frame's commands. The next frame's end waits for it, so the driver never
	// has more than one frame queued behind the one being described: a slow driver slows the game
	// instead of letting it run thousands of frames (and their memory) ahead.
	void* LastFrameFence = nullptr; // GLsync
	void WaitForFrameFence(void*& Fence);

	uint32 DrawCalls = 0;
	uint32 Primitives = 0;
	uint32 LastFrameDrawCalls = 0;
	uint32 LastFramePrimitives = 0;
};
