#pragma once

#include "VoxelAnimationModule.h"
#include "Engine/DataAsset.h"
#include "VoxelAnimationContext.h"

class UVoxelAnimation;
class UVoxelMeshComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnAnimationChangeSignature, const FVoxelAnimationContext&, AnimationContext);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnAnimationLoopSignature, const FVoxelAnimationContext&, AnimationContext);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnPostAnimUpdateSignature, const FVoxelAnimationContext&, AnimationContext);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnMontageEndedSignature);

// Base of the anim instances: assets of its subclasses say which animation plays, and the animation
// component duplicates one into a live instance that it advances every tick on a voxel mesh component.
// The frame shown is derived from the play time on every tick; the mesh component's asset is switched
// only when the frame changes.
UCLASS()
class VOXELANIMATION_API UVoxelAnimInstance : public UDataAsset
{
	GENERATED_CLASS(UVoxelAnimInstance, UDataAsset)
	friend class UVoxelAnimationComponent;

public:
	UVoxelAnimInstance() = default;
	explicit UVoxelAnimInstance(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer) {}

	// Once, on the live instance right after it is made. Does nothing here.
	virtual void InitializeAnimation();
	// Asked every tick, also while a montage plays; none here.
	virtual UVoxelAnimation* GetAnimationToPlay(float DeltaTime);
	// Plays Montage once over the selected animation from the next tick on; none cancels a montage.
	virtual void PlayMontage(UVoxelAnimation* Montage);

	// One tick (DeltaTime in seconds) with the animation to play. Another animation than the current one
	// starts over: frame 0, then OnAnimationChanged and OnAnimationLoop, and this tick's time is not
	// counted. The same animation advances: its frame follows the play time, OnAnimationLoop is raised
	// once per completed pass, and a montage ends (OnMontageEnded instead of OnAnimationLoop) on the
	// first tick that completes a pass.
	// NOTE: the frame index is the floor of PlayTime * FPS taken modulo the frame count into 0..N-1, so
	// negative rates or times play backwards (and, as the loop count then does not grow, raise no loop
	// events); a non-finite product shows frame 0. One tick spanning many passes raises as many loop
	// events, unless a montage plays, which then ends with one event.
	void AdvanceAnimation(float DeltaTime, UVoxelAnimation* Animation);

	UVoxelMeshComponent* GetMeshComponent() const { return MeshComponent; }
	FOnAnimationLoopSignature& GetOnAnimationLoop() { return OnAnimationLoop; }
	FOnMontageEndedSignature& GetOnMontageEnded() { return OnMontageEnded; }

	const FVoxelAnimationContext& GetAnimationContext() const { return AnimationContext; }
	UVoxelAnimation* GetPlayedMontage() const { return PlayedMontage; }

private:
	UPROPERTY() UVoxelMeshComponent* MeshComponent = nullptr;
	UPROPERTY() FVoxelAnimationContext AnimationContext;
	UPROPERTY() FOnAnimationChangeSignature OnAnimationChanged;
	UPROPERTY() FOnAnimationLoopSignature OnAnimationLoop;
	UPROPERTY() FOnPostAnimUpdateSignature OnPostAnimUpdate;
	UPROPERTY() FOnMontageEndedSignature OnMontageEnded;
	UPROPERTY() UVoxelAnimation* PlayedMontage = nullptr;
};
