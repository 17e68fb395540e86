/*
 * Draws one voxel mesh actor into an offscreen target and judges the result by its pixels and
 * triangle count. World points on the boxes and between them are projected to pixels, whose
 * colours must show the right material or the plain background. The pixels are read back by a
 * render command queued between RenderWorld and EndFrame, so they are valid only after the flush.
 */
#include "Materials/Material.h"
#include "OffscreenGL.h"
#include "Scene.h"
#include "VoxelComponentTestSupport.h"
#include "VoxelMeshActor.h"

namespace
{
// A headless world drawn by OpenGL into an offscreen target (skipped where EGL cannot run).
class VoxelMeshFrame : public TOffscreenGLFixture<FWorldFixture>
{
};
} // namespace

TEST_F(VoxelMeshFrame, AVoxelMeshActorIsDrawnSectionBySectionWithItsMaterials)
{
	FSceneLighting Lighting;
	Lighting.bDrawSky = false; // the background is then exactly the fog colour
	Lighting.FogDensity = 0.f;
	static_cast<FScene*>(GetWorld()->Scene)->SetLighting(Lighting);

	// A red box on the left, a white one on the right drawn with a green material, and a hidden one above.
	FVoxelMeshSection Hidden = MakeBoxSection(FVector(300, -30, 50), FVector(400, 30, 110), FColor(255, 0, 255, 255));
	Hidden.bSectionVisible = false;
	UVoxelMesh* Mesh = MakeSectionedMesh({MakeBoxSection(FVector(300, -80, -30), FVector(400, -20, 30), FColor(200, 30, 20, 255)),
		MakeBoxSection(FVector(300, 20, -30), FVector(400, 80, 30), FColor(255, 255, 255, 255)), Hidden});
	UMaterial* Green = NewObject<UMaterial>();
	Green->BaseColor = FLinearColor(0.f, 1.f, 0.f, 1.f);
	Green->bUseVertexColor = false;
	Green->UpdateRenderProxy();

	AVoxelMeshActor* Actor = Spawn<AVoxelMeshActor>();
	// The null entry leaves the first box without a material of its own, so its red has to come
	// from the vertex colours.
	Actor->GetVoxelComponent()->OverrideMaterials = {nullptr, Green};
	Actor->GetVoxelComponent()->SetVoxelMesh(Mesh);
	Tick();

	FSceneViewInitOptions ViewOptions;
	ViewOptions.FOV = 60.f;
	ViewOptions.ViewRectSize = FIntPoint(Width, Height);
	TArray<FColor> Pixels;
	FIntPoint Size;
	FRendererModule& Renderer = FRendererModule::Get();
	Renderer.BeginFrame();
	Renderer.RenderWorld(GetWorld(), ViewOptions);
	// The command writes to local variables by reference, so the flush below must finish before
	// they are read or go out of scope.
	ENQUEUE_RENDER_COMMAND(ReadVoxelFrame)([&Pixels, &Size]() { GDynamicRHI->RHIReadViewportPixels(Pixels, Size); });
	Renderer.EndFrame();
	FlushRenderingCommands();

	ASSERT_EQ(Size, FIntPoint(Width, Height));
	// Two visible boxes of 12 triangles each; the hidden one would make it 36.
	EXPECT_EQ(Renderer.GetLastFrameStats().NumTriangles, 24u) << "the hidden section is not drawn";
	const FSceneView View(nullptr, ViewOptions);
	const auto At = [&](const FVector& World)
	{
		const FIntPoint Pixel = FOffscreenGL::ProjectToPixel(View, World);
		return Pixels[Pixel.Y * Width + Pixel.X];
	};
	const FColor Red = At(FVector(300, -50, 0));
	const FColor Right = At(FVector(300, 50, 0));
	EXPECT_GT(Red.R, 2 * Red.G + 10) << int(Red.R) << " " << int(Red.G) << " " << int(Red.B);
	EXPECT_GT(Red.R, 2 * Red.B + 10) << int(Red.R) << " " << int(Red.G) << " " << int(Red.B);
	EXPECT_GT(Right.G, 2 * Right.R + 10) << int(Right.R) << " " << int(Right.G) << " " << int(Right.B);
	EXPECT_GT(Right.G, 2 * Right.B + 10) << int(Right.R) << " " << int(Right.G) << " " << int(Right.B);

	const FColor Fog = Lighting.FogColor.ToFColor(true);
	// The points lie on the hidden box's front face, in the gap between the visible boxes and near
	// a corner of the image.
	for (const FColor& Background : {At(FVector(300, 0, 80)), At(FVector(300, 0, 0)), Pixels[(Height - 2) * Width + 2]})
	{
		EXPECT_NEAR(Background.R, Fog.R, 1);
		EXPECT_NEAR(Background.G, Fog.G, 1);
		EXPECT_NEAR(Background.B, Fog.B, 1);
	}
}
