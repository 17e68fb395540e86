/*
 * Tests how the render scene keeps primitives and which of them a frame draws, using a null RHI
 * that records draws and buffer contents instead of showing an image. A test adds components from
 * the game thread, and RenderFrame runs a scene renderer as a render command, waits for it and
 * returns statistics, visibility masks and draw records. State owned by the rendering side is
 * looked at after a flush. Tests that add a component take it out again, which ends its proxy
 * before the fixture releases the scene.
 */
#include "RendererTestFixture.h"
#include "Materials/Material.h"
#include "PrimitiveSceneInfo.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "RHI/RHICommandList.h"
#include "SceneRenderer.h"

#include <cstring>

namespace
{
// Renders one frame of the scene for the views on the rendering thread and returns what it did.
struct FFrameResult
{
	FSceneRenderStats Stats;
	// One mask per primitive, indexed by its PackedIndex; bit N is set when view N sees it.
	TArray<uint32> VisibilityMasks;
	TArray<FNullRHIDrawRecord> Draws;
};

// The command gets the views by value but the result and the scene by pointer. That holds because
// the function does not return until the flush has run the command.
FFrameResult RenderFrame(FScene& Scene, const TArray<FSceneViewInitOptions>& Views)
{
	FFrameResult Result;
	FFrameResult* Out = &Result;
	FScene* ScenePtr = &Scene;
	ENQUEUE_RENDER_COMMAND(RenderTestFrame)
	(
		[Out, ScenePtr, Views](FRHICommandListImmediate& RHICmdList)
		{
			// Valid because the fixture starts the null RHI; with another RHI this cast would be
			// wrong.
			FNullDynamicRHI& RHI = *static_cast<FNullDynamicRHI*>(GDynamicRHI);
			RHI.ResetDrawLog();
			FMeshElementCollector Collector;
			FSceneRenderer Renderer(*ScenePtr, Views, 0.f, 0);
			Renderer.Render(RHICmdList, Collector);
			// Ends the frame before the draws are asked for, since GetLastFrameDraws is about a
			// finished frame. The log was reset above, so draws of an earlier call do not mix in.
			RHI.RHIEndFrame(true);
			Out->Stats = Renderer.GetStats();
			Out->VisibilityMasks = Renderer.GetVisibilityMasks();
			// Only mesh draws (the sky is drawn without an index buffer).
			for (const FNullRHIDrawRecord& Draw : RHI.GetLastFrameDraws())
			{
				if (Draw.IndexBuffer)
				{
					Out->Draws.Add(Draw);
				}
			}
		});
	FlushRenderingCommands();
	return Result;
}

FFrameResult RenderFrame(FScene& Scene, const FSceneViewInitOptions& View)
{
	TArray<FSceneViewInitOptions> Views;
	Views.Add(View);
	return RenderFrame(Scene, Views);
}

// Reads a draw's world position back from the "Primitive" uniform buffer bound to it. Without that
// buffer it gives NaN, which compares equal to no number and so cannot pass for a real position,
// as (0, 0, 0) could.
FVector OriginOf(const FNullRHIDrawRecord& Draw)
{
	const FRHIUniformBuffer* Buffer = FNullDynamicRHI::FindUniformBuffer(Draw, TEXT("Primitive"));
	if (!Buffer)
	{
		return FVector(NAN, NAN, NAN);
	}
	const FPrimitiveUniformShaderParameters* Parameters = reinterpret_cast<const FPrimitiveUniformShaderParameters*>(Buffer->GetContents());
	return Parameters->LocalToWorld.GetOrigin();
}
} // namespace

using FSceneTest = FRendererTest;

TEST_P(FSceneTest, AProxyLivesFromAddPrimitiveUntilRemovePrimitive)
{
	// The counters are shared by the whole program, so the test compares with the values before it
	// instead of with zero.
	const int32 ProxiesBefore = UTestMeshComponent::NumLiveProxies.load();
	const int32 ResourcesBefore = FRenderResource::GetNumInitializedResources();
	UTestMeshComponent* Box = MakeBox(FVector(500.f, 0.f, 0.f));

	Scene->AddPrimitive(Box);
	// Checked before the flush: the proxy pointer and GetNumPrimitives change on the calling
	// thread at once, while GetPrimitives and the resource count are looked at after the rendering
	// side has caught up.
	ASSERT_NE(Box->SceneProxy, nullptr);
	EXPECT_EQ(Scene->GetNumPrimitives(), 1);
	FlushRenderingCommands();
	EXPECT_EQ(UTestMeshComponent::NumLiveProxies.load(), ProxiesBefore + 1);
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), ResourcesBefore + 3); // vertex, index buffer, factory
	EXPECT_EQ(Scene->GetPrimitives().Num(), 1);
	EXPECT_EQ(Box->SceneProxy->GetPrimitiveSceneInfo(), Scene->GetPrimitives()[0]);

	Scene->RemovePrimitive(Box);
	// The component lets go of its proxy immediately, but the proxy's own end is checked after the
	// flush, because render commands queued earlier may still use it.
	EXPECT_EQ(Box->SceneProxy, nullptr);
	EXPECT_EQ(Scene->GetNumPrimitives(), 0);
	FlushRenderingCommands();
	EXPECT_EQ(UTestMeshComponent::NumLiveProxies.load(), ProxiesBefore);
	EXPECT_EQ(FRenderResource::GetNumInitializedResources(), ResourcesBefore);
	EXPECT_EQ(Scene->GetPrimitives().Num(), 0);
}

// Updating and removing must also do nothing for a component that never got a proxy, since the
// caller makes the same calls for it.
TEST_P(FSceneTest, AComponentWithoutGeometryMakesNoProxyAndStaysOut)
{
	UTestMeshComponent* Empty = NewObject<UTestMeshComponent>(GetTransientPackage());
	Scene->AddPrimitive(Empty);
	Scene->UpdatePrimitiveTransform(Empty);
	Scene->RemovePrimitive(Empty);
	FlushRenderingCommands();

	EXPECT_EQ(Empty->SceneProxy, nullptr);
	EXPECT_EQ(Scene->GetNumPrimitives(), 0);
	EXPECT_EQ(Scene->GetPrimitives().Num(), 0);
}

TEST_P(FSceneTest, RemovingOnePrimitiveKeepsTheOthersFindable)
{
	UTestMeshComponent* Boxes[3] = {
		MakeBox(FVector(300.f, 0.f, 0.f)), MakeBox(FVector(600.f, 0.f, 0.f)), MakeBox(FVector(900.f, 0.f, 0.f))};
	for (UTestMeshComponent* Box : Boxes)
	{
		Scene->AddPrimitive(Box);
	}
	// Takes out the first entry, so the packed arrays have to close a gap and at least one
	// remaining primitive gets a new index.
	Scene->RemovePrimitive(Boxes[0]);
	FlushRenderingCommands();

	ASSERT_EQ(Scene->GetPrimitives().Num(), 2);
	for (int32 Index = 1; Index < 3; ++Index)
	{
		const FPrimitiveSceneInfo* Info = Boxes[Index]->SceneProxy->GetPrimitiveSceneInfo();
		ASSERT_NE(Info, nullptr);
		// The stored index must lead back to the same primitive, and the bounds array must have
		// moved in step with it; a stale index would cull one box by the bounds of another.
		EXPECT_EQ(Scene->GetPrimitives()[Info->PackedIndex], Info);
		EXPECT_TRUE(Scene->GetPrimitiveBounds()[Info->PackedIndex].Origin.Equals(Boxes[Index]->Bounds.Origin));
	}
	Scene->RemovePrimitive(Boxes[1]);
	Scene->RemovePrimitive(Boxes[2]);
}

TEST_P(FSceneTest, MovingAComponentMovesItsProxyWithoutReplacingIt)
{
	UTestMeshComponent* Box = MakeBox(FVector(500.f, 0.f, 0.f));
	Scene->AddPrimitive(Box);
	// Kept for comparison after the move: the same pointer means that the transform was updated in
	// place, without building the buffers again.
	FPrimitiveSceneProxy* Proxy = Box->SceneProxy;

	Box->SetWorldLocation(FVector(800.f, 100.f, -50.f));
	// The bounds are computed from the new location before the scene is told, as the scene's copy
	// is checked below as well.
	Box->UpdateBounds();
	Scene->UpdatePrimitiveTransform(Box);
	FlushRenderingCommands();

	EXPECT_EQ(Box->SceneProxy, Proxy);
	EXPECT_TRUE(Proxy->GetLocalToWorld().GetOrigin().Equals(FVector(800.f, 100.f, -50.f)));
	EXPECT_TRUE(Proxy->GetBounds().Origin.Equals(FVector(800.f, 100.f, -50.f)));
	EXPECT_TRUE(Scene->GetPrimitiveBounds()[0].Origin.Equals(FVector(800.f, 100.f, -50.f)));
	Scene->RemovePrimitive(Box);
}

TEST_P(FSceneTest, TheNullRHIHoldsTheBytesAProxyUploaded)
{
	UTestMeshComponent* Box = MakeBox(FVector(500.f, 0.f, 0.f));
	Scene->AddPrimitive(Box);
	FlushRenderingCommands();
	const FTestMeshSceneProxy* Proxy = static_cast<const FTestMeshSceneProxy*>(Box->SceneProxy);

	const TArray<uint8>* VertexBytes = FNullDynamicRHI::GetBufferContents(Proxy->VertexBuffer.VertexBufferRHI.GetReference());
	const TArray<uint8>* IndexBytes = FNullDynamicRHI::GetBufferContents(Proxy->IndexBuffer.IndexBufferRHI.GetReference());
	ASSERT_NE(VertexBytes, nullptr);
	ASSERT_NE(IndexBytes, nullptr);
	// Four vertices for each of six faces make 24, at 48 bytes each 1152 bytes; twelve triangles
	// make 36 indices, at 4 bytes each 144.
	ASSERT_EQ(VertexBytes->Num(), 24 * 48);
	ASSERT_EQ(IndexBytes->Num(), 36 * 4);
	EXPECT_EQ(std::memcmp(VertexBytes->GetData(), Proxy->VertexBuffer.Vertices.GetData(), VertexBytes->Num()), 0);
	EXPECT_EQ(std::memcmp(IndexBytes->GetData(), Box->Indices.GetData(), IndexBytes->Num()), 0);
	// The first vertex: corner (-50, -50, -50) of the -Y face, normal (0, -1, 0) packed, red-ish colour.
	const FTestRenderVertex& First = *reinterpret_cast<const FTestRenderVertex*>(VertexBytes->GetData());
	EXPECT_EQ(First.Position[0], -50.f);
	// Packing maps -1 to 0 and 0 to 127, so the normal (0, -1, 0) becomes 127, 0, 127.
	EXPECT_EQ(First.TangentZ, FPackedNormal(127, 0, 127, 255));
	EXPECT_EQ(First.Color, FColor(200, 40, 30, 255));
	Scene->RemovePrimitive(Box);
}

TEST_P(FSceneTest, OnlyPrimitivesInsideTheViewFrustumAreDrawn)
{
	// The view sits at the origin looking along +X with a 90 degree field of view.
	struct FCase
	{
		const char* Where;
		FVector Location;
		bool bDrawn;
	};
	// At 90 degrees the side edges run 45 degrees off the axis, so at X = 1000 the left one is at
	// Y = -1000. The straddling box is centred outside it at -1040 but reaches -990, and so must
	// still be drawn: culling goes by the bounds and not the centre.
	const FCase Cases[] = {
		{"ahead", FVector(1000.f, 0.f, 0.f), true},
		{"behind", FVector(-1000.f, 0.f, 0.f), false},
		{"far to the right", FVector(1000.f, 3000.f, 0.f), false},
		{"far above", FVector(1000.f, 0.f, 3000.f), false},
		{"straddling the left edge", FVector(1000.f, -1040.f, 0.f), true},
		{"very far ahead", FVector(500000.f, 0.f, 0.f), true},
		{"around the camera", FVector(0.f, 0.f, 0.f), true},
	};
	for (const FCase& Case : Cases)
	{
		UTestMeshComponent* Box = MakeBox(Case.Location);
		Scene->AddPrimitive(Box);
		const FFrameResult Frame = RenderFrame(*Scene, LookingAlongX());
		EXPECT_EQ(Frame.Draws.Num(), Case.bDrawn ? 1 : 0) << Case.Where;
		EXPECT_EQ(Frame.Stats.NumVisiblePrimitives, Case.bDrawn ? 1 : 0) << Case.Where;
		// Looks at the draw just when there is one, so a wrong count is reported above without
		// indexing an empty array.
		if (Case.bDrawn && Frame.Draws.Num() == 1)
		{
			EXPECT_EQ(Frame.Draws[0].NumPrimitives, 12u) << Case.Where;
			EXPECT_TRUE(OriginOf(Frame.Draws[0]).Equals(Case.Location)) << Case.Where;
		}
		// Empties the scene for the next case, whose expected counts are for a single box.
		Scene->RemovePrimitive(Box);
	}
}

TEST_P(FSceneTest, EachViewGetsItsOwnVisibilityBitAndBatches)
{
	UTestMeshComponent* Ahead = MakeBox(FVector(1000.f, 0.f, 0.f));
	UTestMeshComponent* Behind = MakeBox(FVector(-1000.f, 0.f, 0.f));
	Scene->AddPrimitive(Ahead);
	Scene->AddPrimitive(Behind);
	TArray<FSceneViewInitOptions> Views;
	Views.Add(LookingAlongX(FVector(0.f, 0.f, 0.f), 0.f));
	// Turned right round from the first view, so each view sees one of the two boxes.
	Views.Add(LookingAlongX(FVector(0.f, 0.f, 0.f), 180.f));

	const FFrameResult Frame = RenderFrame(*Scene, Views);

	const int32 AheadIndex = Ahead->SceneProxy->GetPrimitiveSceneInfo()->PackedIndex;
	const int32 BehindIndex = Behind->SceneProxy->GetPrimitiveSceneInfo()->PackedIndex;
	// View 0 sets bit 0, giving 1, and view 1 sets bit 1, giving 2. A value of 3 would mean that
	// both views see the box.
	EXPECT_EQ(Frame.VisibilityMasks[AheadIndex], 1u);
	EXPECT_EQ(Frame.VisibilityMasks[BehindIndex], 2u);
	EXPECT_EQ(Frame.Stats.NumMeshBatches, 2);
	ASSERT_EQ(Frame.Draws.Num(), 2);
	EXPECT_TRUE(OriginOf(Frame.Draws[0]).Equals(Ahead->GetComponentLocation())); // view 0 draws first
	EXPECT_TRUE(OriginOf(Frame.Draws[1]).Equals(Behind->GetComponentLocation()));
	Scene->RemovePrimitive(Ahead);
	Scene->RemovePrimitive(Behind);
}

TEST_P(FSceneTest, HiddenComponentsAreCulledByTheirViewRelevance)
{
	UTestMeshComponent* Box = MakeBox(FVector(1000.f, 0.f, 0.f));
	// Set before the box is added, at a place where a visible box is drawn, so being hidden is
	// what keeps it out of the frame.
	Box->SetHiddenInGame(true);
	Scene->AddPrimitive(Box);

	const FFrameResult Frame = RenderFrame(*Scene, LookingAlongX());
	EXPECT_EQ(Frame.Draws.Num(), 0);
	EXPECT_EQ(Frame.Stats.NumVisiblePrimitives, 0);
	Scene->RemovePrimitive(Box);
}

TEST_P(FSceneTest, AMirroringTransformSwapsTheCulledFace)
{
	UTestMeshComponent* Box = MakeBox(FVector(1000.f, 0.f, 0.f));
	UMaterial* OneSided = NewObject<UMaterial>(GetTransientPackage());
	// A two-sided material may turn culling off altogether, and then there would be no culled face
	// to compare.
	OneSided->TwoSided = false;
	OneSided->UpdateRenderProxy();
	Box->Material = OneSided;
	Scene->AddPrimitive(Box);
	const FFrameResult Normal = RenderFrame(*Scene, LookingAlongX());
	Scene->RemovePrimitive(Box);

	// A negative scale on one axis reverses the winding of the triangles as seen on screen, so the
	// opposite cull mode is needed to keep showing the outside of the box.
	Box->SetWorldScale3D(FVector(-1.f, 1.f, 1.f));
	Box->UpdateBounds();
	// The box was removed and is added again, so this frame uses a new proxy made with the
	// mirrored transform.
	Scene->AddPrimitive(Box);
	const FFrameResult Mirrored = RenderFrame(*Scene, LookingAlongX());
	Scene->RemovePrimitive(Box);

	ASSERT_EQ(Normal.Draws.Num(), 1);
	ASSERT_EQ(Mirrored.Draws.Num(), 1);
	EXPECT_NE(Normal.Draws[0].State.CullMode, CM_None);
	EXPECT_NE(Mirrored.Draws[0].State.CullMode, CM_None);
	EXPECT_NE(Normal.Draws[0].State.CullMode, Mirrored.Draws[0].State.CullMode);
}

// Runs each test above twice, once for each value of the fixture's parameter.
INSTANTIATE_TEST_SUITE_P(BothModes, FSceneTest, ::testing::Bool(), RenderModeName);
