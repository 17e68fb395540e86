/*
 * Manages the override materials of a mesh and gathers what its elements use. The gathering
 * methods walk GetNumMaterials and ask the virtual GetMaterial, so a subclass that overrides both
 * feeds its own materials into them. Changes to the overrides mark the render state dirty.
 */
#include "Components/MeshComponent.h"

#include "UObject/Reflection.h"

#include "Materials/Material.h"
#include "Materials/MaterialInterface.h"

REGISTER_CLASS(UMeshComponent, "/Script/Engine", CLASS_Abstract)
{
	Builder.Property("OverrideMaterials", &UMeshComponent::OverrideMaterials, CPF_Edit);
}

UMeshComponent::UMeshComponent() : UMeshComponent(FObjectInitializer::Get())
{
}

UMeshComponent::UMeshComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

UMaterialInterface* UMeshComponent::GetMaterial(int32 ElementIndex) const
{
	// An override entry answers even when it is none.
	if (OverrideMaterials.IsValidIndex(ElementIndex))
	{
		return OverrideMaterials[ElementIndex];
	}
	return nullptr;
}

void UMeshComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	if (ElementIndex < 0)
	{
		return;
	}
	if (OverrideMaterials.IsValidIndex(ElementIndex) && OverrideMaterials[ElementIndex] == Material)
	{
		return;
	}
	if (ElementIndex >= OverrideMaterials.Num())
	{
		// Setting element 3 on an empty array makes four entries, the first three null.
		OverrideMaterials.SetNumZeroed(ElementIndex + 1);
	}
	OverrideMaterials[ElementIndex] = Material;
	MarkRenderStateDirty();
}

void UMeshComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials) const
{
	OutMaterials.Reset();
	for (int32 Index = 0; Index < GetNumMaterials(); ++Index)
	{
		// Null elements are skipped, so positions in the result need not match element indexes.
		if (UMaterialInterface* Material = GetMaterial(Index))
		{
			OutMaterials.Add(Material);
		}
	}
}

void UMeshComponent::EmptyOverrideMaterials()
{
	if (OverrideMaterials.Num() > 0)
	{
		OverrideMaterials.Reset();
		MarkRenderStateDirty();
	}
}

TArray<UMaterialInterface*> UMeshComponent::GetMaterials() const
{
	TArray<UMaterialInterface*> Materials;
	for (int32 Index = 0; Index < GetNumMaterials(); ++Index)
	{
		// Nulls are kept here, so that the array index is the element index.
		Materials.Add(GetMaterial(Index));
	}
	return Materials;
}

FMaterialRelevance UMeshComponent::GetMaterialRelevance(ERHIFeatureLevel::Type InFeatureLevel) const
{
	FMaterialRelevance Result;
	for (int32 Index = 0; Index < GetNumMaterials(); ++Index)
	{
		const UMaterialInterface* Material = GetMaterial(Index);
		if (!Material)
		{
			// An element without a material counts with the default surface material's relevance
			// instead of adding nothing.
			Material = UMaterial::GetDefaultMaterial(MD_Surface);
		}
		if (Material)
		{
			Result |= Material->GetRelevance_Concurrent(InFeatureLevel);
		}
	}
	return Result;
}
