#pragma once

#include "RenderResource.h"

// A render resource holding one RHI index buffer; subclasses create it in InitRHI.
class RENDERCORE_API FIndexBuffer : public FRenderResource
{
public:
	FIndexBufferRHIRef IndexBufferRHI;

	void ReleaseRHI() override { IndexBufferRHI.SafeRelease(); }
	const TCHAR* GetFriendlyName() const override { return TEXT("FIndexBuffer"); }
};
