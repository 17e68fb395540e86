/*
 * Supplies the base answers that subclasses override: no render proxy, and relevance flags worked
 * out from the virtual GetBlendMode, so a subclass that overrides only its blend mode still gets
 * matching flags.
 */
#include "Materials/MaterialInterface.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UMaterialInterface, "/Script/Engine", CLASS_Abstract)
{
}

UMaterialInterface::UMaterialInterface() = default;

FMaterialRenderProxy* UMaterialInterface::GetRenderProxy(bool, bool) const
{
	return nullptr;
}

FMaterialRelevance UMaterialInterface::GetRelevance(ERHIFeatureLevel::Type) const
{
	FMaterialRelevance Relevance;
	const EBlendMode BlendMode = GetBlendMode();
	Relevance.bOpaque = BlendMode == BLEND_Opaque;
	Relevance.bMasked = BlendMode == BLEND_Masked;
	Relevance.bTranslucent = BlendMode == BLEND_Translucent || BlendMode == BLEND_Additive || BlendMode == BLEND_Modulate;
	Relevance.bNormalTranslucency = Relevance.bTranslucent;
	return Relevance;
}
