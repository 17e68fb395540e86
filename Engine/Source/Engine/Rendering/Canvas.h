#pragma once

#include "EngineModule.h"
#include "Math/IntPoint.h"
#include "Math/LinearColor.h"
#include "Math/Vector2D.h"

// One thing drawn on the canvas, in pixels from the top left of the view.
struct FCanvasItem
{
	enum class EKind : uint8
	{
		Rect, // Position, Size
		Text, // Position (top left of the first line), Text, Scale
		Line, // Position to End, Thickness
	};
	EKind Kind = EKind::Rect;
	FVector2D Position = FVector2D(0.f, 0.f);
	FVector2D Size = FVector2D(0.f, 0.f);
	FVector2D End = FVector2D(0.f, 0.f);
	FLinearColor Color = FLinearColor(1.f, 1.f, 1.f, 1.f); // alpha blends
	FString Text;
	float Scale = 1.f;
	float Thickness = 1.f;
};

// The 2-D overlay of one frame (the HUD's drawing), recorded on the game thread and drawn by the
// renderer after the world. The record stays readable, so headless runs and tests can see what was
// drawn. The built-in font is a small bitmap-style font: about 6 x 12 pixels per character at scale 1.
class ENGINE_API FCanvas
{
public:
	explicit FCanvas(FIntPoint InViewSize = FIntPoint(1280, 720)) : ViewSize(InViewSize) {}

	void DrawRect(FVector2D Position, FVector2D Size, const FLinearColor& Color);
	void DrawText(const FString& Text, FVector2D Position, const FLinearColor& Color, float Scale = 1.f);
	void DrawLine(FVector2D Start, FVector2D End, const FLinearColor& Color, float Thickness = 1.f);
	// Width and height in pixels of Text drawn at Scale (lines split at '\n').
	FVector2D MeasureText(const FString& Text, float Scale = 1.f) const;

	const TArray<FCanvasItem>& GetItems() const { return Items; }
	void Clear() { Items.Reset(); }
	FIntPoint GetViewSize() const { return ViewSize; }
	void SetViewSize(FIntPoint InViewSize) { ViewSize = InViewSize; }

	// The renderer installs the measure of its font; without one, every character is 6 x 12 pixels.
	using FTextMeasure = FVector2D (*)(const FString& Text, float Scale);
	static void SetTextMeasure(FTextMeasure InMeasure);

private:
	TArray<FCanvasItem> Items;
	FIntPoint ViewSize;
};
