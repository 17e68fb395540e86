#pragma once

#include "RenderResource.h"

// A render resource holding one RHI vertex buffer; subclasses create it in InitRHI.
class RENDERCORE_API FVertexBuffer : public FRenderResource
{
public:
	FVertexBufferRHIRef VertexBufferRHI;

	void ReleaseRHI() override { VertexBufferRHI.SafeRelease(); }
	const TCHAR* GetFriendlyName() const override { return TEXT("FVertexBuffer"); }
};
