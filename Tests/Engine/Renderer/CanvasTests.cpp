/*
 * Checks the two halves of canvas drawing: FCanvas records rectangles, text and lines as items,
 * and FCanvasRenderer::BuildTriangles turns these items into coloured vertices. Triangles are
 * built on the CPU, so no RHI is started. Text sizes come from MeasureText, which the checks of
 * text bounds rely on.
 */
#include "CanvasRenderer.h"
#include "Rendering/Canvas.h"

#include <gtest/gtest.h>

TEST(Canvas, KeepsItsItemsInDrawingOrderUntilCleared)
{
	FCanvas Canvas(FIntPoint(800, 600));
	Canvas.DrawRect(FVector2D(10.f, 20.f), FVector2D(30.f, 40.f), FLinearColor(1.f, 0.f, 0.f, 0.5f));
	Canvas.DrawText(TEXT("Health 100"), FVector2D(5.f, 5.f), FLinearColor(1.f, 1.f, 1.f, 1.f), 2.f);
	Canvas.DrawLine(FVector2D(0.f, 0.f), FVector2D(100.f, 0.f), FLinearColor(0.f, 1.f, 0.f, 1.f), 3.f);

	const TArray<FCanvasItem>& Items = Canvas.GetItems();
	ASSERT_EQ(Items.Num(), 3);
	EXPECT_EQ(Items[0].Kind, FCanvasItem::EKind::Rect);
	EXPECT_EQ(Items[0].Size, FVector2D(30.f, 40.f));
	EXPECT_EQ(Items[1].Kind, FCanvasItem::EKind::Text);
	EXPECT_EQ(Items[1].Text, TEXT("Health 100"));
	// A text item stores its measured size at the scale it was drawn with, here 2.
	EXPECT_EQ(Items[1].Size, Canvas.MeasureText(TEXT("Health 100"), 2.f));
	EXPECT_EQ(Items[2].Kind, FCanvasItem::EKind::Line);
	EXPECT_EQ(Items[2].Thickness, 3.f);

	Canvas.Clear();
	EXPECT_EQ(Canvas.GetItems().Num(), 0);
}

TEST(Canvas, TextMeasuresWithTheBuiltInFontAndScalesLinearly)
{
	FCanvas Canvas;
	const FVector2D One = Canvas.MeasureText(TEXT("Score"), 1.f);
	const FVector2D Two = Canvas.MeasureText(TEXT("Score"), 2.f);
	EXPECT_GT(One.X, 15.f);
	EXPECT_GT(One.Y, 5.f);
	EXPECT_FLOAT_EQ(Two.X, One.X * 2.f);
	EXPECT_FLOAT_EQ(Two.Y, One.Y * 2.f);
	EXPECT_GT(Canvas.MeasureText(TEXT("Score\nLine two"), 1.f).Y, One.Y);
	// Empty text has no height either, not that of one line.
	EXPECT_EQ(Canvas.MeasureText(TEXT(""), 1.f), FVector2D(0.f, 0.f));
}

TEST(CanvasRenderer, ItemsBecomeTrianglesInsideTheirRectangles)
{
	FCanvas Canvas;
	Canvas.DrawRect(FVector2D(10.f, 20.f), FVector2D(30.f, 40.f), FLinearColor(1.f, 0.f, 0.f, 1.f));
	Canvas.DrawText(TEXT("AB"), FVector2D(100.f, 50.f), FLinearColor(1.f, 1.f, 1.f, 1.f), 3.f);
	Canvas.DrawLine(FVector2D(5.f, 5.f), FVector2D(5.f, 5.f), FLinearColor(1.f, 1.f, 1.f, 1.f)); // zero length: nothing

	TArray<FCanvasVertex> Vertices;
	FCanvasRenderer::BuildTriangles(Canvas.GetItems(), Vertices);
	// The rectangle comes first with two triangles, so anything beyond six vertices shows that the
	// text produced some too.
	ASSERT_GT(Vertices.Num(), 6);
	ASSERT_EQ(Vertices.Num() % 3, 0);
	for (int32 Index = 0; Index < 6; ++Index)
	{
		// The bounds are position and position plus size: 10 to 10 + 30 across and 20 to 20 + 40
		// down.
		EXPECT_GE(Vertices[Index].Position[0], 10.f);
		EXPECT_LE(Vertices[Index].Position[0], 40.f);
		EXPECT_GE(Vertices[Index].Position[1], 20.f);
		EXPECT_LE(Vertices[Index].Position[1], 60.f);
		EXPECT_EQ(Vertices[Index].Color, FColor(255, 0, 0, 255));
	}
	const FVector2D TextSize = Canvas.GetItems()[1].Size;
	// All the remaining vertices must lie at the text, with 3 units of slack on the far sides. A
	// vertex from the zero-length line at (5, 5) would fall outside and fail here.
	for (int32 Index = 6; Index < Vertices.Num(); ++Index)
	{
		EXPECT_GE(Vertices[Index].Position[0], 100.f);
		EXPECT_LE(Vertices[Index].Position[0], 100.f + TextSize.X + 3.f);
		EXPECT_GE(Vertices[Index].Position[1], 50.f);
		EXPECT_LE(Vertices[Index].Position[1], 50.f + TextSize.Y + 3.f);
	}
}
