/*
 * Registers the voxel mesh actor and builds its one component as the root, so that moving the
 * actor moves the mesh.
 */
#include "VoxelMeshActor.h"

#include "UObject/Reflection.h"
#include "VoxelMeshComponent.h"

REGISTER_CLASS(AVoxelMeshActor, "/Script/Voxels", CLASS_RequiredAPI)
{
	Builder.Property(TEXT("VoxelComponent"), &AVoxelMeshActor::VoxelComponent,
		CPF_Edit | CPF_EditConst | CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private);
}

AVoxelMeshActor::AVoxelMeshActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// The subobject's name differs from the property's name, VoxelComponent.
	VoxelComponent = CreateDefaultSubobject<UVoxelMeshComponent>(FName(TEXT("RenderComponent")));
	VoxelComponent->SetCollisionProfileName(FName(TEXT("BlockAll")));
	VoxelComponent->SetMobility(EComponentMobility::Movable);
	RootComponent = VoxelComponent;
}
