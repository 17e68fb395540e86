#pragma once

#include "RHI/RHIResources.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Logging/LogMacros.h"

DECLARE_LOG_CATEGORY_EXTERN(LogRHI, Log, All);

// The interface every RHI implements. One RHI exists per process (GDynamicRHI); it is used only by the
// thread that owns it: the rendering thread while one runs, the game thread otherwise.
class RENDERCORE_API FDynamicRHI
{
public:
	FDynamicRHI();
	virtual ~FDynamicRHI() = default;

	virtual const TCHAR* GetName() const = 0;
	// Unique over the process, so objects made for one RHI can tell a later one apart.
	uint32 GetInstanceId() const { return InstanceId; }
	virtual void Init() {}
	virtual void Shutdown() {}
	virtual ERHIFeatureLevel::Type GetFeatureLevel() const { return ERHIFeatureLevel::SM5; }

	// The rendering thread takes the RHI when it starts and hands it back when it stops.
	virtual void RHIAcquireThreadOwnership() {}
	virtual void RHIReleaseThreadOwnership() {}

	virtual FVertexBufferRHIRef RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo) = 0;
	virtual void* RHILockVertexBuffer(FRHIVertexBuffer* VertexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode LockMode) = 0;
	virtual void RHIUnlockVertexBuffer(FRHIVertexBuffer* VertexBuffer) = 0;
	virtual FIndexBufferRHIRef RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo) = 0;
	virtual void* RHILockIndexBuffer(FRHIIndexBuffer* IndexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode LockMode) = 0;
	virtual void RHIUnlockIndexBuffer(FRHIIndexBuffer* IndexBuffer) = 0;
	virtual FUniformBufferRHIRef RHICreateUniformBuffer(
		const void* Contents, const FRHIUniformBufferLayout& Layout, EUniformBufferUsage Usage) = 0;
	virtual FVertexDeclarationRHIRef RHICreateVertexDeclaration(const FVertexDeclarationElementList& Elements) = 0;
	// Null when the program does not compile or link; the reason is logged.
	virtual FGraphicsProgramRHIRef RHICreateGraphicsProgram(const char* VertexSource, const char* PixelSource, const TCHAR* DebugName) = 0;

	// The surface a frame is drawn into (window back buffer or offscreen target), in pixels.
	virtual void RHIResizeViewport(uint32 SizeX, uint32 SizeY) = 0;
	virtual FIntPoint RHIGetViewportSize() const = 0;
	virtual void RHIBeginFrame() = 0;
	virtual void RHIEndFrame(bool bPresent) = 0;
	// Waits until every command given so far has been carried out (timing, readback).
	virtual void RHIBlockUntilGPUIdle() {}
	virtual void RHIBeginRenderPass(const FRHIRenderPassInfo& Info) = 0;
	virtual void RHIEndRenderPass() = 0;
	// The pixels of the last drawn frame, rows from the top; false when the RHI keeps no pixels.
	virtual bool RHIReadViewportPixels(TArray<FColor>& OutPixels, FIntPoint& OutSize) = 0;

	// Pixel rectangle with the origin at the top left; Max is exclusive.
	virtual void RHISetViewport(uint32 MinX, uint32 MinY, uint32 MaxX, uint32 MaxY) = 0;
	virtual void RHISetGraphicsPipelineState(const FGraphicsPipelineState& State) = 0;
	virtual void RHISetStreamSource(uint32 StreamIndex, FRHIVertexBuffer* VertexBuffer, uint32 Offset) = 0;
	// Binds to the current program's block of the same name; a program without that block ignores it.
	virtual void RHISetShaderUniformBuffer(FRHIUniformBuffer* UniformBuffer) = 0;
	virtual void RHIDrawPrimitive(uint32 BaseVertexIndex, uint32 NumPrimitives, uint32 NumInstances) = 0;
	virtual void RHIDrawIndexedPrimitive(FRHIIndexBuffer* IndexBuffer, int32 BaseVertexIndex, uint32 FirstInstance, uint32 NumVertices,
		uint32 StartIndex, uint32 NumPrimitives, uint32 NumInstances) = 0;
	// Vertices from client memory, read as stream 0 of the current vertex declaration.
	virtual void RHIDrawPrimitiveUP(uint32 NumPrimitives, const void* VertexData, uint32 VertexDataStride) = 0;

private:
	uint32 InstanceId;
};

extern RENDERCORE_API FDynamicRHI* GDynamicRHI;
extern RENDERCORE_API ERHIFeatureLevel::Type GMaxRHIFeatureLevel;

// Makes RHI the process's RHI (taking ownership) and initialises it; RHIExit shuts it down and frees it.
RENDERCORE_API void RHIInit(FDynamicRHI* RHI);
RENDERCORE_API void RHIExit();

// Vertex count of NumPrimitives primitives of the type.
RENDERCORE_API uint32 GetVertexCountForPrimitiveCount(uint32 NumPrimitives, EPrimitiveType PrimitiveType);

// The resource functions the engine calls; each goes to GDynamicRHI and must run where the RHI is owned.
// With no RHI initialised yet (tests and tools that never open a viewport) the first call installs the
// null RHI.
RENDERCORE_API FVertexBufferRHIRef RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo);
RENDERCORE_API void* RHILockVertexBuffer(FRHIVertexBuffer* VertexBuffer, uint32 Offset, uint32 Size, EResourceLockMode LockMode);
RENDERCORE_API void RHIUnlockVertexBuffer(FRHIVertexBuffer* VertexBuffer);
RENDERCORE_API FIndexBufferRHIRef RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo);
RENDERCORE_API void* RHILockIndexBuffer(FRHIIndexBuffer* IndexBuffer, uint32 Offset, uint32 Size, EResourceLockMode LockMode);
RENDERCORE_API void RHIUnlockIndexBuffer(FRHIIndexBuffer* IndexBuffer);
RENDERCORE_API FUniformBufferRHIRef RHICreateUniformBuffer(
	const void* Contents, const FRHIUniformBufferLayout& Layout, EUniformBufferUsage Usage);
RENDERCORE_API FVertexDeclarationRHIRef RHICreateVertexDeclaration(const FVertexDeclarationElementList& Elements);
RENDERCORE_API FGraphicsProgramRHIRef RHICreateGraphicsProgram(const char* VertexSource, const char* PixelSource, const TCHAR* DebugName);
