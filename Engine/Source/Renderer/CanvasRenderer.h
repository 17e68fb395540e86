#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/IntPoint.h"
#include "Math/Vector2D.h"
#include "Rendering/Canvas.h"

class FRHICommandListImmediate;

// One vertex of canvas geometry: pixels from the top left, colour as stored by FColor (B, G, R, A).
struct FCanvasVertex
{
	float Position[3];
	FColor Color;
};
static_assert(sizeof(FCanvasVertex) == 16, "the canvas declaration reads 16-byte vertices");

// Turns canvas items into triangles and draws them over the frame (rendering thread). Text uses the
// built-in stb_easy_font glyphs, scaled.
class FCanvasRenderer
{
public:
	// Appends the triangles of the items, in order, to OutVertices.
	static void BuildTriangles(const TArray<FCanvasItem>& Items, TArray<FCanvasVertex>& OutVertices);
	static void Draw(FRHICommandListImmediate& RHICmdList, const TArray<FCanvasItem>& Items, FIntPoint ViewSize);
	// Size of Text in pixels with the built-in font.
	static FVector2D MeasureText(const FString& Text, float Scale);
};
