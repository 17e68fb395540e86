/*
 * Registers the actor with reflection and builds its two default subobjects: the mesh becomes the
 * root, and the animation component is told by name which component to animate. The name given to
 * the mesh and the one written at the end must therefore stay the same.
 */
#include "BenchmarkVoxelCharacter.h"

#include "UObject/Properties.h"
#include "UObject/Reflection.h"
#include "VoxelAnimationComponent.h"
#include "VoxelMeshComponent.h"

REGISTER_CLASS(ABenchmarkVoxelCharacter, "/Script/VoxelRenderingBenchmark")
{
	Builder.Property(TEXT("Body"), &ABenchmarkVoxelCharacter::Body);
	Builder.Property(TEXT("VoxelAnimation"), &ABenchmarkVoxelCharacter::VoxelAnimation);
}

ABenchmarkVoxelCharacter::ABenchmarkVoxelCharacter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Body = CreateDefaultSubobject<UVoxelMeshComponent>(FName(TEXT("Body")));
	Body->SetMobility(EComponentMobility::Movable);
	RootComponent = Body;
	VoxelAnimation = CreateDefaultSubobject<UVoxelAnimationComponent>(FName(TEXT("VoxelAnimation")));
	// The animation component reads these only through reflection, as map data sets them.
	UClass* AnimationClass = VoxelAnimation->GetClass();
	*AnimationClass->FindPropertyByName(FName(TEXT("AnimatedComponentName")))->ContainerPtrToValuePtr<FName>(VoxelAnimation) = FName(
		TEXT("Body"));
}
