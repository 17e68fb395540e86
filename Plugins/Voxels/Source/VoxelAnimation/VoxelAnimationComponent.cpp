/*
 * Connects an anim instance to a mesh component and drives it from the component tick. BeginPlay
 * looks up the mesh first, because CreateAnimInstance copies that pointer into the new instance.
 * Without an instance, ticking does nothing beyond the base class.
 */
#include "VoxelAnimationComponent.h"

#include "GameFramework/Actor.h"
#include "UObject/Reflection.h"
#include "VoxelAnimInstance.h"
#include "VoxelMeshComponent.h"

REGISTER_CLASS(UVoxelAnimationComponent, "/Script/VoxelAnimation", CLASS_RequiredAPI)
{
	const EPropertyFlags EditReadWrite = CPF_Edit | CPF_BlueprintVisible | CPF_Protected;
	Builder.Property(TEXT("AnimatedComponentName"), &UVoxelAnimationComponent::AnimatedComponentName, EditReadWrite);
	// NOTE: "AnimInstanceClass" is the name saved assets and maps use, though it holds an asset, not a class.
	Builder.Property(TEXT("AnimInstanceClass"), &UVoxelAnimationComponent::AnimInstanceAsset, EditReadWrite);
	Builder.Property(TEXT("AnimatedComponent"), &UVoxelAnimationComponent::AnimatedComponent, CPF_Protected);
	Builder.Property(TEXT("AnimInstance"), &UVoxelAnimationComponent::AnimInstance, CPF_Protected);
	Builder.Function(
		TEXT("RecreateAnimInstance"), &UVoxelAnimationComponent::RecreateAnimInstance, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
}

UVoxelAnimationComponent::UVoxelAnimationComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.bStartWithTickEnabled = true;
}

void UVoxelAnimationComponent::BeginPlay()
{
	Super::BeginPlay();
	FindAnimatedComponent();
	CreateAnimInstance();
}

void UVoxelAnimationComponent::FindAnimatedComponent()
{
	AActor* Owner = GetOwner();
	if (!Owner)
	{
		return;
	}
	for (UActorComponent* Component : Owner->GetComponentsByClass(UVoxelMeshComponent::StaticClass()))
	{
		if (Component->GetFName() == AnimatedComponentName)
		{
			// The list was requested for this class, which is what makes the unchecked cast valid.
			AnimatedComponent = static_cast<UVoxelMeshComponent*>(Component);
			return;
		}
	}
}

void UVoxelAnimationComponent::CreateAnimInstance()
{
	if (AnimInstance || !AnimInstanceAsset)
	{
		return;
	}
	// Works on a duplicate, so play time and montage state stay out of the asset; this component
	// becomes its outer.
	AnimInstance = Cast<UVoxelAnimInstance>(StaticDuplicateObject(AnimInstanceAsset, this));
	if (AnimInstance)
	{
		// Set before InitializeAnimation, so an override can already reach the mesh. It is null
		// when no component matched the name.
		AnimInstance->MeshComponent = AnimatedComponent;
		AnimInstance->InitializeAnimation();
	}
}

void UVoxelAnimationComponent::DestroyAnimInstance()
{
	AnimInstance = nullptr;
}

void UVoxelAnimationComponent::RecreateAnimInstance()
{
	if (!AnimInstance)
	{
		return;
	}
	// The old instance has to go first, since CreateAnimInstance returns early while one exists.
	DestroyAnimInstance();
	CreateAnimInstance();
}

void UVoxelAnimationComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (!AnimInstance)
	{
		return;
	}
	UVoxelAnimation* Selected = AnimInstance->GetAnimationToPlay(DeltaTime);
	// Read after GetAnimationToPlay, so a montage started inside that call already plays this
	// tick. A montage takes precedence over the selected animation.
	UVoxelAnimation* Montage = AnimInstance->PlayedMontage;
	AnimInstance->AdvanceAnimation(DeltaTime, Montage ? Montage : Selected);
	const FVoxelAnimationContext Updated = AnimInstance->AnimationContext;
	AnimInstance->OnPostAnimUpdate.Broadcast(Updated);
}
