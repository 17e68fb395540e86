#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Materials/MaterialTypes.h"
#include "Rendering/MaterialRelevance.h"
#include "RHI/RHIDefinitions.h"

class UMaterial;
class FMaterialRenderProxy;

// Anything a primitive can be drawn with. Materials are assets; their render proxies are what the
// rendering thread reads.
UCLASS(abstract)
class ENGINE_API UMaterialInterface : public UObject
{
	GENERATED_CLASS(UMaterialInterface, UObject)
public:
	UMaterialInterface();

	// The proxy to draw with (game or rendering thread); the selected proxy tints the surface.
	virtual FMaterialRenderProxy* GetRenderProxy(bool Selected, bool bHovered = false) const;
	// The base material this one derives from (itself for a material).
	virtual UMaterial* GetMaterial() { return nullptr; }
	virtual const UMaterial* GetMaterial() const { return nullptr; }
	virtual EBlendMode GetBlendMode() const { return BLEND_Opaque; }
	virtual bool IsTwoSided() const { return false; }
	virtual EMaterialShadingModel GetShadingModel() const { return MSM_DefaultLit; }

	// The view-relevance bits of a primitive drawn with this material. Safe from any thread.
	virtual FMaterialRelevance GetRelevance(ERHIFeatureLevel::Type InFeatureLevel) const;
	FMaterialRelevance GetRelevance_Concurrent(ERHIFeatureLevel::Type InFeatureLevel) const { return GetRelevance(InFeatureLevel); }
};
