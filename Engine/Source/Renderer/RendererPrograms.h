#pragma once

#include "CoreMinimal.h"
#include "RHI/RHIResources.h"

// The built-in programs and fixed vertex declarations, made on first use for the RHI that runs
// (rendering thread). A new RHI (tests make several) gets new ones.
class FRendererPrograms
{
public:
	static FRendererPrograms& Get();
	// Drops the objects made for the current RHI; call before the RHI goes.
	static void Release();

	FGraphicsProgramRHIRef BasePass;
	FGraphicsProgramRHIRef Sky;
	FGraphicsProgramRHIRef Canvas;
	FVertexDeclarationRHIRef CanvasDeclaration; // FCanvasVertex: float3 position, FColor colour
	FVertexDeclarationRHIRef EmptyDeclaration;  // programs that make their own vertices
	bool IsValid() const { return BasePass.IsValid() && Sky.IsValid() && Canvas.IsValid(); }

private:
	void Create();
	uint32 RHIInstanceId = 0;
};
