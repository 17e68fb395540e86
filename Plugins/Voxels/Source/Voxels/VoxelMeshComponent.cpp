/*
 * Keeps bounds, collision and rendering in step with the voxel mesh asset being shown.
 * SetVoxelMesh drives this: it swaps the asset, then refreshes the bounds and the collision, which
 * read the geometry chosen by the asset pointer and bIsMeshModified. A live proxy receives the new
 * sections later through SendRenderDynamicData_Concurrent, while a component without one has its
 * render state marked for rebuilding.
 */
#include "VoxelMeshComponent.h"

#include "MeshingAlgorithm.h"
#include "Physics/BodySetup.h"
#include "UObject/Reflection.h"
#include "VoxelMesh.h"
#include "VoxelMeshSceneProxy.h"

REGISTER_CLASS(UVoxelMeshComponent, "/Script/Voxels", CLASS_RequiredAPI)
{
	const EPropertyFlags EditReadOnly = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Builder.Property(TEXT("bUseComplexAsSimpleCollision"), &UVoxelMeshComponent::bUseComplexAsSimpleCollision, EditReadOnly);
	// NOTE: saved components and maps know the flag as "DisableCollisionsUpdate", without the b.
	Builder.Property(TEXT("DisableCollisionsUpdate"), &UVoxelMeshComponent::bDisableCollisionsUpdate, EditReadOnly);
	Builder.Property(TEXT("VoxelMeshBodySetup"), &UVoxelMeshComponent::VoxelMeshBodySetup, CPF_InstancedReference | CPF_ExportObject);
	Builder.Property(TEXT("MeshingAlgorithm"), &UVoxelMeshComponent::MeshingAlgorithm, CPF_Transient);
	Builder.Property(TEXT("VoxelMesh"), &UVoxelMeshComponent::VoxelMesh, EditReadOnly | CPF_Protected);
	Builder.Property(TEXT("VoxelSize"), &UVoxelMeshComponent::VoxelSize, EditReadOnly | CPF_Protected);
	Builder.Property(TEXT("bIsMeshModified"), &UVoxelMeshComponent::bIsMeshModified, CPF_Private);
	Builder.Property(TEXT("MeshSections"), &UVoxelMeshComponent::MeshSections, CPF_Private);
	Builder.Property(TEXT("ConvexCollisionHull"), &UVoxelMeshComponent::ConvexCollisionHull, CPF_Private);
	Builder.Property(TEXT("LocalBounds"), &UVoxelMeshComponent::LocalBounds, CPF_Private);

	Builder.Function(
		TEXT("GetVoxelMesh"), &UVoxelMeshComponent::GetVoxelMesh, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable | FUNC_BlueprintPure);
	Builder.Function(TEXT("SetVoxelMesh"), &UVoxelMeshComponent::SetVoxelMesh, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable,
		{TEXT("NewVoxelMesh")});
}

UVoxelMeshComponent::UVoxelMeshComponent() = default;

const TArray<FVoxelMeshSection>& UVoxelMeshComponent::GetActiveSections() const
{
	// This is a reference to the asset's own array, not a copy: the scene proxy compares its
	// address to tell whether the asset's shared GPU copy applies.
	return (VoxelMesh && !bIsMeshModified) ? VoxelMesh->GetDefaultMeshSections() : MeshSections;
}

const FKConvexElem& UVoxelMeshComponent::GetActiveConvexHull() const
{
	return (VoxelMesh && !bIsMeshModified) ? VoxelMesh->GetDefaultConvexHull() : ConvexCollisionHull;
}

void UVoxelMeshComponent::SetVoxelMesh(UVoxelMesh* NewVoxelMesh)
{
	if (NewVoxelMesh == VoxelMesh && !bIsMeshModified)
	{
		return;
	}
	VoxelMesh = NewVoxelMesh;
	// Must be cleared before the two updates below, which would otherwise still pick the
	// component's own geometry.
	bIsMeshModified = false;
	MeshSections.Empty();
	UpdateLocalBounds();
	UpdateCollision();
	// A live proxy is pointed at the new sections at the end of the frame rather than made again: with
	// each asset's buffers made once, an animation's frame change then costs the rendering thread one
	// small command beside the new bounds.
	if (SceneProxy)
	{
		MarkRenderDynamicDataDirty();
	}
	else
	{
		MarkRenderStateDirty();
	}
}

void UVoxelMeshComponent::SendRenderDynamicData_Concurrent()
{
	Super::SendRenderDynamicData_Concurrent();
	// The proxy may have gone since the update was requested. The cast holds because
	// CreateSceneProxy makes no other type.
	if (SceneProxy)
	{
		static_cast<FVoxelMeshSceneProxy*>(SceneProxy)->UpdateSections_GameThread(this);
	}
}

void UVoxelMeshComponent::UpdateLocalBounds()
{
	if (!VoxelMesh)
	{
		return;
	}
	FVector Min;
	FVector Max;
	// The component's own sections are scanned on every call, while the asset remembers its box.
	const bool bAnyVertex = bIsMeshModified ? FVoxelMeshSection::GetVerticesBox(MeshSections, Min, Max)
											: VoxelMesh->GetDefaultSectionsBox(Min, Max);
	if (bAnyVertex)
	{
		// Corners (0, 0, 0) and (200, 100, 200) give the extent and centre (100, 50, 100) and the
		// radius sqrt(22500) = 150, which reaches the box's corners.
		const FVector Extent = (Max - Min) * 0.5f;
		LocalBounds = FBoxSphereBounds(Min + Extent, Extent, FMath::Sqrt(Extent.X * Extent.X + Extent.Y * Extent.Y + Extent.Z * Extent.Z));
	}
	else
	{
		// Accumulating no vertex would leave an inverted box and an overflowing radius.
		LocalBounds = FBoxSphereBounds(FVector(0.f, 0.f, 0.f), FVector(0.f, 0.f, 0.f), 0.f);
	}
	// Derives the world bounds through CalcBounds, so LocalBounds has to be written first.
	UpdateBounds();
	MarkRenderTransformDirty();
}

FBoxSphereBounds UVoxelMeshComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	FBoxSphereBounds Result = LocalBounds.TransformBy(LocalToWorld);
	// Scaling after the transform grows the box and sphere about an unchanged centre.
	Result.BoxExtent *= BoundsScale;
	Result.SphereRadius *= BoundsScale;
	return Result;
}

UMaterialInterface* UVoxelMeshComponent::GetMaterial(int32 ElementIndex) const
{
	if (ElementIndex >= 0 && ElementIndex < OverrideMaterials.Num())
	{
		// A null override is returned as it is and hides the asset's material; the scene proxy
		// then draws the default material.
		return OverrideMaterials[ElementIndex];
	}
	if (VoxelMesh && ElementIndex >= 0 && ElementIndex < VoxelMesh->GetMaterials().Num())
	{
		return VoxelMesh->GetMaterials()[ElementIndex];
	}
	return nullptr;
}

int32 UVoxelMeshComponent::GetNumMaterials() const
{
	// Elements are sections, so the count also includes sections without geometry and does not
	// depend on how many materials are set.
	return GetActiveSections().Num();
}

void UVoxelMeshComponent::PostLoad()
{
	Super::PostLoad();
	// Gives a loaded template's body setup the flag that CreateVoxelMeshBodySetup gives a new one;
	// Unreal needs it for references from other packages.
	if (VoxelMeshBodySetup && IsTemplate(RF_ClassDefaultObject | RF_ArchetypeObject))
	{
		VoxelMeshBodySetup->SetFlags(RF_Public);
	}
	// Only collision is refreshed here, as LocalBounds is itself a saved property.
	UpdateCollision();
}

FPrimitiveSceneProxy* UVoxelMeshComponent::CreateSceneProxy()
{
	return new FVoxelMeshSceneProxy(this);
}
