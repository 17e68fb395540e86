#pragma once

#include "RHI/DynamicRHI.h"
#include "RenderingThread.h"

// A uniform buffer holding one TBufferStruct. The struct provides
//   static FRHIUniformBufferLayout GetUniformBufferLayout();  // block name, sizeof the struct
// and is laid out as whole 16-byte rows (matrices, FVector4s, or four floats at a time).
template <typename TBufferStruct>
class TUniformBufferRef : public FUniformBufferRHIRef
{
public:
	TUniformBufferRef() = default;

	// Rendering thread: a new buffer holding a copy of Value.
	static TUniformBufferRef CreateUniformBufferImmediate(const TBufferStruct& Value, EUniformBufferUsage Usage)
	{
		check(IsInRenderingThread());
		static_assert(sizeof(TBufferStruct) % 16 == 0, "uniform buffer structs are whole 16-byte rows");
		return TUniformBufferRef(RHICreateUniformBuffer(&Value, TBufferStruct::GetUniformBufferLayout(), Usage));
	}

	// The struct as it was stored (every RHI keeps a copy of the contents).
	const TBufferStruct* GetContents() const
	{
		return GetReference() ? reinterpret_cast<const TBufferStruct*>(GetReference()->GetContents()) : nullptr;
	}

private:
	explicit TUniformBufferRef(const FUniformBufferRHIRef& InRef) : FUniformBufferRHIRef(InRef) {}
};
