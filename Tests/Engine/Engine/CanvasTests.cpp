/*
 * Checks what is recorded when a canvas is drawn on, along both ways in: a HUD drawn by the engine
 * during a frame, and a canvas that a test sets up and draws on directly. Drawing leaves a list of
 * items in call order, so the tests compare kinds, positions and colours instead of pixels.
 */
#include "InputTestFixture.h"

#include "Canvas/Canvas.h"

namespace
{
class HUDCanvas : public FPlayerWorldFixture
{
protected:
	void SetUp() override
	{
		FPlayerWorldFixture::SetUp();
		// Set after the base set-up, which provides the engine. The hook sends what the HUD draws
		// into Frame, where the test can read it.
		GetEngine()->DrawHUDHook = [this](AHUD* HUD) { UCanvas::DrawHUD(HUD, Frame); };
	}

	FCanvas Frame = FCanvas(FIntPoint(1280, 720));
};
} // namespace

TEST_F(HUDCanvas, TheHudDrawsTextAndRectanglesIntoTheFrameRecord)
{
	Tick(1);
	EXPECT_TRUE(Frame.GetItems().IsEmpty()) << "the HUD draws nothing until its flag is set";
	GetTestHUD()->bShowDebug = true;
	Tick(1);
	const TArray<FCanvasItem>& Items = Frame.GetItems();
	ASSERT_EQ(Items.Num(), 2);
	EXPECT_EQ(Items[0].Kind, FCanvasItem::EKind::Text);
	EXPECT_EQ(Items[0].Text, FString(TEXT("Debug")));
	EXPECT_EQ(Items[0].Position, FVector2D(20.f, 30.f));
	EXPECT_EQ(Items[0].Scale, 2.f);
	EXPECT_EQ(Items[0].Color.G, 1.f);
	EXPECT_EQ(Items[1].Kind, FCanvasItem::EKind::Rect);
	EXPECT_EQ(Items[1].Position, FVector2D(10.f, 20.f));
	EXPECT_EQ(Items[1].Size, FVector2D(200.f, 40.f));
	EXPECT_EQ(Items[1].Color.A, 0.5f);
	EXPECT_EQ(GetTestHUD()->Canvas, nullptr) << "the canvas is the HUD's only while it draws";
}

TEST(Canvas, RecordsIntoItsOwnRecordAndProjectsThroughItsView)
{
	FHeadlessEngine::StartupObjectSystem();
	UCanvas* Canvas = NewObject<UCanvas>(GetTransientPackage(), UCanvas::StaticClass());
	FMinimalViewInfo View;
	View.Location = FVector(-500.f, 0.f, 0.f);
	View.FOV = 90.f;
	// No frame record is passed, so the items are read from the canvas itself.
	Canvas->Init(800, 600, nullptr, &View);
	EXPECT_EQ(Canvas->ClipX, 800.f);
	EXPECT_EQ(Canvas->ClipY, 600.f);

	Canvas->OrgX = 5.f;
	Canvas->SetDrawColor(255, 0, 0);
	const float Height = Canvas->DrawText(TEXT("two\nlines"), 10.f, 10.f);
	Canvas->K2_DrawBox(FVector2D(0.f, 0.f), FVector2D(10.f, 10.f));
	const TArray<FCanvasItem>& Items = Canvas->GetDrawnItems();
	// The two lines of text are recorded as a single item, so 1 + 4 makes 5.
	ASSERT_EQ(Items.Num(), 5) << "the text and the four sides of the box";
	EXPECT_EQ(Items[0].Position, FVector2D(15.f, 10.f)) << "draws are offset by the origin";
	EXPECT_EQ(Items[0].Color.R, 1.f);
	float Width = 0.f;
	float TextHeight = 0.f;
	Canvas->StrLen(TEXT("two\nlines"), Width, TextHeight);
	EXPECT_EQ(Height, TextHeight);
	EXPECT_GT(Width, 0.f);
	EXPECT_EQ(Items[1].Kind, FCanvasItem::EKind::Line);

	const FVector Centre = Canvas->Project(FVector(0.f, 0.f, 0.f));
	EXPECT_NEAR(Centre.X, 400.f, 1e-3f);
	EXPECT_NEAR(Centre.Y, 300.f, 1e-3f);
	EXPECT_EQ(Centre.Z, 1.f);
	// At a distance of 500 the edge of the view is 500 to the side. 250 is half of that, so X is
	// 400 + 0.5 * 400 = 600.
	const FVector Right = Canvas->Project(FVector(0.f, 250.f, 0.f));
	EXPECT_NEAR(Right.X, 600.f, 1e-2f) << "half way to the edge of a 90 degree view at 500";
	// Z tells the cases apart: 1 for the point in view above, 0 here.
	EXPECT_EQ(Canvas->Project(FVector(-1000.f, 0.f, 0.f)), FVector::ZeroVector) << "behind the camera";

	Canvas->Reset();
	EXPECT_TRUE(Canvas->GetDrawnItems().IsEmpty());
}
