/*
 * Takes render resources through init, use and release on the null RHI and inspects what reached
 * it. The test thread fills a resource's CPU data and queues its init; InitRHI then creates the
 * buffer on the rendering thread, or inline, depending on the parameter. FlushRenderingCommands is
 * the point after which the test may read the results. The resources live on the test's stack, so
 * their queued commands must have run before the test returns. The vertex factory tests follow
 * stream data into the declaration built from it.
 */
#include "RenderCoreTestFixture.h"
#include "IndexBuffer.h"
#include "LocalVertexFactory.h"
#include "RHI/ResourceArray.h"
#include "VertexBuffer.h"

#include <cstring>
#include <thread>

namespace
{
// 12 bytes of floats and 4 of colour make 16 with no padding, so whole arrays can be compared with
// memcmp.
struct FTestVertex
{
	float Position[3];
	uint8 Color[4];
};

// A static vertex buffer uploaded from an array through a wrapping resource array.
class FTestVertexBuffer : public FVertexBuffer
{
public:
	TArray<FTestVertex> Vertices;
	// Records which thread ran InitRHI, for comparison with the test's own thread.
	std::thread::id InitThread;

	void InitRHI() override
	{
		InitThread = std::this_thread::get_id();
		FResourceArrayView Array(Vertices.GetData(), uint32(Vertices.Num() * sizeof(FTestVertex)));
		FRHIResourceCreateInfo CreateInfo(&Array);
		VertexBufferRHI = RHICreateVertexBuffer(Array.GetResourceDataSize(), BUF_Static, CreateInfo);
	}
};

// A 32-bit index buffer filled by lock, copy, unlock.
class FTestIndexBuffer : public FIndexBuffer
{
public:
	// Must be filled before the init is queued and left alone until the flush, since InitRHI reads
	// it, possibly on another thread.
	TArray<int32> Indices;

	void InitRHI() override
	{
		FRHIResourceCreateInfo CreateInfo;
		const uint32 Size = uint32(Indices.Num() * sizeof(int32));
		IndexBufferRHI = RHICreateIndexBuffer(sizeof(int32), Size, BUF_Static, CreateInfo);
		// The buffer is created without initial data; its contents come from this copy, which has
		// to happen between lock and unlock because the pointer belongs to the lock.
		void* Buffer = RHILockIndexBuffer(IndexBufferRHI, 0, Size, RLM_WriteOnly);
		std::memcpy(Buffer, Indices.GetData(), Size);
		RHIUnlockIndexBuffer(IndexBufferRHI);
	}
};
} // namespace

using FRenderResourceTest = FRenderCoreTest;

TEST_P(FRenderResourceTest, TheNullRHIKeepsTheBytesOfAStaticVertexBuffer)
{
	FTestVertexBuffer Buffer;
	Buffer.Vertices.Add({{1.f, 2.f, 3.f}, {10, 20, 30, 40}});
	Buffer.Vertices.Add({{-4.f, 5.5f, 0.f}, {1, 2, 3, 4}});
	BeginInitResource(&Buffer);
	// Without the flush the threaded mode could reach the checks before InitRHI has run.
	FlushRenderingCommands();

	ASSERT_TRUE(Buffer.VertexBufferRHI.IsValid());
	EXPECT_EQ(Buffer.VertexBufferRHI->GetSize(), 2 * sizeof(FTestVertex));
	EXPECT_EQ(Buffer.VertexBufferRHI->GetUsage(), uint32(BUF_Static));
	const TArray<uint8>* Bytes = FNullDynamicRHI::GetBufferContents(Buffer.VertexBufferRHI.GetReference());
	ASSERT_NE(Bytes, nullptr);
	ASSERT_EQ(Bytes->Num(), int32(2 * sizeof(FTestVertex)));
	EXPECT_EQ(std::memcmp(Bytes->GetData(), Buffer.Vertices.GetData(), Bytes->Num()), 0);

	// Releases and waits while Buffer still exists, because the queued release refers to this
	// stack object.
	ReleaseResourceAndFlush(&Buffer);
	EXPECT_FALSE(Buffer.VertexBufferRHI.IsValid());
}

TEST_P(FRenderResourceTest, ALockedIndexBufferHoldsWhatWasWrittenBeforeTheUnlock)
{
	FTestIndexBuffer Buffer;
	// 70000 does not fit in 16 bits, so an index cut to that width would come back as 4464 and
	// fail.
	Buffer.Indices = {0, 1, 2, 0, 2, 3, 70000};
	BeginInitResource(&Buffer);
	FlushRenderingCommands();

	ASSERT_TRUE(Buffer.IndexBufferRHI.IsValid());
	EXPECT_EQ(Buffer.IndexBufferRHI->GetStride(), 4u);
	const TArray<uint8>* Bytes = FNullDynamicRHI::GetBufferContents(Buffer.IndexBufferRHI.GetReference());
	ASSERT_NE(Bytes, nullptr);
	ASSERT_EQ(Bytes->Num(), 7 * 4);
	int32 Read[7];
	std::memcpy(Read, Bytes->GetData(), sizeof(Read));
	for (int32 Index = 0; Index < 7; ++Index)
	{
		EXPECT_EQ(Read[Index], Buffer.Indices[Index]);
	}
	ReleaseResourceAndFlush(&Buffer);
}

TEST_P(FRenderResourceTest, ResourcesInitialiseAndReleaseOnTheRenderingThreadOnce)
{
	// The count is shared by all render resources, so the test compares against its value at the
	// start, not against zero.
	const int32 Before = FRenderResource::GetNumInitializedResources();
	FTestVertexBuffer Buffer;
	Buffer.Vertices.Add({{0.f, 0.f, 0.f}, {0, 0, 0, 0}});
	BeginInitResource(&Buffer);
	BeginInitResource(&Buffer); // a second init of a live resource does nothing
	FlushRenderingCommands();

	EXPECT_TRUE(Buffer.IsInitialized());
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Before + 1);
	// Both sides are true for inline commands and false with a rendering thread.
	EXPECT_EQ(Buffer.InitThread == std::this_thread::get_id(), !GetParam());

	BeginReleaseResource(&Buffer);
	// The repeated release must not lower the count a second time, or it would end at Before - 1.
	BeginReleaseResource(&Buffer);
	FlushRenderingCommands();
	EXPECT_FALSE(Buffer.IsInitialized());
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Before);
}

TEST_P(FRenderResourceTest, ALocalVertexFactoryMapsInterleavedStreamsToAttributeSlots)
{
	// A 48-byte vertex: position, three UV sets, tangent X, tangent Z, colour.
	FVertexBuffer Buffer;
	FLocalVertexFactory Factory;
	FLocalVertexFactory::FDataType Data;
	// Offsets add up the sizes before them: 12 bytes of position, three UV pairs of 8 from 12 to
	// 36, then three 4-byte values up to 48.
	Data.PositionComponent = FVertexStreamComponent(&Buffer, 0, 48, VET_Float3);
	Data.TextureCoordinates.Add(FVertexStreamComponent(&Buffer, 12, 48, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(&Buffer, 20, 48, VET_Float2));
	Data.TextureCoordinates.Add(FVertexStreamComponent(&Buffer, 28, 48, VET_Float2));
	Data.TangentBasisComponents[0] = FVertexStreamComponent(&Buffer, 36, 48, VET_PackedNormal);
	Data.TangentBasisComponents[1] = FVertexStreamComponent(&Buffer, 40, 48, VET_PackedNormal);
	Data.ColorComponent = FVertexStreamComponent(&Buffer, 44, 48, VET_Color);
	// Data is copied into the command, while Factory is only referred to and must outlive the
	// flush. Queued ahead of the init, so that the declaration is built from these streams.
	ENQUEUE_RENDER_COMMAND(SetFactoryData)([&Factory, Data]() { Factory.SetData(Data); });
	BeginInitResource(&Factory);
	FlushRenderingCommands();

	ASSERT_NE(Factory.GetDeclaration(), nullptr);
	// All seven components name the same buffer and stride, so they share one stream and differ by
	// offset.
	ASSERT_EQ(Factory.GetStreams().Num(), 1);
	EXPECT_EQ(Factory.GetStreams()[0].VertexBuffer, &Buffer);
	EXPECT_EQ(Factory.GetStreams()[0].Stride, 48u);

	struct FExpected
	{
		uint8 Attribute;
		uint8 Offset;
		EVertexElementType Type;
	};
	const FExpected Expected[] = {
		{EVertexAttribute::Position, 0, VET_Float3},
		{EVertexAttribute::TangentX, 36, VET_PackedNormal},
		{EVertexAttribute::TangentZ, 40, VET_PackedNormal},
		{EVertexAttribute::Color, 44, VET_Color},
		{EVertexAttribute::TexCoord0, 12, VET_Float2},
		{EVertexAttribute::TexCoord0 + 1, 20, VET_Float2},
		{EVertexAttribute::TexCoord0 + 2, 28, VET_Float2},
	};
	const FVertexDeclarationElementList& Elements = Factory.GetDeclaration()->GetElements();
	ASSERT_EQ(Elements.Num(), 7);
	// Looks elements up by attribute, so their order in the declaration does not matter.
	for (const FExpected& Entry : Expected)
	{
		const FVertexElement* Found = Elements.FindByPredicate(
			[&](const FVertexElement& E) { return E.AttributeIndex == Entry.Attribute; });
		ASSERT_NE(Found, nullptr) << "attribute " << int(Entry.Attribute);
		EXPECT_EQ(Found->Offset, Entry.Offset);
		EXPECT_EQ(Found->Type, Entry.Type);
		EXPECT_EQ(Found->StreamIndex, 0);
		EXPECT_EQ(Found->Stride, 48);
		EXPECT_FALSE(Found->bUseInstanceIndex);
	}
	ReleaseResourceAndFlush(&Factory);
}

TEST_P(FRenderResourceTest, NewStreamDataRebuildsTheDeclarationOfAnInitialisedFactory)
{
	FVertexBuffer First;
	FVertexBuffer Second;
	FLocalVertexFactory Factory;
	FLocalVertexFactory::FDataType Data;
	Data.PositionComponent = FVertexStreamComponent(&First, 0, 12, VET_Float3);
	ENQUEUE_RENDER_COMMAND(SetFirst)([&Factory, Data]() { Factory.SetData(Data); });
	BeginInitResource(&Factory);
	// Changes the test's copy only; the first command captured its own, with the position alone.
	Data.ColorComponent = FVertexStreamComponent(&Second, 0, 4, VET_Color);
	// Runs after the init, so the factory already has a declaration with one element. Two streams
	// and two elements afterwards show it was built anew.
	ENQUEUE_RENDER_COMMAND(SetSecond)([&Factory, Data]() { Factory.SetData(Data); });
	FlushRenderingCommands();

	EXPECT_EQ(Factory.GetStreams().Num(), 2);
	EXPECT_EQ(Factory.GetDeclaration()->GetElements().Num(), 2);
	ReleaseResourceAndFlush(&Factory);
}

// Bool() runs each test of the suite twice, with false and with true.
INSTANTIATE_TEST_SUITE_P(BothModes, FRenderResourceTest, ::testing::Bool(), RenderModeName);
