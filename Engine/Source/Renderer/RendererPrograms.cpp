/*
 * Keeps one shared set of shader programs and vertex declarations, rebuilt when the instance id of
 * the running RHI differs from the one stored with the set.
 */
#include "RendererPrograms.h"
#include "CanvasRenderer.h"
#include "RHI/DynamicRHI.h"
#include "RenderingThread.h"
#include "Shaders/ShaderSources.h"

#include <cstddef>

namespace
{
FRendererPrograms GPrograms;
}

FRendererPrograms& FRendererPrograms::Get()
{
	check(IsInRenderingThread());
	if (GDynamicRHI && GPrograms.RHIInstanceId != GDynamicRHI->GetInstanceId())
	{
		GPrograms.Create();
	}
	return GPrograms;
}

void FRendererPrograms::Release()
{
	// Assigning an empty object drops the references and puts the stored id back to 0.
	GPrograms = FRendererPrograms();
}

void FRendererPrograms::Create()
{
	// Stored before the programs are made, so a failed program is not retried on each Get();
	// IsValid() reports it instead.
	RHIInstanceId = GDynamicRHI->GetInstanceId();
	BasePass = RHICreateGraphicsProgram(ShaderSources::BasePassVertex, ShaderSources::BasePassPixel, TEXT("BasePass"));
	Sky = RHICreateGraphicsProgram(ShaderSources::SkyVertex, ShaderSources::SkyPixel, TEXT("Sky"));
	Canvas = RHICreateGraphicsProgram(ShaderSources::CanvasVertex, ShaderSources::CanvasPixel, TEXT("Canvas"));

	FVertexDeclarationElementList CanvasElements;
	CanvasElements.Add(FVertexElement(0, offsetof(FCanvasVertex, Position), VET_Float3, EVertexAttribute::Position, sizeof(FCanvasVertex)));
	CanvasElements.Add(FVertexElement(0, offsetof(FCanvasVertex, Color), VET_Color, EVertexAttribute::Color, sizeof(FCanvasVertex)));
	CanvasDeclaration = RHICreateVertexDeclaration(CanvasElements);
	EmptyDeclaration = RHICreateVertexDeclaration(FVertexDeclarationElementList());
}
