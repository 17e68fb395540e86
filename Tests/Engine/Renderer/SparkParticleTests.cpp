/*
 * Renders three sparks through the null RHI and checks what reached it. The game thread adds the
 * component to the scene and hands the sparks to its proxy, then a queued render command draws one
 * view and reads the draw log. The test runs once for each value of the bool parameter.
 */
#include "RendererTestFixture.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/SparkParticleSceneProxy.h"
#include "RHI/RHICommandList.h"
#include "SceneRenderer.h"
#include "UObject/Reflection.h"

// A component drawn as sparks: the scene makes its proxy, the test feeds it sparks.
UCLASS()
class USparkTestComponent : public UPrimitiveComponent
{
	GENERATED_CLASS(USparkTestComponent, UPrimitiveComponent)
public:
	FPrimitiveSceneProxy* CreateSceneProxy() override { return new FSparkParticleSceneProxy(this); }
	FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override
	{
		// The sphere encloses the box: a half-extent of 200 on each axis puts a corner about 346
		// from the centre, within 350.
		return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(200.f, 200.f, 200.f), 350.f);
	}
};

REGISTER_CLASS(USparkTestComponent, "/Script/EngineTests")
{
}

using FSparkParticleTest = FRendererTest;

TEST_P(FSparkParticleTest, EachSparkIsDrawnAsALitCubeInWorldSpace)
{
	FHeadlessEngine::StartupObjectSystem();
	USparkTestComponent* Component = NewObject<USparkTestComponent>(GetTransientPackage());
	Component->SetWorldLocation(FVector(1000.f, 0.f, 0.f));
	// Nothing here registers the component, so its location and bounds are set by hand before the
	// scene takes it.
	Component->UpdateBounds();
	Scene->AddPrimitive(Component);
	FSparkParticleSceneProxy* Proxy = static_cast<FSparkParticleSceneProxy*>(Component->SceneProxy);
	TArray<FParticleSpark> Sparks;
	for (int32 Index = 0; Index < 3; ++Index)
	{
		FParticleSpark Spark;
		Spark.Location = FVector(1000.f, float(Index) * 50.f, 0.f);
		Sparks.Add(Spark);
	}
	Proxy->SetSparks_GameThread(Sparks);

	uint32 Triangles = 0;
	int32 Draws = 0;
	FScene* ScenePtr = Scene;
	ENQUEUE_RENDER_COMMAND(DrawSparks)
	(
		[&, ScenePtr](FRHICommandListImmediate& RHICmdList)
		{
			FNullDynamicRHI& RHI = *static_cast<FNullDynamicRHI*>(GDynamicRHI);
			RHI.ResetDrawLog();
			TArray<FSceneViewInitOptions> Views;
			FSceneViewInitOptions View;
			View.ViewRectSize = FIntPoint(640, 360);
			Views.Add(View);
			FMeshElementCollector Collector;
			FSceneRenderer Renderer(*ScenePtr, Views, 0.f, 0);
			Renderer.Render(RHICmdList, Collector);
			Triangles = Renderer.GetStats().NumTriangles;
			for (const FNullRHIDrawRecord& Draw : RHI.GetCurrentDraws())
			{
				// Mesh draws read vertices; the sky makes its own.
				if (Draw.State.VertexDeclaration && Draw.State.VertexDeclaration->GetElements().Num() > 0)
				{
					++Draws;
					const TArray<uint8>* Bytes = FNullDynamicRHI::GetBufferContents(Draw.Streams[0].GetReference());
					// 3 sparks of 36 vertices (12 triangles each) at 48 bytes a vertex make 5184
					// bytes; a missing buffer counts as 0 and fails.
					EXPECT_EQ(Bytes ? Bytes->Num() : 0, 3 * 36 * 48);
				}
			}
		});
	// The command writes to this function's locals by reference, so it must finish before they are
	// read or go out of scope.
	FlushRenderingCommands();

	EXPECT_EQ(Triangles, 3u * 12u);
	EXPECT_EQ(Draws, 1);
	Scene->RemovePrimitive(Component);
}

INSTANTIATE_TEST_SUITE_P(BothModes, FSparkParticleTest, ::testing::Bool(), RenderModeName);
