/*
 * Draws frames with the OpenGL RHI into an offscreen target and judges them by their pixels. The
 * fixture brings up OpenGL, then the rendering thread, then a scene; a test lights the scene,
 * renders between BeginFrame and EndFrame, and flushes before it looks at the outcome. One test
 * goes through a PNG on disk, the other copies the viewport on the rendering thread. A view built
 * from the same options tells which pixel shows a given point of the world.
 */
#include "OffscreenGL.h"
#include "Rendering/Canvas.h"
#include "Scene.h"
#include "TestMeshComponent.h"
#include "TestTempFolder.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdio>

namespace
{
struct FImage
{
	int Width = 0;
	int Height = 0;
	std::vector<uint8> Rgba;

	// Does no range check: X and Y must lie inside the loaded image.
	FColor At(int X, int Y) const
	{
		const uint8* Pixel = &Rgba[(size_t(Y) * Width + X) * 4];
		return FColor(Pixel[0], Pixel[1], Pixel[2], Pixel[3]);
	}
};

// On failure it returns false and leaves Rgba as it was. The decoder is asked for four channels,
// which the size of the copy and the addressing in At rely on.
bool LoadPNG(const std::string& Path, FImage& Out)
{
	int Channels = 0;
	unsigned char* Data = stbi_load(Path.c_str(), &Out.Width, &Out.Height, &Channels, 4);
	if (!Data)
	{
		return false;
	}
	Out.Rgba.assign(Data, Data + size_t(Out.Width) * Out.Height * 4);
	stbi_image_free(Data);
	return true;
}

// One headless frame through the whole path: scene, proxy, batches, OpenGL RHI, canvas, PNG.
class FHeadlessFrameTest : public TOffscreenGLFixture<::testing::Test>
{
protected:
	void SetUp() override
	{
		TOffscreenGLFixture::SetUp();
		// A skip or fatal failure in the base SetUp ends just that function, so it has to be asked
		// for here before using an OpenGL that may not be there.
		if (!IsSkipped() && !HasFatalFailure())
		{
			StartRenderingThread();
			Scene = new FScene(nullptr, GMaxRHIFeatureLevel);
		}
	}

	void TearDown() override
	{
		// TearDown also runs after a skipped SetUp, when Scene is still null. The scene goes
		// before the base class takes down what it was rendered with.
		if (Scene)
		{
			Scene->Release();
		}
		TOffscreenGLFixture::TearDown();
	}

	FScene* Scene = nullptr;
};
} // namespace

TEST_F(FHeadlessFrameTest, ALitBoxShowsItsColourShadedByFaceAgainstTheFogBackground)
{
	FSceneLighting Lighting;
	Lighting.SunDirection = FVector(0.f, -0.5f, 1.f); // from above, a little from -Y
	Lighting.bDrawSky = false;                        // the background is then exactly the fog colour
	Lighting.FogDensity = 0.f;
	Scene->SetLighting(Lighting);

	UTestMeshComponent* Box = NewObject<UTestMeshComponent>(GetTransientPackage());
	Box->AddBox(FVector(-50.f, -50.f, -50.f), FVector(50.f, 50.f, 50.f), FColor(210, 40, 30, 255));
	Box->SetWorldLocation(FVector(400.f, 0.f, 0.f));
	Box->UpdateBounds();
	Scene->AddPrimitive(Box);

	FSceneViewInitOptions ViewOptions;
	ViewOptions.ViewLocation = FVector(0.f, -200.f, 200.f);
	// From (0, -200, 200) to the box at (400, 0, 0): yaw is atan(200 / 400) = 26.57 degrees, and
	// pitch is -atan(200 / 447.2) = -24.1.
	ViewOptions.ViewRotation = FRotator(-24.1f, 26.57f, 0.f); // at the box
	ViewOptions.FOV = 60.f;
	ViewOptions.ViewRectSize = FIntPoint(Width, Height);

	FCanvas& Canvas = FRendererModule::Get().GetCanvas();
	const FTestTempFolder Folder;
	const std::string Path = std::string(*Folder.Path("headless_frame_test.png"));
	FRendererModule& Renderer = FRendererModule::Get();
	Renderer.BeginFrame();
	Renderer.RenderScene(Scene, ViewOptions);
	Canvas.DrawRect(FVector2D(8.f, 8.f), FVector2D(40.f, 20.f), FLinearColor(0.f, 1.f, 0.f, 1.f));
	Renderer.RequestScreenshot(FString(Path.c_str()));
	Renderer.EndFrame();
	// The frame runs on the rendering thread; without this wait the screenshot's result and file
	// could be read before they exist.
	FlushRenderingCommands();

	FString Error;
	ASSERT_TRUE(Renderer.GetScreenshotResult(Error)) << *Error;
	FImage Image;
	ASSERT_TRUE(LoadPNG(Path, Image));
	ASSERT_EQ(Image.Width, Width);
	ASSERT_EQ(Image.Height, Height);
	EXPECT_EQ(Renderer.GetLastFrameStats().NumVisiblePrimitives, 1);
	// Six faces of two triangles each.
	EXPECT_EQ(Renderer.GetLastFrameStats().NumTriangles, 12u);

	const FSceneView View(nullptr, ViewOptions);
	const auto ColourAt = [&](const FVector& World)
	{
		const FIntPoint Pixel = FOffscreenGL::ProjectToPixel(View, World);
		return Image.At(Pixel.X, Pixel.Y);
	};
	// The centres of the three faces turned to the camera; the box reaches from 350 to 450 in X
	// and from -50 to 50 in Y and Z.
	const FColor Top = ColourAt(FVector(400.f, 0.f, 50.f));
	const FColor Side = ColourAt(FVector(400.f, -50.f, 0.f));
	const FColor Front = ColourAt(FVector(350.f, 0.f, 0.f));
	for (const FColor& Face : {Top, Side, Front})
	{
		EXPECT_GT(Face.R, 2 * Face.G) << int(Face.R) << " " << int(Face.G) << " " << int(Face.B);
		EXPECT_GT(Face.R, 2 * Face.B) << int(Face.R) << " " << int(Face.G) << " " << int(Face.B);
	}
	// Facing the sun more is brighter: top, then the -Y side, then the -X side in shadow.
	EXPECT_GT(Top.R, Side.R + 10);
	EXPECT_GT(Side.R, Front.R + 10);

	const FColor Fog = Lighting.FogColor.ToFColor(true);
	const FColor Corner = Image.At(Width - 2, Height - 2);
	EXPECT_NEAR(Corner.R, Fog.R, 1);
	EXPECT_NEAR(Corner.G, Fog.G, 1);
	EXPECT_NEAR(Corner.B, Fog.B, 1);

	EXPECT_EQ(Image.At(20, 16), FColor(0, 255, 0, 255)); // the canvas rectangle, over the world
	Scene->RemovePrimitive(Box);
}

TEST_F(FHeadlessFrameTest, TheSkyFillsTheBackgroundBrighterTowardsTheSun)
{
	FSceneLighting Lighting;
	Lighting.SunDirection = FVector(1.f, 0.f, 0.3f); // low, ahead
	Scene->SetLighting(Lighting);
	FSceneViewInitOptions ViewOptions;
	ViewOptions.ViewRotation = FRotator(10.f, 0.f, 0.f);
	ViewOptions.ViewRectSize = FIntPoint(Width, Height);

	TArray<FColor> Pixels;
	FIntPoint Size;
	FRendererModule& Renderer = FRendererModule::Get();
	Renderer.BeginFrame();
	Renderer.RenderScene(Scene, ViewOptions);
	// Queued before EndFrame so that the pixels are read while this frame is still the current
	// one. The command writes into locals by reference, so the flush below has to come before they
	// are read or go out of scope.
	ENQUEUE_RENDER_COMMAND(ReadFrame)([&Pixels, &Size]() { GDynamicRHI->RHIReadViewportPixels(Pixels, Size); });
	Renderer.EndFrame();
	FlushRenderingCommands();

	ASSERT_EQ(Size, FIntPoint(Width, Height));
	const FSceneView View(nullptr, ViewOptions);
	// The sun's direction (1, 0, 0.3) multiplied by 100000, a point far enough away to stand for
	// the sun itself.
	const FIntPoint SunPixel = FOffscreenGL::ProjectToPixel(View, FVector(100000.f, 0.f, 30000.f));
	const FColor AtSun = Pixels[SunPixel.Y * Width + SunPixel.X];
	const FColor AwayFromSun = Pixels[5 * Width + 5];
	EXPECT_GT(int(AtSun.R) + AtSun.G + AtSun.B, int(AwayFromSun.R) + AwayFromSun.G + AwayFromSun.B + 30);
	EXPECT_GE(AwayFromSun.B, AwayFromSun.R); // blue sky overhead
}
