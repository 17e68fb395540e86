/*
 * Holds a material's shading values on the game thread and mirrors them to two proxies, plain and
 * selected, that the rendering thread reads. MakeRenderParameters takes a snapshot of the
 * properties, and UpdateRenderProxy queues that snapshot for both proxies. This happens after
 * property initialization, after loading and whenever a caller asks. The material owns the proxies
 * until BeginDestroy queues their deletion behind the commands already waiting.
 */
#include "Materials/Material.h"
#include "RenderingThread.h"
#include "UObject/Reflection.h"

REGISTER_ENUM(
	EMaterialDomain, "/Script/Engine", {"MD_Surface", "MD_DeferredDecal", "MD_LightFunction", "MD_Volume", "MD_PostProcess", "MD_UI"});
REGISTER_ENUM(EBlendMode, "/Script/Engine", {"BLEND_Opaque", "BLEND_Masked", "BLEND_Translucent", "BLEND_Additive", "BLEND_Modulate"});
REGISTER_ENUM(EMaterialShadingModel, "/Script/Engine", {"MSM_Unlit", "MSM_DefaultLit"});

REGISTER_CLASS(UMaterial, "/Script/Engine")
{
	// The proxy pointers are not registered as properties; their lifetime is managed by hand
	// below.
	Builder.Property("MaterialDomain", &UMaterial::MaterialDomain, CPF_Edit);
	Builder.Property("BlendMode", &UMaterial::BlendMode, CPF_Edit);
	Builder.Property("ShadingModel", &UMaterial::ShadingModel, CPF_Edit);
	Builder.Property("TwoSided", &UMaterial::TwoSided, CPF_Edit);
	Builder.Property("bDisableDepthTest", &UMaterial::bDisableDepthTest, CPF_Edit);
	Builder.Property("Wireframe", &UMaterial::Wireframe, CPF_Edit);
	Builder.Property("BaseColor", &UMaterial::BaseColor, CPF_Edit);
	Builder.Property("bUseVertexColor", &UMaterial::bUseVertexColor, CPF_Edit);
	Builder.Property("bUseSurfaceChannels", &UMaterial::bUseSurfaceChannels, CPF_Edit);
	Builder.Property("Metallic", &UMaterial::Metallic, CPF_Edit);
	Builder.Property("Specular", &UMaterial::Specular, CPF_Edit);
	Builder.Property("Roughness", &UMaterial::Roughness, CPF_Edit);
	Builder.Property("Emissive", &UMaterial::Emissive, CPF_Edit);
	Builder.Property("EmissiveScale", &UMaterial::EmissiveScale, CPF_Edit);
	Builder.Property("Opacity", &UMaterial::Opacity, CPF_Edit);
}

// A material's proxy: a rendering-thread copy of its shading values.
class FMaterialAssetRenderProxy final : public FMaterialRenderProxy
{
public:
	// Whether a proxy tints is fixed at creation, so a material keeps one of each kind instead of
	// switching a flag between draws.
	FMaterialAssetRenderProxy(const UMaterial* InMaterial, bool bInSelected) : Material(InMaterial), bSelected(bInSelected) {}

	void GetRenderParameters(FMaterialRenderParameters& OutParameters) const override { OutParameters = Parameters; }
	const UMaterialInterface* GetMaterialInterface() const override { return Material; }

	// Rendering thread.
	void SetParameters(const FMaterialRenderParameters& InParameters)
	{
		// Starting again from the untinted input keeps the tint from building up over repeated
		// updates: white gives (1, 0.6, 0.2) each time.
		Parameters = InParameters;
		if (bSelected)
		{
			// Selection shows as a warm tint over the surface.
			Parameters.BaseColor = Parameters.BaseColor * FLinearColor(1.f, 0.6f, 0.2f, 1.f);
		}
	}

private:
	const UMaterial* Material;
	bool bSelected;
	FMaterialRenderParameters Parameters;
};

// The property initializers have already run when the body starts, so both proxies begin with the
// class defaults.
UMaterial::UMaterial() : DefaultProxy(new FMaterialAssetRenderProxy(this, false)), SelectedProxy(new FMaterialAssetRenderProxy(this, true))
{
	// Direct writes: the proxies are not yet shared with the rendering thread.
	DefaultProxy->SetParameters(MakeRenderParameters());
	SelectedProxy->SetParameters(MakeRenderParameters());
}

UMaterial::~UMaterial()
{
	// BeginDestroy normally hands the proxies to the rendering thread; this covers objects freed
	// without it (process exit).
	if (DefaultProxy)
	{
		// Waits for queued commands that may still hold these pointers before deleting them.
		FlushRenderingCommands();
		delete DefaultProxy;
		delete SelectedProxy;
	}
}

// Each domain's material is created once and then returned from the static table. A domain outside
// the range gets the surface material.
UMaterial* UMaterial::GetDefaultMaterial(EMaterialDomain Domain)
{
	static UMaterial* DefaultMaterials[MD_MAX] = {};
	const int32 Index = (Domain < MD_MAX) ? int32(Domain) : int32(MD_Surface);
	if (!DefaultMaterials[Index])
	{
		// Indexed by domain, so the order must follow EMaterialDomain.
		static const TCHAR* const Names[MD_MAX] = {TEXT("DefaultMaterial"), TEXT("DefaultDeferredDecalMaterial"),
			TEXT("DefaultLightFunctionMaterial"), TEXT("DefaultVolumeMaterial"), TEXT("DefaultPostProcessMaterial"),
			TEXT("DefaultUIMaterial")};
		UMaterial* Material = NewObject<UMaterial>(GetTransientPackage(), FName(Names[Index]));
		Material->MaterialDomain = EMaterialDomain(Index);
		if (Domain == MD_UI)
		{
			Material->ShadingModel = MSM_Unlit;
			Material->BlendMode = BLEND_Translucent;
			Material->TwoSided = true;
		}
		// The static table is invisible to the garbage collector; rooting keeps its pointers
		// valid.
		Material->AddToRoot();
		// The domain and UI settings were changed after construction, so the proxies need the new
		// values.
		Material->UpdateRenderProxy();
		DefaultMaterials[Index] = Material;
	}
	return DefaultMaterials[Index];
}

FMaterialRenderProxy* UMaterial::GetRenderProxy(bool Selected, bool) const
{
	return Selected ? SelectedProxy : DefaultProxy;
}

FMaterialRelevance UMaterial::GetRelevance(ERHIFeatureLevel::Type InFeatureLevel) const
{
	FMaterialRelevance Relevance = Super::GetRelevance(InFeatureLevel);
	Relevance.bDisableDepthTest = bDisableDepthTest;
	return Relevance;
}

// Reads live properties, so call it on the game thread; the result is a copy that can cross
// threads.
FMaterialRenderParameters UMaterial::MakeRenderParameters() const
{
	FMaterialRenderParameters Parameters;
	Parameters.BaseColor = BaseColor;
	Parameters.bUseVertexColor = bUseVertexColor;
	Parameters.bUseSurfaceChannels = bUseSurfaceChannels;
	Parameters.Metallic = Metallic;
	Parameters.Specular = Specular;
	Parameters.Roughness = Roughness;
	Parameters.Emissive = Emissive;
	Parameters.EmissiveScale = EmissiveScale;
	Parameters.Opacity = Opacity;
	Parameters.bUnlit = ShadingModel == MSM_Unlit;
	Parameters.bTwoSided = TwoSided;
	// Modulate shares the translucent flag, additive has its own, and opaque and masked set
	// neither.
	Parameters.bTranslucent = BlendMode == BLEND_Translucent || BlendMode == BLEND_Modulate;
	Parameters.bAdditive = BlendMode == BLEND_Additive;
	Parameters.bDisableDepthTest = bDisableDepthTest;
	Parameters.bWireframe = Wireframe;
	return Parameters;
}

void UMaterial::UpdateRenderProxy()
{
	// After BeginDestroy there is nothing left to update.
	if (!DefaultProxy)
	{
		return;
	}
	const FMaterialRenderParameters Parameters = MakeRenderParameters();
	FMaterialAssetRenderProxy* Default = DefaultProxy;
	FMaterialAssetRenderProxy* Selected = SelectedProxy;
	// The command captures the proxies and values, not the material, so it never reads members
	// that the game thread may change meanwhile.
	ENQUEUE_RENDER_COMMAND(UpdateMaterialProxy)
	(
		[Default, Selected, Parameters]()
		{
			Default->SetParameters(Parameters);
			Selected->SetParameters(Parameters);
		});
}

void UMaterial::PostInitProperties()
{
	Super::PostInitProperties();
	UpdateRenderProxy();
}

void UMaterial::PostLoad()
{
	Super::PostLoad();
	// Loading can replace the property values sent earlier, so they are sent again.
	UpdateRenderProxy();
}

void UMaterial::BeginDestroy()
{
	Super::BeginDestroy();
	FMaterialAssetRenderProxy* Default = DefaultProxy;
	FMaterialAssetRenderProxy* Selected = SelectedProxy;
	// Cleared at once, so later updates return early and the destructor does not delete the
	// proxies a second time.
	DefaultProxy = SelectedProxy = nullptr;
	// Frames already queued may still read them; delete after those.
	ENQUEUE_RENDER_COMMAND(DeleteMaterialProxies)
	(
		[Default, Selected]()
		{
			delete Default;
			delete Selected;
		});
}
