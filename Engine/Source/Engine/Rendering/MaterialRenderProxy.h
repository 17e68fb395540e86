#pragma once

#include "EngineModule.h"
#include "Math/LinearColor.h"

class UMaterialInterface;

// How a surface is shaded: the values the built-in lit shader reads from a material.
struct FMaterialRenderParameters
{
	FLinearColor BaseColor = FLinearColor(1.f, 1.f, 1.f, 1.f); // linear; multiplies the vertex colour
	bool bUseVertexColor = true;                               // vertex colour (sRGB) as base colour
	bool bUseSurfaceChannels = true;                           // metallic, specular (UV1) and roughness, emissive (UV2) per vertex
	float Metallic = 0.f;                                      // used when the surface channels are not read
	float Specular = 0.5f;
	float Roughness = 0.5f;
	float Emissive = 0.f;
	float EmissiveScale = 1.f; // multiplies the emissive value, per vertex or constant
	float Opacity = 1.f;       // translucent and additive materials
	bool bUnlit = false;
	bool bTwoSided = false;
	bool bTranslucent = false;
	bool bAdditive = false;
	bool bDisableDepthTest = false;
	bool bWireframe = false;
};

// The rendering thread's view of a material. Owned by its material (or by a frame, for proxies made
// per frame); read only on the rendering thread.
class ENGINE_API FMaterialRenderProxy
{
public:
	FMaterialRenderProxy();
	FMaterialRenderProxy(const FMaterialRenderProxy&) = delete;
	FMaterialRenderProxy& operator=(const FMaterialRenderProxy&) = delete;
	virtual ~FMaterialRenderProxy() = default;

	virtual void GetRenderParameters(FMaterialRenderParameters& OutParameters) const = 0;
	virtual const UMaterialInterface* GetMaterialInterface() const { return nullptr; }
	// Unique per proxy; the renderer sorts draws by it.
	uint32 GetProxyId() const { return ProxyId; }

private:
	uint32 ProxyId;
};
