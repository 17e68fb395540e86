#pragma once

#include "EngineModule.h"
#include "Components/PrimitiveComponent.h"
#include "Rendering/MaterialRelevance.h"
#include "RHI/RHIDefinitions.h"

class UMaterialInterface;

// A primitive drawn with materials, one per element (section). OverrideMaterials replace the mesh's
// own materials element by element; subclasses answer GetNumMaterials and the mesh's own materials.
UCLASS()
class ENGINE_API UMeshComponent : public UPrimitiveComponent
{
	GENERATED_CLASS(UMeshComponent, UPrimitiveComponent)
public:
	UMeshComponent();
	explicit UMeshComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() TArray<UMaterialInterface*> OverrideMaterials;

	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const override;
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) override;
	virtual void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials) const override;
	void EmptyOverrideMaterials();
	TArray<UMaterialInterface*> GetMaterials() const;
	// The relevance bits of all materials together (the default material where an element has none).
	FMaterialRelevance GetMaterialRelevance(ERHIFeatureLevel::Type InFeatureLevel) const;
};
