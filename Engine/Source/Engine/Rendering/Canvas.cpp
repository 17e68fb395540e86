/*
 * Records a frame's 2-D drawing as a list of items instead of drawing at once; each draw call
 * fills only the fields its kind uses. Text is sized through one process-wide measure function,
 * with a fixed-width fallback while none is installed.
 */
#include "Rendering/Canvas.h"

namespace
{
FCanvas::FTextMeasure GTextMeasure = nullptr;

// "ab\ncde" at scale 1 has 2 lines and a widest line of 3, so 18 x 24; a trailing '\n' still
// counts as a line.
FVector2D MeasureFixedWidth(const FString& Text, float Scale)
{
	int32 Lines = Text.IsEmpty() ? 0 : 1;
	int32 Column = 0;
	int32 Widest = 0;
	for (const TCHAR Char : Text)
	{
		if (Char == '\n')
		{
			++Lines;
			Column = 0;
			continue;
		}
		Widest = FMath::Max(Widest, ++Column);
	}
	return FVector2D(float(Widest) * 6.f * Scale, float(Lines) * 12.f * Scale);
}
} // namespace

void FCanvas::SetTextMeasure(FTextMeasure InMeasure)
{
	GTextMeasure = InMeasure;
}

void FCanvas::DrawRect(FVector2D Position, FVector2D Size, const FLinearColor& Color)
{
	FCanvasItem Item;
	Item.Kind = FCanvasItem::EKind::Rect;
	Item.Position = Position;
	Item.Size = Size;
	Item.Color = Color;
	Items.Add(MoveTemp(Item));
}

void FCanvas::DrawText(const FString& Text, FVector2D Position, const FLinearColor& Color, float Scale)
{
	FCanvasItem Item;
	Item.Kind = FCanvasItem::EKind::Text;
	Item.Position = Position;
	Item.Text = Text;
	Item.Color = Color;
	Item.Scale = Scale;
	// Measured now, so a measure installed later leaves recorded items unchanged.
	Item.Size = MeasureText(Text, Scale);
	Items.Add(MoveTemp(Item));
}

void FCanvas::DrawLine(FVector2D Start, FVector2D End, const FLinearColor& Color, float Thickness)
{
	FCanvasItem Item;
	Item.Kind = FCanvasItem::EKind::Line;
	Item.Position = Start;
	Item.End = End;
	Item.Color = Color;
	Item.Thickness = Thickness;
	Items.Add(MoveTemp(Item));
}

FVector2D FCanvas::MeasureText(const FString& Text, float Scale) const
{
	return GTextMeasure ? GTextMeasure(Text, Scale) : MeasureFixedWidth(Text, Scale);
}
