/*
 * Wraps another material proxy and overrides its base colour, passing the remaining shading values
 * through.
 */
#pragma once

#include "EngineModule.h"
#include "Rendering/MaterialRenderProxy.h"

// A parent material with its base colour replaced (selection and debug highlights).
class ENGINE_API FColoredMaterialRenderProxy : public FMaterialRenderProxy
{
public:
	FColoredMaterialRenderProxy(const FMaterialRenderProxy* InParent, const FLinearColor& InColor) : Parent(InParent), Color(InColor) {}

	void GetRenderParameters(FMaterialRenderParameters& OutParameters) const override
	{
		// The parent must fill first, or it would overwrite the colour; with no parent, the
		// caller's other values stay.
		if (Parent)
		{
			Parent->GetRenderParameters(OutParameters);
		}
		OutParameters.BaseColor = Color;
		OutParameters.bUseVertexColor = false;
	}
	const UMaterialInterface* GetMaterialInterface() const override { return Parent ? Parent->GetMaterialInterface() : nullptr; }

private:
	// Not owned; must outlive this proxy.
	const FMaterialRenderProxy* Parent;
	FLinearColor Color;
};
