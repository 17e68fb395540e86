/*
 * Expands canvas rectangles, lines and text into one flat list of coloured triangles and draws
 * them in a single draw with alpha blending and no depth. Draw has BuildTriangles append quads in
 * item order, so a later item blends over an earlier one. MeasureText asks the same font that
 * AddText prints with, so measured and drawn sizes agree for the same scale.
 */
#include "CanvasRenderer.h"
#include "RHI/RHICommandList.h"
#include "RendererPrograms.h"
#include "UniformBuffer.h"

#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace
{
struct FCanvasUniformParameters
{
	// The last two floats are zero and fill the struct to 16 bytes: the OpenGL RHI uploads size /
	// 16 vectors, here one.
	float PixelToClip[4]; // 2 / width, 2 / height

	static FRHIUniformBufferLayout GetUniformBufferLayout()
	{
		// The OpenGL RHI looks the uniform up by this name, so it must match the shader's.
		return FRHIUniformBufferLayout{TEXT("Canvas"), uint32(sizeof(FCanvasUniformParameters))};
	}
};

void AddQuad(TArray<FCanvasVertex>& Out, const FVector2D Corners[4], FColor Color)
{
	// Corners must run around the outline: the two triangles share the diagonal from 0 to 2.
	static const int32 Order[6] = {0, 1, 2, 0, 2, 3};
	for (int32 Index : Order)
	{
		Out.Add(FCanvasVertex{{Corners[Index].X, Corners[Index].Y, 0.f}, Color});
	}
}

void AddText(TArray<FCanvasVertex>& Out, const FCanvasItem& Item, FColor Color)
{
	if (Item.Text.IsEmpty())
	{
		return;
	}
	// About 270 bytes of quads per character is the font's worst case.
	std::vector<char> Buffer(size_t(Item.Text.Len()) * 300 + 64);
	unsigned char StbColor[4] = {Color.R, Color.G, Color.B, Color.A};
	const int NumQuads = stb_easy_font_print(0.f, 0.f, const_cast<char*>(*Item.Text), StbColor, Buffer.data(), int(Buffer.size()));
	// The font writes 16-byte vertices, three floats and four colour bytes, which is the layout of
	// FCanvasVertex.
	const FCanvasVertex* Quads = reinterpret_cast<const FCanvasVertex*>(Buffer.data());
	for (int QuadIndex = 0; QuadIndex < NumQuads; ++QuadIndex)
	{
		FVector2D Corners[4];
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			const FCanvasVertex& Vertex = Quads[QuadIndex * 4 + Corner];
			Corners[Corner] = FVector2D(
				Item.Position.X + Vertex.Position[0] * Item.Scale, Item.Position.Y + Vertex.Position[1] * Item.Scale);
		}
		// The colour comes from the parameter, as the bytes in the quads are R, G, B, A and FColor
		// stores B, G, R, A.
		AddQuad(Out, Corners, Color);
	}
}
} // namespace

void FCanvasRenderer::BuildTriangles(const TArray<FCanvasItem>& Items, TArray<FCanvasVertex>& OutVertices)
{
	for (const FCanvasItem& Item : Items)
	{
		const FColor Color = Item.Color.ToFColor(true);
		switch (Item.Kind)
		{
			case FCanvasItem::EKind::Rect:
			{
				const FVector2D Min = Item.Position;
				const FVector2D Max = Item.Position + Item.Size;
				const FVector2D Corners[4] = {Min, FVector2D(Max.X, Min.Y), Max, FVector2D(Min.X, Max.Y)};
				AddQuad(OutVertices, Corners, Color);
				break;
			}
			case FCanvasItem::EKind::Line:
			{
				const FVector2D Delta = Item.End - Item.Position;
				const float Length = Delta.Size();
				// Also keeps the division by Length below from dividing by zero.
				if (Length <= SMALL_NUMBER)
				{
					break;
				}
				const float Half = FMath::Max(Item.Thickness, 1.f) * 0.5f;
				// Perpendicular to the line and Half long: Delta (10, 0) with thickness 4 gives
				// Side (0, 2), so the quad is 4 pixels wide.
				const FVector2D Side = FVector2D(-Delta.Y, Delta.X) * (Half / Length);
				const FVector2D Corners[4] = {Item.Position - Side, Item.End - Side, Item.End + Side, Item.Position + Side};
				AddQuad(OutVertices, Corners, Color);
				break;
			}
			case FCanvasItem::EKind::Text:
				AddText(OutVertices, Item, Color);
				break;
		}
	}
}

void FCanvasRenderer::Draw(FRHICommandListImmediate& RHICmdList, const TArray<FCanvasItem>& Items, FIntPoint ViewSize)
{
	if (Items.Num() == 0)
	{
		return;
	}
	TArray<FCanvasVertex> Vertices;
	BuildTriangles(Items, Vertices);
	FRendererPrograms& Programs = FRendererPrograms::Get();
	// Items can still yield no vertices, such as empty text or a zero-length line.
	if (Vertices.Num() == 0 || !Programs.Canvas)
	{
		return;
	}
	FGraphicsPipelineState State;
	State.Program = Programs.Canvas;
	State.VertexDeclaration = Programs.CanvasDeclaration;
	State.bDepthTest = false;
	State.bDepthWrite = false;
	State.BlendMode = BLEND_RHI_AlphaBlend;
	RHICmdList.SetViewport(0, 0, uint32(ViewSize.X), uint32(ViewSize.Y));
	RHICmdList.SetGraphicsPipelineState(State);
	// Pixels to clip units: at width 1280, pixel 1280 scales to 2, the full clip range. The
	// minimum of 1 keeps an empty view from dividing by zero.
	FCanvasUniformParameters Parameters = {{2.f / float(FMath::Max(ViewSize.X, 1)), 2.f / float(FMath::Max(ViewSize.Y, 1)), 0.f, 0.f}};
	FUniformBufferRHIRef UniformBuffer = TUniformBufferRef<FCanvasUniformParameters>::CreateUniformBufferImmediate(
		Parameters, UniformBuffer_SingleDraw);
	// Has to follow the pipeline state, because the uniform is written into the program that is
	// current.
	RHICmdList.SetShaderUniformBuffer(UniformBuffer);
	RHICmdList.DrawPrimitiveUP(uint32(Vertices.Num() / 3), Vertices.GetData(), sizeof(FCanvasVertex));
}

FVector2D FCanvasRenderer::MeasureText(const FString& Text, float Scale)
{
	if (Text.IsEmpty())
	{
		return FVector2D(0.f, 0.f);
	}
	char* Chars = const_cast<char*>(*Text);
	return FVector2D(float(stb_easy_font_width(Chars)) * Scale, float(stb_easy_font_height(Chars)) * Scale);
}
