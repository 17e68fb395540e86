/*
 * Owns the process-wide RHI pointer and puts the engine's resource functions in front of it.
 * RHIInit installs an RHI and RHIExit destroys it; in between, each resource function checks what
 * it can about its arguments and forwards to the RHI through GetRHI. The remaining functions are
 * plain tables: element sizes, vertex counts and default attribute values.
 */
#include "RHI/DynamicRHI.h"
#include "RHI/RHICommandList.h"
#include "RHI/NullRHI.h"

#include <atomic>

DEFINE_LOG_CATEGORY(LogRHI);

FDynamicRHI* GDynamicRHI = nullptr;
ERHIFeatureLevel::Type GMaxRHIFeatureLevel = ERHIFeatureLevel::SM5;

FDynamicRHI::FDynamicRHI()
{
	// Ids start at 1, and the atomic counter keeps them distinct even when RHIs are constructed on
	// different threads.
	static std::atomic<uint32> NextInstanceId{1};
	InstanceId = NextInstanceId++;
}

namespace
{
FDynamicRHI* GetRHI()
{
	if (!GDynamicRHI)
	{
		UE_LOG(LogRHI, Log, TEXT("no RHI was initialised: using the null RHI"));
		// RHIInit sets GDynamicRHI, so the return below is not null and later calls skip this
		// branch until RHIExit clears the pointer.
		RHIInit(new FNullDynamicRHI());
	}
	return GDynamicRHI;
}
} // namespace

void RHIInit(FDynamicRHI* RHI)
{
	checkf(GDynamicRHI == nullptr, TEXT("RHIInit called while an RHI (%s) is running"), GDynamicRHI ? GDynamicRHI->GetName() : TEXT(""));
	check(RHI);
	GDynamicRHI = RHI;
	// The global is already set, so code reached from Init can use it. The feature level is read
	// only afterwards, so an RHI can settle it during Init.
	RHI->Init();
	GMaxRHIFeatureLevel = RHI->GetFeatureLevel();
}

void RHIExit()
{
	if (GDynamicRHI)
	{
		// Shutdown runs while the global still points at the RHI. Clearing the pointer afterwards
		// makes a second RHIExit do nothing and lets RHIInit pass its check again.
		GDynamicRHI->Shutdown();
		delete GDynamicRHI;
		GDynamicRHI = nullptr;
	}
}

uint32 GetVertexElementTypeSize(EVertexElementType Type)
{
	switch (Type)
	{
		case VET_Float1:
			return 4;
		case VET_Float2:
			return 8;
		case VET_Float3:
			return 12;
		case VET_Float4:
			return 16;
		case VET_PackedNormal:
		case VET_UByte4:
		case VET_UByte4N:
		case VET_Color:
		case VET_Short2:
		case VET_Half2:
			return 4;
		default:
			return 0;
	}
}

uint32 GetVertexCountForPrimitiveCount(uint32 NumPrimitives, EPrimitiveType PrimitiveType)
{
	switch (PrimitiveType)
	{
		case PT_TriangleList:
			return NumPrimitives * 3;
		case PT_TriangleStrip:
			// Each triangle after the first adds one vertex, so 4 triangles take 6. Zero is
			// handled apart because the formula would give 2.
			return NumPrimitives > 0 ? NumPrimitives + 2 : 0;
		case PT_LineList:
			return NumPrimitives * 2;
		case PT_PointList:
			return NumPrimitives;
		default:
			return 0;
	}
}

FRHICommandListImmediate& FRHICommandListExecutor::GetImmediateCommandList()
{
	static FRHICommandListImmediate Immediate;
	return Immediate;
}

FVertexBufferRHIRef RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo)
{
	return GetRHI()->RHICreateVertexBuffer(Size, InUsage, CreateInfo);
}

void* RHILockVertexBuffer(FRHIVertexBuffer* VertexBuffer, uint32 Offset, uint32 Size, EResourceLockMode LockMode)
{
	check(VertexBuffer);
	return GetRHI()->RHILockVertexBuffer(VertexBuffer, Offset, Size, LockMode);
}

void RHIUnlockVertexBuffer(FRHIVertexBuffer* VertexBuffer)
{
	check(VertexBuffer);
	GetRHI()->RHIUnlockVertexBuffer(VertexBuffer);
}

FIndexBufferRHIRef RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo)
{
	checkf(Stride == 2 || Stride == 4, TEXT("index buffers hold 2- or 4-byte indices, not %u"), Stride);
	return GetRHI()->RHICreateIndexBuffer(Stride, Size, InUsage, CreateInfo);
}

void* RHILockIndexBuffer(FRHIIndexBuffer* IndexBuffer, uint32 Offset, uint32 Size, EResourceLockMode LockMode)
{
	check(IndexBuffer);
	return GetRHI()->RHILockIndexBuffer(IndexBuffer, Offset, Size, LockMode);
}

void RHIUnlockIndexBuffer(FRHIIndexBuffer* IndexBuffer)
{
	check(IndexBuffer);
	GetRHI()->RHIUnlockIndexBuffer(IndexBuffer);
}

FUniformBufferRHIRef RHICreateUniformBuffer(const void* Contents, const FRHIUniformBufferLayout& Layout, EUniformBufferUsage Usage)
{
	// A layout of 32 bytes passes; one of 20 stops here.
	checkf(Layout.ConstantBufferSize % 16 == 0, TEXT("uniform buffer %s is %u bytes, not a whole number of 16-byte rows"), Layout.Name,
		Layout.ConstantBufferSize);
	return GetRHI()->RHICreateUniformBuffer(Contents, Layout, Usage);
}

FVertexDeclarationRHIRef RHICreateVertexDeclaration(const FVertexDeclarationElementList& Elements)
{
	return GetRHI()->RHICreateVertexDeclaration(Elements);
}

FGraphicsProgramRHIRef RHICreateGraphicsProgram(const char* VertexSource, const char* PixelSource, const TCHAR* DebugName)
{
	return GetRHI()->RHICreateGraphicsProgram(VertexSource, PixelSource, DebugName);
}

void GetVertexAttributeDefault(uint8 AttributeIndex, float OutValue[4])
{
	// The packed rows store a component c as (c + 1) / 2, so 0.5 stands for 0 and 1 for 1.
	static const float Defaults[EVertexAttribute::TexCoord0][4] = {
		{0.f, 0.f, 0.f, 1.f},    // Position
		{1.f, 0.5f, 0.5f, 0.5f}, // TangentX, packed: (1, 0, 0)
		{0.5f, 0.5f, 1.f, 1.f},  // TangentZ, packed: (0, 0, 1), binormal sign +1
		{1.f, 1.f, 1.f, 1.f},    // Color
	};
	for (int32 Component = 0; Component < 4; ++Component)
	{
		// The table ends before TexCoord0, so texture coordinates and higher indices read as four
		// zeros.
		OutValue[Component] = AttributeIndex < EVertexAttribute::TexCoord0 ? Defaults[AttributeIndex][Component] : 0.f;
	}
}
