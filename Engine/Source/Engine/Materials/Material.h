#pragma once

#include "EngineModule.h"
#include "Materials/MaterialInterface.h"
#include "Math/LinearColor.h"
#include "Rendering/MaterialRenderProxy.h"

class FMaterialAssetRenderProxy;

// A material asset. The built-in lit shader reads these values: the base colour multiplies the vertex
// colour, and the per-vertex surface channels written by the voxel meshers (UV1 = metallic, specular;
// UV2 = roughness, emissive) replace the constant ones when bUseSurfaceChannels is set.
// NOTE: after changing a property at run time call UpdateRenderProxy so the rendering thread sees it.
UCLASS()
class ENGINE_API UMaterial : public UMaterialInterface
{
	GENERATED_CLASS(UMaterial, UMaterialInterface)
public:
	UMaterial();
	~UMaterial() override;

	UPROPERTY() EMaterialDomain MaterialDomain = MD_Surface;
	UPROPERTY() EBlendMode BlendMode = BLEND_Opaque;
	UPROPERTY() EMaterialShadingModel ShadingModel = MSM_DefaultLit;
	UPROPERTY() bool TwoSided = false;
	UPROPERTY() bool bDisableDepthTest = false;
	UPROPERTY() bool Wireframe = false;
	UPROPERTY() FLinearColor BaseColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
	UPROPERTY() bool bUseVertexColor = true;
	UPROPERTY() bool bUseSurfaceChannels = true;
	UPROPERTY() float Metallic = 0.f;
	UPROPERTY() float Specular = 0.5f;
	UPROPERTY() float Roughness = 0.5f;
	UPROPERTY() float Emissive = 0.f;
	UPROPERTY() float EmissiveScale = 1.f;
	UPROPERTY() float Opacity = 1.f;

	// The engine's material for a domain, made on first use and kept for the process: lit, vertex colour
	// as base colour, surface channels from UV1/UV2, one-sided.
	// NOTE: front faces are wound counter-clockwise as seen, the cross product (P1 - P0) x (P2 - P0)
	// pointing away from the viewer, as the greedy mesher winds; the face meshers wind the other way, so
	// their sections need a two-sided material or reversed index order.
	static UMaterial* GetDefaultMaterial(EMaterialDomain Domain);

	FMaterialRenderProxy* GetRenderProxy(bool Selected, bool bHovered = false) const override;
	UMaterial* GetMaterial() override { return this; }
	const UMaterial* GetMaterial() const override { return this; }
	EBlendMode GetBlendMode() const override { return BlendMode; }
	bool IsTwoSided() const override { return TwoSided; }
	EMaterialShadingModel GetShadingModel() const override { return ShadingModel; }
	FMaterialRelevance GetRelevance(ERHIFeatureLevel::Type InFeatureLevel) const override;

	// The values the shader reads, from the properties as they are now.
	FMaterialRenderParameters MakeRenderParameters() const;
	// Game thread: sends the current properties to the render proxies.
	void UpdateRenderProxy();

	void PostInitProperties() override;
	void PostLoad() override;
	void BeginDestroy() override;

private:
	FMaterialAssetRenderProxy* DefaultProxy = nullptr;
	FMaterialAssetRenderProxy* SelectedProxy = nullptr;
};
