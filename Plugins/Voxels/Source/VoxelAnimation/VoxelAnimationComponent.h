#pragma once

#include "VoxelAnimationModule.h"
#include "Components/ActorComponent.h"

class UVoxelAnimInstance;
class UVoxelMeshComponent;

// Plays voxel animations on one voxel mesh component of its owner. At play start it finds that
// component by name and duplicates the anim-instance asset into a live instance of its own; every
// tick it asks the instance which animation to play, advances it and raises its post-update event.
UCLASS()
class VOXELANIMATION_API UVoxelAnimationComponent : public UActorComponent
{
	GENERATED_CLASS(UVoxelAnimationComponent, UActorComponent)

public:
	UVoxelAnimationComponent();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// The first of the owner's voxel mesh components named AnimatedComponentName; keeps the current
	// one when none matches.
	virtual void FindAnimatedComponent();
	// Duplicates the AnimInstanceAsset into this component, unless an instance exists already or
	// no asset is set, and points the new instance at AnimatedComponent.
	virtual void CreateAnimInstance();
	// Drops the live instance (and with it its event bindings) for garbage collection.
	virtual void DestroyAnimInstance();
	// Replaces an existing live instance by a fresh duplicate of the asset; does nothing without one.
	UFUNCTION(BlueprintCallable) virtual void RecreateAnimInstance();

	UVoxelAnimInstance* GetAnimInstance() const { return AnimInstance; }

protected:
	UPROPERTY() FName AnimatedComponentName;
	// The anim-instance asset that is duplicated into the live instance.
	UPROPERTY() UVoxelAnimInstance* AnimInstanceAsset = nullptr;
	UPROPERTY() UVoxelMeshComponent* AnimatedComponent = nullptr;
	UPROPERTY() UVoxelAnimInstance* AnimInstance = nullptr;
};
