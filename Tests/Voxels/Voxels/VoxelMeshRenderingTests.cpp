/*
 * Checks how voxel mesh sections become GPU buffers, mesh batches and draws, against a null RHI
 * whose buffer contents, creation count and draw records can be read back. A component's
 * CreateSceneProxy yields a proxy with one slot per section; the tests inspect the slots directly,
 * or collect batches on the rendering thread. The parameterised fixture runs its tests with and
 * without a rendering thread, while the world fixture draws whole frames through the renderer.
 * Buffer ownership is followed through the global count of initialised render resources. Since
 * uploads and deletions are queued commands, a count means something only after
 * FlushRenderingCommands.
 */
#include "Materials/Material.h"
#include "Physics/BodySetup.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "Rendering/SceneView.h"
#include "Rendering/SceneViewFamily.h"
#include "RendererModule.h"
#include "VoxelComponentTestSupport.h"
#include "VoxelMeshActor.h"
#include "VoxelMeshProxySection.h"
#include "VoxelMeshRenderData.h"
#include "VoxelMeshRenderSection.h"
#include "VoxelMeshSceneProxy.h"
#include "VoxelRenderVertex.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// The 48-byte vertex as the GPU reads it, written out field by field from the layout the shaders use.
std::vector<uint8> ExpectedVertexBytes(const FVoxelMeshVertex& V, const uint8 TangentX[4], const uint8 TangentZ[4])
{
	// Nine floats take 36 bytes, then two packed vectors and a colour take 4 each, which makes 48.
	// The push order below is the layout, so moving a line changes the expected format.
	std::vector<uint8> Bytes;
	const auto Float = [&Bytes](float Value)
	{
		// The bit pattern is copied rather than the value converted: 1.f is 0x3F800000 and is
		// pushed as 00 00 80 3F.
		uint32 Bits;
		std::memcpy(&Bits, &Value, 4);
		for (int32 Shift = 0; Shift < 32; Shift += 8)
		{
			Bytes.push_back(uint8(Bits >> Shift)); // little-endian
		}
	};
	for (float Value : {V.Position.X, V.Position.Y, V.Position.Z, V.UV0.X, V.UV0.Y, V.UV1.X, V.UV1.Y, V.UV2.X, V.UV2.Y})
	{
		Float(Value);
	}
	// The X tangent lands at offset 36 and the normal, with the binormal sign in its fourth byte,
	// at offset 40.
	Bytes.insert(Bytes.end(), TangentX, TangentX + 4);
	Bytes.insert(Bytes.end(), TangentZ, TangentZ + 4);
	// Blue comes first in memory, so FColor(10, 20, 30, 40) is expected as the bytes 30, 20, 10,
	// 40.
	for (uint8 Channel : {V.Color.B, V.Color.G, V.Color.R, V.Color.A})
	{
		Bytes.push_back(Channel);
	}
	return Bytes;
}

FVoxelMeshVertex MakeVertex(const FVector& Position, const FVector& Normal, const FVector& TangentX, bool bFlip)
{
	// Colour channels and UV components all differ from each other, so two swapped or shifted
	// fields cannot give the same bytes.
	FVoxelMeshVertex Vertex;
	Vertex.Position = Position;
	Vertex.Normal = Normal;
	Vertex.Tangent = FVoxelMeshTangent(TangentX, bFlip);
	Vertex.Color = FColor(10, 20, 30, 40);
	Vertex.UV0 = FVector2D(0.25f, -4.f);
	Vertex.UV1 = FVector2D(6.5f, 7.f);
	Vertex.UV2 = FVector2D(-8.f, 9.75f);
	return Vertex;
}

// The null RHI, counting the vertex and index buffers it is asked to create (on the rendering thread).
class FCountingNullRHI final : public FNullDynamicRHI
{
public:
	FVertexBufferRHIRef RHICreateVertexBuffer(uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo) override
	{
		++NumBuffersCreated;
		return FNullDynamicRHI::RHICreateVertexBuffer(Size, InUsage, CreateInfo);
	}

	FIndexBufferRHIRef RHICreateIndexBuffer(uint32 Stride, uint32 Size, uint32 InUsage, FRHIResourceCreateInfo& CreateInfo) override
	{
		++NumBuffersCreated;
		return FNullDynamicRHI::RHICreateIndexBuffer(Stride, Size, InUsage, CreateInfo);
	}

	// Atomic because the rendering thread increments it while the test thread reads it. It only
	// goes up: a released buffer is not subtracted, so tests compare it with an earlier reading.
	std::atomic<int32> NumBuffersCreated{0};
};

// Keeps the rendering thread waiting, from the commands enqueued before it until Open.
class FRenderingThreadHold
{
public:
	FRenderingThreadHold()
	{
		// Without a rendering thread the command below would run inside this constructor and spin
		// forever, as nobody could then call Open. Tests therefore create a hold only when their
		// parameter is true.
		check(GIsThreadedRendering);
		ENQUEUE_RENDER_COMMAND(HoldRenderingThread)
		(
			[this]()
			{
				// The command reads a member through this, so the object has to outlive the loop.
				// Open guarantees that by waiting for the queue to drain.
				while (!bOpen.load())
				{
					std::this_thread::yield();
				}
			});
	}
	// A failed ASSERT leaves the test early, and the thread must still be let go before bOpen is
	// destroyed. After an explicit Open this just flushes once more.
	~FRenderingThreadHold() { Open(); }

	// Lets the rendering thread go on and waits until it has run everything enqueued so far.
	void Open()
	{
		// The flag has to be set before the flush; the other way round, the flush would wait for a
		// command that is itself waiting for the flag.
		bOpen = true;
		FlushRenderingCommands();
	}

private:
	std::atomic<bool> bOpen{false};
};

// A null RHI and, with the parameter true, a rendering thread; components live outside any world.
class VoxelMeshRendering : public ::testing::TestWithParam<bool>
{
protected:
	void SetUp() override
	{
		FHeadlessEngine::StartupObjectSystem();
		// The parameter decides whether there is a rendering thread. The counting RHI has to be
		// the one installed here, because NumBuffersCreated casts GDynamicRHI to it unchecked.
		FTestRHI::Start(new FCountingNullRHI(), GetParam());
		// Read after start-up, so that resources the engine already holds are part of the baseline
		// and do not look like leaks in TearDown.
		ResourcesBefore = FRenderResource::GetNumInitializedResources();
	}

	// The order matters: proxies go first, then the assets that share buffers with them, then the
	// queue is drained and the thread stopped. After that no command can change the resource
	// count, and the comparison is exact.
	void TearDown() override
	{
		DestroyProxy();
		for (FVoxelMeshSceneProxy* Extra : ExtraProxies)
		{
			// This just queues the deletions; the flush further down runs them.
			DeleteOnRenderingThread(Extra);
		}
		// The assets of the test keep their buffers until they are collected.
		CollectGarbage(RF_NoFlags, true);
		FlushRenderingCommands();
		StopRenderingThread();
		EXPECT_EQ(FRenderResource::GetNumInitializedResources(), ResourcesBefore)
			<< "the proxies and assets released every resource they made";
		// The RHI goes last, once the render resources that hold its buffers have been released
		// through it.
		RHIExit();
	}

	// Overwrites Proxy without deleting the previous one, so a test that needs a second main proxy
	// calls DestroyProxy first or uses MakeExtraProxy.
	FVoxelMeshSceneProxy* MakeProxy(UVoxelMeshComponent* Component)
	{
		Proxy = static_cast<FVoxelMeshSceneProxy*>(Component->CreateSceneProxy());
		// Resource initialisation is queued by the creation. After this flush the test can read
		// buffers and counts straight away.
		FlushRenderingCommands();
		return Proxy;
	}

	void DestroyProxy()
	{
		// Does nothing when there is no proxy, so TearDown can call it after a test has already
		// destroyed its own.
		if (Proxy)
		{
			FVoxelMeshSceneProxy* Doomed = Proxy;
			// Cleared before the deletion is queued, so the member never points at a proxy that is
			// on its way out.
			Proxy = nullptr;
			DeleteOnRenderingThread(Doomed);
			FlushRenderingCommands();
		}
	}

	// A proxy beside Proxy, deleted at the end of the test unless the test takes it back.
	FVoxelMeshSceneProxy* MakeExtraProxy(UVoxelMeshComponent* Component)
	{
		FVoxelMeshSceneProxy* Extra = static_cast<FVoxelMeshSceneProxy*>(Component->CreateSceneProxy());
		FlushRenderingCommands();
		// The list is what TearDown deletes from, so an extra proxy lives to the end of the test
		// even if an assertion fails before its last use.
		ExtraProxies.Add(Extra);
		return Extra;
	}

	// Taking the proxy off the list first keeps TearDown from deleting it a second time. Unlike
	// DestroyProxy this does not flush, so a caller flushes before it reads the resource count.
	void DestroyExtraProxy(FVoxelMeshSceneProxy* Extra)
	{
		ExtraProxies.Remove(Extra);
		DeleteOnRenderingThread(Extra);
	}

	static void DeleteOnRenderingThread(FVoxelMeshSceneProxy* Doomed)
	{
		// Proxies are used and destroyed on the rendering thread. Queuing the deletion puts it
		// behind the commands already sent that may still draw the proxy. The pointer is captured
		// by value, as the caller's variable may be gone by then.
		ENQUEUE_RENDER_COMMAND(DeleteVoxelProxy)([Doomed]() { delete Doomed; });
	}

	// The batches the proxy gives, per view, for two views and a visibility mask (on the rendering thread).
	void CollectBatches(uint32 VisibilityMap, FMeshElementCollector& Collector) const
	{
		// Works on Proxy, so MakeProxy has to come first. The two views differ in their location
		// alone; which of them gets batches is up to the mask.
		FSceneViewInitOptions Options;
		const FSceneView First(nullptr, Options);
		Options.ViewLocation = FVector(0, 500, 0);
		const FSceneView Second(nullptr, Options);
		const TArray<const FSceneView*> Views = {&First, &Second};
		const FSceneViewFamily Family(nullptr);
		const FVoxelMeshSceneProxy* Source = Proxy;
		ENQUEUE_RENDER_COMMAND(CollectVoxelBatches)
		(
			[&]()
			{
				// The collector needs its number of views and the current primitive before the
				// proxy adds batches, since batches are filed per view and carry their proxy.
				Collector.Setup(Views.Num());
				Collector.SetPrimitive(Source);
				Source->GetDynamicMeshElements(Views, Family, VisibilityMap, Collector);
			});
		FlushRenderingCommands();
	}

	static int32 NumBuffersCreated() { return static_cast<FCountingNullRHI*>(GDynamicRHI)->NumBuffersCreated.load(); }

	FVoxelMeshSceneProxy* Proxy = nullptr;
	TArray<FVoxelMeshSceneProxy*> ExtraProxies;
	// Number of initialised render resources at the end of SetUp, which TearDown expects to find
	// again.
	int32 ResourcesBefore = 0;
};

// S0 a box; S1 vertices only; S2 indices only; S3 hidden; S4 seven indices; S5 two indices.
UVoxelMeshComponent* MakeSixSectionComponent(UMaterialInterface* Material0, UMaterialInterface* Material4)
{
	FVoxelMeshSection Box = MakeBoxSection(FVector(-50, -50, -50), FVector(50, 50, 50), FColor(200, 30, 20, 255));
	// Gives one vertex fractional coordinates, non-zero UVs and a flipped binormal. Its tangent
	// stays (1, 0, 0), because the upload test expects the same packed X tangent for all 24
	// vertices.
	Box.VertexBuffer[5] = MakeVertex(FVector(1.5f, -2.f, 3.25f), FVector(0, 0, 1), FVector(1, 0, 0), true);
	TArray<FVoxelMeshSection> Sections = {
		Box,
		MakeSection({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {}),
		MakeSection({}, {0, 1, 2}),
		MakeSection({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, 1, 2}, true, false),
		MakeSection({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, 1, 2, 0, 2, 1, 0}),
		MakeSection({FVector(0, 0, 0), FVector(1, 0, 0)}, {0, 1}),
	};
	UVoxelMeshComponent* Component = NewObject<UVoxelMeshComponent>();
	// Five materials for six sections: entries 1 to 3 are null and section 5 has no entry at all,
	// so both ways of having no material are covered. Material0 and Material4 may be null as well.
	Component->SetVoxelMesh(MakeSectionedMesh(Sections, FKConvexElem(), {Material0, nullptr, nullptr, nullptr, Material4}));
	return Component;
}
} // namespace

// Each parameterised test runs twice, first without and then with a rendering thread.
INSTANTIATE_TEST_SUITE_P(Voxel, VoxelMeshRendering, ::testing::Values(false, true), RenderModeName);

// Each component is clamped to the range -1 to 1 and mapped to a byte, so -1 gives 0, 0 gives 127,
// 0.5 gives 191 and 1 gives 255. The normal's fourth byte holds the binormal sign, 255 normally
// and 0 when flipped; the tangent's fourth byte is 128 either way.
TEST(VoxelRenderVertex, TangentsAndNormalsArePackedToBytesWithTheBinormalSign)
{
	const struct
	{
		FVector Normal;
		FVector TangentX;
		bool bFlip;
		uint8 Z[4];
		uint8 X[4];
	} Cases[] = {
		{FVector(0, 0, 1), FVector(1, 0, 0), false, {127, 127, 255, 255}, {255, 127, 127, 128}},
		{FVector(0, 0, 1), FVector(1, 0, 0), true, {127, 127, 255, 0}, {255, 127, 127, 128}},
		{FVector(-1, 0, 0), FVector(0, -1, 0), false, {0, 127, 127, 255}, {127, 0, 127, 128}},
		{FVector(1.5f, -1.5f, 0.5f), FVector(0.5f, -0.5f, 2.f), false, {255, 0, 191, 255}, {191, 63, 255, 128}}, // clamped, not normalised
	};
	for (const auto& Case : Cases)
	{
		const FVoxelMeshVertex Source = MakeVertex(FVector(1.f, -2.f, 3.5f), Case.Normal, Case.TangentX, Case.bFlip);
		FVoxelRenderVertex Out;
		// The fill pattern would show up in the comparison if the conversion left a byte of the
		// vertex untouched.
		std::memset(static_cast<void*>(&Out), 0xCD, sizeof(Out)); // every byte is written
		ConvertToRenderVertex(Out, Source);
		std::vector<uint8> Bytes(48);
		std::memcpy(Bytes.data(), &Out, 48);
		EXPECT_EQ(Bytes, ExpectedVertexBytes(Source, Case.X, Case.Z))
			<< "normal " << Case.Normal.X << "," << Case.Normal.Y << "," << Case.Normal.Z << (Case.bFlip ? " flipped" : "");
	}
}

TEST_P(VoxelMeshRendering, EveryDrawableSectionIsUploadedByteForByteInItsOwnSlot)
{
	UMaterial* Material0 = NewObject<UMaterial>();
	UMaterial* Material4 = NewObject<UMaterial>();
	UVoxelMeshComponent* Component = MakeSixSectionComponent(Material0, Material4);
	// Must be null beforehand, or the check after MakeProxy would not show that creating the proxy
	// is what made the body setup.
	ASSERT_EQ(Component->VoxelMeshBodySetup, nullptr);
	MakeProxy(Component);
	ASSERT_NE(Proxy, nullptr);
	EXPECT_NE(Component->VoxelMeshBodySetup, nullptr) << "the proxy asks for the body setup";

	const TArray<FVoxelMeshProxySection*>& Slots = Proxy->GetSections();
	ASSERT_EQ(Slots.Num(), 6);
	// A slot is filled when its section has both vertices and indices. Section 5 qualifies
	// although two indices make no triangle; leaving it out is the business of batch collection.
	// Empty slots stay in the array as null, so slot numbers equal section numbers.
	const bool bFilled[6] = {true, false, false, true, true, true};
	for (int32 Slot = 0; Slot < 6; ++Slot)
	{
		EXPECT_EQ(Slots[Slot] != nullptr, bFilled[Slot]) << "slot " << Slot;
	}
	UMaterialInterface* Default = UMaterial::GetDefaultMaterial(MD_Surface);
	EXPECT_EQ(Slots[0]->Material, Material0);
	// Section 3 has a null entry in the material list and section 5 lies past its end; both fall
	// back to the default surface material.
	EXPECT_EQ(Slots[3]->Material, Default);
	EXPECT_EQ(Slots[4]->Material, Material4);
	EXPECT_EQ(Slots[5]->Material, Default);
	EXPECT_TRUE(Slots[0]->bSectionVisible);
	EXPECT_FALSE(Slots[3]->bSectionVisible);

	// What the null RHI received for the box: 24 vertices of 48 bytes and 36 indices of 4 bytes.
	const FVoxelMeshSection& Box = Component->GetActiveSections()[0];
	const TArray<uint8>* Vertices = FNullDynamicRHI::GetBufferContents(Slots[0]->VertexBuffer->VertexBufferRHI.GetReference());
	ASSERT_NE(Vertices, nullptr);
	// Asserted before the loop, which reads 48 bytes at each of 24 offsets and would otherwise run
	// past a shorter buffer.
	ASSERT_EQ(Vertices->Num(), 24 * 48);
	EXPECT_EQ(Slots[0]->VertexBuffer->VertexBufferRHI->GetUsage() & BUF_Static, uint32(BUF_Static));
	for (int32 Index = 0; Index < 24; ++Index)
	{
		const FVoxelMeshVertex& Source = Box.VertexBuffer[Index];
		const uint8 TangentX[4] = {255, 127, 127, 128};
		// The normal is quantised with the engine's own function, as the box has six face
		// directions. The sign byte is 0 only for vertex 5, which MakeSixSectionComponent replaced
		// by a flipped one, provided the box builder flips none.
		const uint8 TangentZ[4] = {FPackedNormal::Quantize(Source.Normal.X), FPackedNormal::Quantize(Source.Normal.Y),
			FPackedNormal::Quantize(Source.Normal.Z), uint8(Source.Tangent.bFlipTangentY ? 0 : 255)};
		// Vertex N occupies the bytes from N * 48 up to (N + 1) * 48, so vertex 5 is read from 240
		// up to 288.
		const std::vector<uint8> Uploaded(Vertices->GetData() + Index * 48, Vertices->GetData() + (Index + 1) * 48);
		EXPECT_EQ(Uploaded, ExpectedVertexBytes(Source, TangentX, TangentZ)) << "vertex " << Index;
	}
	const TArray<uint8>* Indices = FNullDynamicRHI::GetBufferContents(Slots[0]->IndexBuffer->IndexBufferRHI.GetReference());
	ASSERT_NE(Indices, nullptr);
	ASSERT_EQ(Indices->Num(), 36 * 4);
	EXPECT_EQ(Slots[0]->IndexBuffer->IndexBufferRHI->GetStride(), 4u);
	for (int32 Index = 0; Index < 36; ++Index)
	{
		int32 Value;
		// The buffer is a plain byte array, so each 4-byte index is copied out of it before it is
		// compared.
		std::memcpy(&Value, Indices->GetData() + Index * 4, 4);
		EXPECT_EQ(Value, Box.IndexBuffer[Index]) << "index " << Index;
	}
	EXPECT_NE(FNullDynamicRHI::GetBufferContents(Slots[3]->VertexBuffer->VertexBufferRHI.GetReference()), nullptr)
		<< "a hidden section is still uploaded";
}

TEST_P(VoxelMeshRendering, TheVertexFactoryReadsEveryStreamFromTheSectionsVertexBuffer)
{
	MakeProxy(MakeSixSectionComponent(nullptr, nullptr));
	// Slot 0 is the box, which always gets a section, so it is dereferenced without a null check.
	const FVoxelMeshProxySection& Section = *Proxy->GetSections()[0];
	EXPECT_TRUE(Section.VertexFactory->IsInitialized());
	EXPECT_NE(Section.VertexFactory->GetDeclaration(), nullptr);
	const FLocalVertexFactory::FDataType& Data = Section.VertexFactory->GetData();
	const struct
	{
		const char* Name;
		const FVertexStreamComponent& Component;
		// Each offset is the previous one plus the size of its field: 12 for the position, 8 for
		// each UV pair, 4 for each packed vector. The colour at 44 ends at 48, the stride. These
		// are the offsets ExpectedVertexBytes writes to, so layout and declaration have to change
		// together.
		uint32 Offset;
		EVertexElementType Type;
	} Streams[] = {
		{"position", Data.PositionComponent, 0, VET_Float3},
		{"uv0", Data.TextureCoordinates[0], 12, VET_Float2},
		{"uv1", Data.TextureCoordinates[1], 20, VET_Float2},
		{"uv2", Data.TextureCoordinates[2], 28, VET_Float2},
		{"tangent x", Data.TangentBasisComponents[0], 36, VET_PackedNormal},
		{"tangent z", Data.TangentBasisComponents[1], 40, VET_PackedNormal},
		{"colour", Data.ColorComponent, 44, VET_Color},
	};
	ASSERT_EQ(Data.TextureCoordinates.Num(), 3);
	for (const auto& Stream : Streams)
	{
		EXPECT_EQ(Stream.Component.VertexBuffer, Section.VertexBuffer) << Stream.Name;
		EXPECT_EQ(Stream.Component.Offset, Stream.Offset) << Stream.Name;
		EXPECT_EQ(Stream.Component.Stride, 48u) << Stream.Name;
		EXPECT_EQ(Stream.Component.Type, Stream.Type) << Stream.Name;
		EXPECT_FALSE(Stream.Component.bUseInstanceIndex) << Stream.Name;
	}
	// The mesh has no light map coordinates, so this stream stays unbound.
	EXPECT_EQ(Data.LightMapCoordinateComponent.VertexBuffer, nullptr);
}

TEST_P(VoxelMeshRendering, VisibleSectionsWithWholeTrianglesGiveOneBatchPerVisibleView)
{
	UMaterial* Material0 = NewObject<UMaterial>();
	MakeProxy(MakeSixSectionComponent(Material0, nullptr));
	const TArray<FVoxelMeshProxySection*>& Slots = Proxy->GetSections();

	const struct
	{
		// Bit N stands for view N: 0b10 shows the primitive in the second view only, which then
		// gets two batches while the first gets none.
		uint32 Mask;
		int32 Batches[2];
	} Cases[] = {{0b10, {0, 2}}, {0b01, {2, 0}}, {0b11, {2, 2}}, {0b00, {0, 0}}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(testing::Message() << "mask " << Case.Mask);
		// A new collector for each mask, so batches from the previous case are not counted again.
		FMeshElementCollector Collector;
		CollectBatches(Case.Mask, Collector);
		for (int32 View = 0; View < 2; ++View)
		{
			ASSERT_EQ(Collector.GetMeshBatchCount(View), Case.Batches[View]) << "view " << View;
		}
	}

	FMeshElementCollector Collector;
	CollectBatches(0b10, Collector);
	const TArray<FMeshBatchAndRelevance>& Batches = Collector.GetMeshBatches(1);
	ASSERT_EQ(Batches.Num(), 2);
	// The box, then the seven-index section drawn as two triangles; hidden and two-index sections give none.
	const struct
	{
		const FVoxelMeshProxySection* Section;
		// The index count divided by three, rounded down: 36 / 3 is 12 for the box, and 7 / 3 is 2
		// with the seventh index ignored.
		uint32 Triangles;
		// The vertex count less one, because the range is inclusive: 24 vertices give 23 and 3
		// give 2.
		uint32 MaxVertex;
		const UMaterialInterface* Material;
	} Expected[] = {{Slots[0], 12, 23, Material0}, {Slots[4], 2, 2, UMaterial::GetDefaultMaterial(MD_Surface)}};
	for (int32 Index = 0; Index < 2; ++Index)
	{
		const FMeshBatch& Mesh = *Batches[Index].Mesh;
		const FMeshBatchElement& Element = Mesh.Elements[0];
		EXPECT_EQ(Batches[Index].PrimitiveSceneProxy, Proxy);
		EXPECT_EQ(Element.IndexBuffer, Expected[Index].Section->IndexBuffer);
		EXPECT_EQ(Element.FirstIndex, 0u);
		EXPECT_EQ(Element.NumPrimitives, Expected[Index].Triangles);
		EXPECT_EQ(Element.MinVertexIndex, 0u);
		EXPECT_EQ(Element.MaxVertexIndex, Expected[Index].MaxVertex);
		EXPECT_EQ(Mesh.VertexFactory, Expected[Index].Section->VertexFactory);
		// The two arguments ask for the proxy of a material that is neither selected nor hovered.
		EXPECT_EQ(Mesh.MaterialRenderProxy, Expected[Index].Material->GetRenderProxy(false, false));
		EXPECT_EQ(Mesh.Type, PT_TriangleList);
		EXPECT_EQ(Mesh.DepthPriorityGroup, SDPG_World);
		EXPECT_FALSE(Mesh.bWireframe);
		EXPECT_FALSE(Mesh.ReverseCulling);
		ASSERT_TRUE(Element.PrimitiveUniformBuffer.IsValid());
		FPrimitiveUniformShaderParameters Parameters;
		// The size is asserted first because the copy below reads a whole parameter struct from
		// the buffer.
		ASSERT_EQ(Element.PrimitiveUniformBuffer->GetSize(), uint32(sizeof(Parameters)));
		std::memcpy(&Parameters, Element.PrimitiveUniformBuffer->GetContents(), sizeof(Parameters));
		EXPECT_TRUE(Parameters.LocalToWorld.Equals(Proxy->GetLocalToWorld()));
		EXPECT_EQ(Parameters.LocalObjectBoundsMax.W, 1.f) << "receives decals";
		EXPECT_EQ(Parameters.Options.W, 1.f) << "bias multiplier";
	}
}

TEST_P(VoxelMeshRendering, AMirroringTransformReversesTheCulling)
{
	MakeProxy(MakeSixSectionComponent(nullptr, nullptr));
	// A scale of -1 along one axis gives the matrix a negative determinant. That turns the winding
	// of every triangle around, so front faces would be culled unless the batch reverses the
	// culling.
	const FMatrix Mirror = FTransform(FQuat::Identity, FVector(0, 0, 0), FVector(-1, 1, 1)).ToMatrixWithScale();
	FVoxelMeshSceneProxy* Target = Proxy;
	ENQUEUE_RENDER_COMMAND(MirrorVoxelProxy)
	([Target, Mirror]() { Target->SetTransform(Mirror, Target->GetBounds(), Target->GetLocalBounds(), FVector(0, 0, 0)); });
	FlushRenderingCommands();
	FMeshElementCollector Collector;
	CollectBatches(0b01, Collector);
	// Without this count the loop below would also pass when no batch was collected at all.
	ASSERT_EQ(Collector.GetMeshBatchCount(0), 2);
	for (const FMeshBatchAndRelevance& Batch : Collector.GetMeshBatches(0))
	{
		EXPECT_TRUE(Batch.Mesh->ReverseCulling);
	}
}

TEST_P(VoxelMeshRendering, AComponentWithoutDrawableSectionsDrawsNothing)
{
	UVoxelMeshComponent* Component = NewObject<UVoxelMeshComponent>();
	// Covers the three ways a section can lack something to draw: nothing at all, vertices without
	// indices, and indices without vertices.
	Component->SetVoxelMesh(MakeSectionedMesh({MakeSection({}, {}), MakeSection({FVector(1, 1, 1)}, {}), MakeSection({}, {0, 0, 0})}));
	MakeProxy(Component);
	ASSERT_EQ(Proxy->GetSections().Num(), 3);
	for (const FVoxelMeshProxySection* Slot : Proxy->GetSections())
	{
		EXPECT_EQ(Slot, nullptr);
	}
	FMeshElementCollector Collector;
	CollectBatches(0b11, Collector);
	// Neither count can be negative, so a sum of zero means that both views are empty.
	EXPECT_EQ(Collector.GetMeshBatchCount(0) + Collector.GetMeshBatchCount(1), 0);
}

TEST_P(VoxelMeshRendering, ViewRelevanceFollowsTheComponentAndItsMaterials)
{
	UMaterial* Translucent = NewObject<UMaterial>();
	Translucent->BlendMode = BLEND_Translucent;
	// Set along with the translucent blend mode, so in the last case one flag predicts both the
	// translucency relevance and that the proxy cannot be occluded.
	Translucent->bDisableDepthTest = true;
	const struct
	{
		const char* Name;
		bool bVisible;
		bool bMainPass;
		bool bCustomDepth;
		UMaterialInterface* Override;
	} Cases[] = {
		{"shown, opaque", true, true, false, nullptr},
		{"hidden", false, true, false, nullptr},
		{"outside the main pass, in custom depth", true, false, true, nullptr},
		{"translucent without depth test", true, true, false, Translucent},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UVoxelMeshComponent* Component = MakeSixSectionComponent(nullptr, nullptr);
		Component->SetVisibility(Case.bVisible);
		Component->bRenderInMainPass = Case.bMainPass;
		Component->bRenderCustomDepth = Case.bCustomDepth;
		if (Case.Override)
		{
			// One entry per material of the component, so no section keeps an opaque material that
			// would turn opaque relevance on.
			Component->OverrideMaterials.Init(Case.Override, Component->GetNumMaterials());
		}
		// Made after the component's flags and overrides are set, so that the new proxy starts out
		// with them.
		MakeProxy(Component);
		const FSceneView View(nullptr, FSceneViewInitOptions());
		const FPrimitiveViewRelevance Relevance = Proxy->GetViewRelevance(&View);
		EXPECT_EQ(Relevance.bDrawRelevance, Case.bVisible);
		EXPECT_TRUE(Relevance.bDynamicRelevance);
		EXPECT_FALSE(Relevance.bStaticRelevance);
		EXPECT_EQ(Relevance.bRenderInMainPass, Case.bMainPass);
		EXPECT_EQ(Relevance.bRenderCustomDepth, Case.bCustomDepth);
		EXPECT_FALSE(Relevance.bUsesLightingChannels);
		const bool bTranslucent = Case.Override != nullptr;
		EXPECT_EQ(Relevance.bTranslucencyRelevance, bTranslucent);
		EXPECT_EQ(Relevance.bOpaqueRelevance, !bTranslucent);
		EXPECT_EQ(Proxy->CanBeOccluded(), !bTranslucent);
		EXPECT_GE(Proxy->GetMemoryFootprint(), uint32(sizeof(FVoxelMeshSceneProxy)));
		// The next case makes its own proxy, and MakeProxy would overwrite this pointer without
		// deleting what it points to.
		DestroyProxy();
	}
}

TEST_P(VoxelMeshRendering, ComponentsShowingOneAssetDrawItsOneUploadWithTheirOwnMaterials)
{
	UMaterial* Material0 = NewObject<UMaterial>();
	UMaterial* Override0 = NewObject<UMaterial>();
	UVoxelMeshComponent* First = MakeSixSectionComponent(Material0, nullptr);
	UVoxelMeshComponent* Second = NewObject<UVoxelMeshComponent>();
	Second->SetVoxelMesh(First->GetVoxelMesh());
	// A single entry overrides material 0 alone. It must change what the second proxy draws with,
	// yet leave the shared buffers as they are.
	Second->OverrideMaterials = {Override0};

	MakeProxy(First);
	const int32 FirstUploads = NumBuffersCreated();
	EXPECT_EQ(FirstUploads, 8) << "a vertex and an index buffer for each of the four drawable sections";
	// Counts vertex factories as well as buffers, which the RHI's creation counter does not see.
	const int32 Resources = FRenderResource::GetNumInitializedResources();
	FVoxelMeshSceneProxy* Other = MakeExtraProxy(Second);
	EXPECT_EQ(NumBuffersCreated(), FirstUploads) << "the second component draws the first one's upload";
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Resources);

	ASSERT_EQ(Other->GetSections().Num(), 6);
	for (int32 Slot = 0; Slot < 6; ++Slot)
	{
		const FVoxelMeshProxySection* Mine = Proxy->GetSections()[Slot];
		const FVoxelMeshProxySection* Theirs = Other->GetSections()[Slot];
		// Both proxies must have the same slots filled; the pointers themselves differ or may be
		// null, so they are compared as booleans.
		ASSERT_EQ(Mine != nullptr, Theirs != nullptr) << "slot " << Slot;
		if (Mine)
		{
			EXPECT_EQ(Mine->VertexBuffer, Theirs->VertexBuffer) << "slot " << Slot;
			EXPECT_EQ(Mine->IndexBuffer, Theirs->IndexBuffer) << "slot " << Slot;
			EXPECT_EQ(Mine->VertexFactory, Theirs->VertexFactory) << "slot " << Slot;
			EXPECT_EQ(Mine->bSectionVisible, Theirs->bSectionVisible) << "slot " << Slot;
		}
	}
	EXPECT_EQ(Proxy->GetSections()[0]->Material, Material0);
	EXPECT_EQ(Other->GetSections()[0]->Material, Override0);

	// With no proxy left the asset keeps its buffers for the next one.
	DestroyProxy();
	DestroyExtraProxy(Other);
	// DestroyExtraProxy only queues the deletion, and the count below has to be read after it has
	// run.
	FlushRenderingCommands();
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Resources);
	const FVoxelMeshSceneProxy* Later = MakeExtraProxy(Second);
	EXPECT_EQ(NumBuffersCreated(), FirstUploads);
	// The proxy's section points right into the asset's render data instead of holding a copy of
	// the buffer.
	EXPECT_EQ(Later->GetSections()[0]->IndexBuffer, &First->GetVoxelMesh()->GetRenderData()->GetSections()[0]->IndexBuffer);

	// A component drawing sections of its own uploads them for its proxy alone.
	StoreOwnGeometry(Second, true, {MakeBoxSection(FVector(0, 0, 0), FVector(10, 10, 10))});
	const FVoxelMeshSceneProxy* Own = MakeExtraProxy(Second);
	// One section adds one vertex buffer and one index buffer, because this geometry belongs to
	// the component and not to the shared asset.
	EXPECT_EQ(NumBuffersCreated(), FirstUploads + 2);
	ASSERT_NE(Own->GetSections()[0], nullptr);
	EXPECT_NE(Own->GetSections()[0]->VertexBuffer, Later->GetSections()[0]->VertexBuffer);
	EXPECT_EQ(Own->GetSections()[0]->VertexBuffer->Vertices.Num(), 24);
}

TEST_P(VoxelMeshRendering, AProxyMadeAfterAnAssetsSectionsChangeDrawsTheNewSections)
{
	UVoxelMesh* Mesh = MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(100, 100, 100))});
	UVoxelMeshComponent* Component = NewObject<UVoxelMeshComponent>();
	Component->SetVoxelMesh(Mesh);
	MakeProxy(Component);

	// The first proxy is still alive here, so the buffers it draws have to outlast the asset's
	// switch to new render data.
	Mesh->SetDefaultMeshSections({MakeBoxSection(FVector(0, 0, 0), FVector(300, 300, 300)), MakeSection({FVector(1, 1, 1)}, {0, 0, 0})});
	const FVoxelMeshSceneProxy* After = MakeExtraProxy(Component);
	ASSERT_EQ(After->GetSections().Num(), 2);
	// Vertex 6 of the box builder lies on the far X side, so its coordinate tells the old box
	// (100) from the new one (300).
	EXPECT_EQ(After->GetSections()[0]->VertexBuffer->Vertices[6].Position.X, 300.f);
	// One vertex used three times is a triangle without area, but vertices and indices are both
	// present, so the slot is filled.
	EXPECT_NE(After->GetSections()[1], nullptr);
	ASSERT_EQ(Proxy->GetSections().Num(), 1);
	EXPECT_EQ(Proxy->GetSections()[0]->VertexBuffer->Vertices[6].Position.X, 100.f) << "the earlier proxy keeps what it was made with";
}

TEST_P(VoxelMeshRendering, AnAssetsBuffersGoOnTheRenderingThreadWithTheLastOfTheAssetAndItsProxies)
{
	for (const bool bAssetFirst : {false, true})
	{
		SCOPED_TRACE(bAssetFirst ? "asset collected while a proxy draws it" : "proxy deleted, then the asset collected");
		// Taken anew in each round, so the second order of destruction is measured on its own.
		const int32 Before = FRenderResource::GetNumInitializedResources();
		UVoxelMeshComponent* Component = MakeSixSectionComponent(nullptr, nullptr);
		// A weak pointer, so the test can see the asset being collected without keeping it alive.
		const TWeakObjectPtr<UVoxelMesh> Mesh = Component->GetVoxelMesh();
		MakeProxy(Component);
		const int32 WithBuffers = FRenderResource::GetNumInitializedResources();
		ASSERT_EQ(WithBuffers, Before + 12) << "vertex buffer, index buffer and vertex factory of four sections";
		// Points into the proxy's data, so it is used only in the branch where the proxy is still
		// alive.
		const FVoxelMeshProxySection* Box = Proxy->GetSections()[0];

		if (bAssetFirst)
		{
			// Nothing references the component or its asset any more; the proxy is no object.
			CollectGarbage(RF_NoFlags, true);
			FlushRenderingCommands();
			ASSERT_FALSE(Mesh.IsValid());
			// Shared ownership is what this shows: the asset object is gone, yet the four
			// sections' twelve resources remain because the proxy still refers to them.
			EXPECT_EQ(FRenderResource::GetNumInitializedResources(), WithBuffers) << "the proxy keeps what it draws";
			FMeshElementCollector Collector;
			CollectBatches(0b01, Collector);
			ASSERT_EQ(Collector.GetMeshBatchCount(0), 2);
			EXPECT_EQ(Collector.GetMeshBatches(0)[0].Mesh->Elements[0].IndexBuffer, Box->IndexBuffer);
			const TArray<uint8>* Indices = FNullDynamicRHI::GetBufferContents(Box->IndexBuffer->IndexBufferRHI.GetReference());
			ASSERT_NE(Indices, nullptr);
			EXPECT_EQ(Indices->Num(), 36 * 4);
		}
		else
		{
			// The opposite order: the proxy goes first, and the asset becomes the sole owner of
			// the buffers.
			DestroyProxy();
			EXPECT_EQ(FRenderResource::GetNumInitializedResources(), WithBuffers) << "the asset keeps its buffers";
		}

		// The last reference goes on the game thread; the buffers go on the rendering thread.
		std::unique_ptr<FRenderingThreadHold> Hold = GetParam() ? std::make_unique<FRenderingThreadHold>() : nullptr;
		if (bAssetFirst)
		{
			FVoxelMeshSceneProxy* Doomed = Proxy;
			// Cleared at once, so neither the next round nor TearDown deletes this proxy again.
			Proxy = nullptr;
			DeleteOnRenderingThread(Doomed);
		}
		else
		{
			// The component and its asset are unreachable, so this collection drops the last
			// reference to the buffers, and their release is queued behind the hold.
			CollectGarbage(RF_NoFlags, true);
			ASSERT_FALSE(Mesh.IsValid());
		}
		// Without a rendering thread there is no hold and queued commands run immediately, so
		// there is no moment in between to look at.
		if (Hold)
		{
			EXPECT_EQ(FRenderResource::GetNumInitializedResources(), WithBuffers) << "nothing is released before the rendering thread runs";
			Hold->Open();
		}
		FlushRenderingCommands();
		EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Before);
	}
}

TEST_P(VoxelMeshRendering, NewSectionsReachTheProxyOnTheRenderingThreadAndTheOldOnesGo)
{
	UMaterial* Material0 = NewObject<UMaterial>();
	UVoxelMeshComponent* Component = MakeSixSectionComponent(Material0, nullptr);
	UVoxelMesh* Asset = Component->GetVoxelMesh();
	// The component starts with a box of its own, which only its proxy draws.
	StoreOwnGeometry(Component, true, {MakeBoxSection(FVector(0, 0, 0), FVector(10, 10, 10))});
	// Read after the component got its own box but before any proxy exists, so the counts below
	// show what the proxy alone brings in.
	const int32 Before = FRenderResource::GetNumInitializedResources();
	MakeProxy(Component);
	ASSERT_EQ(Proxy->GetSections().Num(), 1);
	// Vertex buffer, index buffer and vertex factory of the one box.
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Before + 3);

	Component->SetVoxelMesh(Asset); // not registered: nothing is sent by itself
	{
		std::unique_ptr<FRenderingThreadHold> Hold = GetParam() ? std::make_unique<FRenderingThreadHold>() : nullptr;
		// Queued behind the hold, which has to be created first; otherwise the rendering thread
		// could swap the sections before the check below.
		Proxy->UpdateSections_GameThread(Component);
		if (Hold)
		{
			EXPECT_EQ(Proxy->GetSections().Num(), 1) << "frames queued before still draw the old sections";
			Hold->Open();
		}
	}
	FlushRenderingCommands();
	ASSERT_EQ(Proxy->GetSections().Num(), 6);
	// After the update the proxy refers to the asset's shared buffers and not to copies of them.
	EXPECT_EQ(Proxy->GetSections()[0]->VertexBuffer, &Asset->GetRenderData()->GetSections()[0]->VertexBuffer);
	EXPECT_EQ(Proxy->GetSections()[0]->Material, Material0);
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), Before + 12) << "the own box's buffers went, the asset's came";
	FMeshElementCollector Collector;
	CollectBatches(0b01, Collector);
	EXPECT_EQ(Collector.GetMeshBatchCount(0), 2);
}

namespace
{
// A headless world drawn through the renderer into a null RHI that counts the buffers it creates.
class VoxelMeshFrameChanges : public FWorldFixture
{
protected:
	void SetUp() override
	{
		// Commands still queued may use the current RHI, so they run before it is taken down.
		FlushRenderingCommands();
		RHIExit();
		// The counting RHI has to be in place before the world is set up, so that whatever the
		// world creates goes through it.
		RHIInit(new FCountingNullRHI());
		FWorldFixture::SetUp();
	}

	void TearDown() override
	{
		// The world and its proxies go while the RHI still exists; the flush then runs their
		// queued releases, and only after that is the RHI shut down.
		FWorldFixture::TearDown();
		FlushRenderingCommands();
		RHIExit();
	}

	static int32 NumBuffersCreated() { return static_cast<FCountingNullRHI*>(GDynamicRHI)->NumBuffersCreated.load(); }

	// Shows Frame on Component as an animation does, then runs an engine frame and draws the world.
	void ShowAndDraw(UVoxelMeshComponent* Component, UVoxelMesh* Frame)
	{
		// Setting the mesh does not draw by itself. The tick passes the change on to the rendering
		// side, and the frame drawn after it shows the new sections.
		Component->SetVoxelMesh(Frame);
		Tick();
		FSceneViewInitOptions View;
		View.ViewLocation = FVector(-500, 0, 0);
		View.ViewRectSize = FIntPoint(320, 200);
		FRendererModule& Renderer = FRendererModule::Get();
		Renderer.BeginFrame();
		Renderer.RenderWorld(GetWorld(), View);
		Renderer.EndFrame();
		// Waits for the whole frame, so buffer counts and draw records are complete when the
		// caller reads them.
		FlushRenderingCommands();
	}

	static const FNullRHIDrawRecord* FindDraw(const FVoxelMeshProxySection* Section)
	{
		for (const FNullRHIDrawRecord& Draw : static_cast<FNullDynamicRHI*>(GDynamicRHI)->GetLastFrameDraws())
		{
			// A draw is recognised by its index buffer. Components on one asset share that buffer,
			// in which case the first matching draw is returned. Null means that nothing drew the
			// section in the last frame.
			if (Draw.IndexBuffer.GetReference() == Section->IndexBuffer->IndexBufferRHI.GetReference())
			{
				return &Draw;
			}
		}
		return nullptr;
	}
};
} // namespace

TEST_F(VoxelMeshFrameChanges, AFrameChangePointsTheProxyAtTheFramesBuffersAndUploadsNothingOnceEachFrameWasShown)
{
	// Three frames: cubes of 20, 40 and 60 units, one section each.
	TArray<UVoxelMesh*> Frames;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		const float Edge = 20.f * float(Index + 1);
		Frames.Add(MakeSectionedMesh({MakeBoxSection(FVector(0, 0, 0), FVector(Edge, Edge, Edge))}));
	}
	AVoxelMeshActor* Walker = Spawn<AVoxelMeshActor>();
	AVoxelMeshActor* Stander = Spawn<AVoxelMeshActor>(FVector(0, 200, 0));
	UVoxelMeshComponent* Component = Walker->GetVoxelComponent();

	// Read after both actors are spawned, so the increases below come from the frames alone.
	const int32 Start = NumBuffersCreated();
	for (int32 Index = 0; Index < 3; ++Index)
	{
		ShowAndDraw(Component, Frames[Index]);
		// One vertex and one index buffer per frame: two more than Start after the first, four
		// after the second and six after the third.
		EXPECT_EQ(NumBuffersCreated(), Start + 2 * (Index + 1)) << "frame " << Index << " is uploaded when first shown";
	}
	const int32 Uploaded = NumBuffersCreated();
	// Remembered to show that later frame changes update this proxy in place and do not make a new
	// one.
	const FPrimitiveSceneProxy* Kept = Component->SceneProxy;
	ShowAndDraw(Stander->GetVoxelComponent(), Frames[1]);
	EXPECT_EQ(NumBuffersCreated(), Uploaded) << "another component on a shown frame uploads nothing";

	for (int32 Step = 0; Step < 6; ++Step)
	{
		// Goes through the three frames twice, starting with the step from the last frame back to
		// the first, as a looping animation does.
		UVoxelMesh* Frame = Frames[Step % 3];
		SCOPED_TRACE(testing::Message() << "step " << Step);
		ShowAndDraw(Component, Frame);
		EXPECT_EQ(NumBuffersCreated(), Uploaded);
		// The component's proxy draws the new frame: its sections, its bounds, its one draw.
		const FVoxelMeshSceneProxy* Proxy = static_cast<const FVoxelMeshSceneProxy*>(Component->SceneProxy);
		ASSERT_EQ(Proxy, Kept);
		ASSERT_EQ(Proxy->GetSections().Num(), 1);
		const FVoxelMeshProxySection* Section = Proxy->GetSections()[0];
		ASSERT_NE(Section, nullptr);
		EXPECT_EQ(Section->VertexBuffer, &Frame->GetRenderData()->GetSections()[0]->VertexBuffer);
		const float Edge = 20.f * float(Step % 3 + 1);
		// The box runs from the origin to Edge, so its half size is Edge / 2: 10, 20 and 30 units
		// for the three frames.
		EXPECT_TRUE(Proxy->GetLocalBounds().BoxExtent.Equals(FVector(Edge, Edge, Edge) * 0.5f));
		const FNullRHIDrawRecord* Draw = FindDraw(Section);
		ASSERT_NE(Draw, nullptr);
		EXPECT_EQ(Draw->NumPrimitives, 12u);
		ASSERT_GT(Draw->Streams.Num(), 0);
		// Stream 0 must be this frame's vertex buffer. A proxy that swapped its indices but kept
		// the old vertices would fail here.
		EXPECT_EQ(Draw->Streams[0].GetReference(), Section->VertexBuffer->VertexBufferRHI.GetReference());
	}
}
