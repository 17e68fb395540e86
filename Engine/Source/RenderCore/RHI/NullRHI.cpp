/*
 * Implements an RHI that keeps buffers in ordinary memory and logs draws instead of carrying them
 * out. The Set calls only update the current state, and each draw call snapshots that state into a
 * record through RecordDraw. RHIEndFrame turns the records gathered so far into the last frame's
 * log. The static lookups at the end read buffer bytes and the uniform buffers of a recorded draw.
 */
#include "RHI/NullRHI.h"
#include "RHI/ResourceArray.h"

#include <cstring>

namespace
{
// Buffer storage shared by both buffer kinds: the bytes and, while locked, the locked range.
struct FNullBufferStorage
{
	TArray<uint8> Contents;
	bool bLocked = false;

	// Copies the smaller of the two sizes onto zeroed storage: with Size 64 and 48 bytes of
	// initial data, the last 16 bytes stay zero.
	void Fill(uint32 Size, FRHIResourceCreateInfo& CreateInfo)
	{
		Contents.SetNumZeroed(int32(Size));
		if (FResourceArrayInterface* Array = CreateInfo.ResourceArray)
		{
			const uint32 Copied = FMath::Min(Size, Array->GetResourceDataSize());
			if (Copied > 0)
			{
				std::memcpy(Contents.GetData(), Array->GetResourceData(), Copied);
			}
			// Discard comes after the copy, since the array may let go of its data here. It is
			// called even when nothing was copied.
			Array->Discard();
		}
	}

	void* Lock(uint32 Offset, uint32 Size)
	{
		checkf(!bLocked, TEXT("buffer locked twice"));
		// The sum is made in 64 bits; in 32 bits an offset near the maximum plus Size could wrap
		// to a small number and pass.
		checkf(uint64(Offset) + Size <= uint64(Contents.Num()), TEXT("lock of %u bytes at %u outside a %d-byte buffer"), Size, Offset,
			Contents.Num());
		bLocked = true;
		// The pointer goes straight into Contents, so Unlock has nothing to copy back. It stays
		// valid because Contents is not resized after Fill.
		return Contents.GetData() + Offset;
	}

	void Unlock()
	{
		checkf(bLocked, TEXT("buffer unlocked without a lock"));
		bLocked = false;
	}
};

class FNullVertexBuffer : public FRHIVertexBuffer
{
public:
	using FRHIVertexBuffer::FRHIVertexBuffer;
	FNullBufferStorage Storage;
};

class FNullIndexBuffer : public FRHIIndexBuffer
{
public:
	using FRHIIndexBuffer::FRHIIndexBuffer;
	FNullBufferStorage Storage;
};

class FNullGraphicsProgram : public FRHIGraphicsProgram
{
};
} // namespace

FVertexBufferRHIRef FNullDynamicRHI::RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo)
{
	FNullVertexBuffer* Buffer = new FNullVertexBuffer(Size, InUsage);
	Buffer->Storage.Fill(Size, CreateInfo);
	return Buffer;
}

void* FNullDynamicRHI::RHILockVertexBuffer(FRHIVertexBuffer* VertexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode)
{
	// The cast is unchecked: the buffer must have been created by this RHI.
	return static_cast<FNullVertexBuffer*>(VertexBuffer)->Storage.Lock(Offset, SizeRHI);
}

void FNullDynamicRHI::RHIUnlockVertexBuffer(FRHIVertexBuffer* VertexBuffer)
{
	static_cast<FNullVertexBuffer*>(VertexBuffer)->Storage.Unlock();
}

FIndexBufferRHIRef FNullDynamicRHI::RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo)
{
	FNullIndexBuffer* Buffer = new FNullIndexBuffer(Stride, Size, InUsage);
	Buffer->Storage.Fill(Size, CreateInfo);
	return Buffer;
}

void* FNullDynamicRHI::RHILockIndexBuffer(FRHIIndexBuffer* IndexBuffer, uint32 Offset, uint32 SizeRHI, EResourceLockMode)
{
	return static_cast<FNullIndexBuffer*>(IndexBuffer)->Storage.Lock(Offset, SizeRHI);
}

void FNullDynamicRHI::RHIUnlockIndexBuffer(FRHIIndexBuffer* IndexBuffer)
{
	static_cast<FNullIndexBuffer*>(IndexBuffer)->Storage.Unlock();
}

FUniformBufferRHIRef FNullDynamicRHI::RHICreateUniformBuffer(
	const void* Contents, const FRHIUniformBufferLayout& Layout, EUniformBufferUsage)
{
	return new FRHIUniformBuffer(Layout, Contents);
}

FVertexDeclarationRHIRef FNullDynamicRHI::RHICreateVertexDeclaration(const FVertexDeclarationElementList& Elements)
{
	return new FRHIVertexDeclaration(Elements);
}

FGraphicsProgramRHIRef FNullDynamicRHI::RHICreateGraphicsProgram(const char*, const char*, const TCHAR*)
{
	// The sources are ignored, so the result is not null even for a program that would not
	// compile.
	return new FNullGraphicsProgram();
}

void FNullDynamicRHI::RHIEndFrame(bool)
{
	LastFrameDraws = MoveTemp(CurrentDraws);
	// Leaves the list empty for the next frame whatever state the move left it in. Uniform buffers
	// must be bound again each frame, while the pipeline state and streams carry over.
	CurrentDraws.Reset();
	CurrentUniformBuffers.Reset();
	++NumFramesEnded;
}

void FNullDynamicRHI::RHISetGraphicsPipelineState(const FGraphicsPipelineState& State)
{
	CurrentState = State;
}

void FNullDynamicRHI::RHISetStreamSource(uint32 StreamIndex, FRHIVertexBuffer* VertexBuffer, uint32)
{
	// The list only grows: binding stream 3 first makes four slots, with 0 to 2 null.
	if (CurrentStreams.Num() <= int32(StreamIndex))
	{
		CurrentStreams.SetNum(int32(StreamIndex) + 1);
	}
	CurrentStreams[int32(StreamIndex)] = VertexBuffer;
}

void FNullDynamicRHI::RHISetShaderUniformBuffer(FRHIUniformBuffer* UniformBuffer)
{
	if (!UniformBuffer)
	{
		return;
	}
	for (FUniformBufferRHIRef& Bound : CurrentUniformBuffers)
	{
		// Matching is by the text of the block name, not by layout identity. Replacing in place
		// keeps one entry per name, so FindUniformBuffer can stop at its first match.
		if (std::strcmp(Bound->GetLayout().Name, UniformBuffer->GetLayout().Name) == 0)
		{
			Bound = UniformBuffer;
			return;
		}
	}
	CurrentUniformBuffers.Add(UniformBuffer);
}

// The record holds references to the bound buffers, not copies of their bytes, so a later write to
// a vertex buffer also shows through earlier records. The returned reference points into
// CurrentDraws and must not be kept past the next draw or the end of the frame.
FNullRHIDrawRecord& FNullDynamicRHI::RecordDraw(uint32 NumPrimitives, uint32 NumInstances)
{
	CurrentDraws.AddDefaulted();
	FNullRHIDrawRecord& Record = CurrentDraws.Last();
	Record.State = CurrentState;
	Record.NumPrimitives = NumPrimitives;
	Record.NumInstances = NumInstances;
	Record.Streams = CurrentStreams;
	Record.UniformBuffers = CurrentUniformBuffers;
	return Record;
}

void FNullDynamicRHI::RHIDrawPrimitive(uint32 BaseVertexIndex, uint32 NumPrimitives, uint32 NumInstances)
{
	FNullRHIDrawRecord& Record = RecordDraw(NumPrimitives, NumInstances);
	Record.BaseVertexIndex = int32(BaseVertexIndex);
	// The caller gives no vertex count, so it follows from the primitive type: 12 triangles of a
	// list record 36 vertices.
	Record.NumVertices = GetVertexCountForPrimitiveCount(NumPrimitives, CurrentState.PrimitiveType);
}

void FNullDynamicRHI::RHIDrawIndexedPrimitive(FRHIIndexBuffer* IndexBuffer, int32 BaseVertexIndex, uint32, uint32 NumVertices,
	uint32 StartIndex, uint32 NumPrimitives, uint32 NumInstances)
{
	FNullRHIDrawRecord& Record = RecordDraw(NumPrimitives, NumInstances);
	Record.IndexBuffer = IndexBuffer;
	Record.BaseVertexIndex = BaseVertexIndex;
	Record.NumVertices = NumVertices;
	Record.StartIndex = StartIndex;
}

void FNullDynamicRHI::RHIDrawPrimitiveUP(uint32 NumPrimitives, const void*, uint32)
{
	// The client's vertices are not kept; Streams in this record still lists whatever buffers were
	// bound before.
	FNullRHIDrawRecord& Record = RecordDraw(NumPrimitives, 1);
	Record.NumVertices = GetVertexCountForPrimitiveCount(NumPrimitives, CurrentState.PrimitiveType);
}

void FNullDynamicRHI::ResetDrawLog()
{
	// Only the log and the frame count are cleared. The pipeline state, streams and uniform
	// buffers stay bound and show up in the next draw.
	CurrentDraws.Reset();
	LastFrameDraws.Reset();
	NumFramesEnded = 0;
}

const TArray<uint8>* FNullDynamicRHI::GetBufferContents(const FRHIVertexBuffer* VertexBuffer)
{
	// The checked cast gives null for a null pointer as well as for a foreign buffer.
	const FNullVertexBuffer* Buffer = dynamic_cast<const FNullVertexBuffer*>(VertexBuffer);
	return Buffer ? &Buffer->Storage.Contents : nullptr;
}

const TArray<uint8>* FNullDynamicRHI::GetBufferContents(const FRHIIndexBuffer* IndexBuffer)
{
	const FNullIndexBuffer* Buffer = dynamic_cast<const FNullIndexBuffer*>(IndexBuffer);
	return Buffer ? &Buffer->Storage.Contents : nullptr;
}

const FRHIUniformBuffer* FNullDynamicRHI::FindUniformBuffer(const FNullRHIDrawRecord& Draw, const TCHAR* BlockName)
{
	for (const FUniformBufferRHIRef& Bound : Draw.UniformBuffers)
	{
		if (std::strcmp(Bound->GetLayout().Name, BlockName) == 0)
		{
			return Bound.GetReference();
		}
	}
	return nullptr;
}
