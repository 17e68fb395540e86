#pragma once

// Test classes for the voxel animation module: an anim instance that plays what a test tells it, a
// recorder of the four animation events, and an actor with two voxel meshes and an animation component.

#include "CoreMinimal.h"
#include "GameFramework/Actor.h"
#include "UObject/Object.h"
#include "VoxelAnimInstance.h"
#include "VoxelAnimationComponent.h"
#include "VoxelAnimationContext.h"

#include <string>
#include <vector>

class UVoxelAnimation;
class UVoxelMesh;
class UVoxelMeshComponent;

// Plays Animation; can start a montage from inside GetAnimationToPlay, and counts what it is asked.
UCLASS()
class UTestVoxelAnimInstance : public UVoxelAnimInstance
{
	GENERATED_CLASS(UTestVoxelAnimInstance, UVoxelAnimInstance)

public:
	UPROPERTY() UVoxelAnimation* Animation = nullptr;
	UVoxelAnimation* MontageOnNextAsk = nullptr; // played from inside the next GetAnimationToPlay

	int32 NumInitializeCalls = 0;
	std::vector<float> AskedDeltaTimes;

	void InitializeAnimation() override { ++NumInitializeCalls; }
	UVoxelAnimation* GetAnimationToPlay(float DeltaTime) override;
};

// One raised event as a handler saw it, with the asset the watched mesh component showed meanwhile.
struct FRecordedAnimEvent
{
	std::string Kind; // "Changed", "Loop", "PostUpdate", "MontageEnded"
	UVoxelAnimation* Animation = nullptr;
	float PlayTime = 0.f;
	int32 LoopCount = 0;
	UVoxelMesh* Shown = nullptr;
};

UCLASS()
class UVoxelAnimEventRecorder : public UObject
{
	GENERATED_CLASS(UVoxelAnimEventRecorder, UObject)

public:
	UFUNCTION() void OnChanged(const FVoxelAnimationContext& AnimationContext) { Record("Changed", AnimationContext); }
	UFUNCTION() void OnLoop(const FVoxelAnimationContext& AnimationContext) { Record("Loop", AnimationContext); }
	UFUNCTION() void OnPostUpdate(const FVoxelAnimationContext& AnimationContext) { Record("PostUpdate", AnimationContext); }
	UFUNCTION() void OnMontageEnded() { Record("MontageEnded", FVoxelAnimationContext()); }

	// Binds all four events of Instance: the loop and montage events through the accessors game code
	// uses, the other two by their reflected names, as scripts bind them.
	void BindTo(UVoxelAnimInstance* Instance);
	// The kinds recorded since the last call, joined by spaces; forgets them.
	std::string TakeKinds();

	UVoxelMeshComponent* Watched = nullptr;
	std::vector<FRecordedAnimEvent> Events;

private:
	void Record(const char* Kind, const FVoxelAnimationContext& Context);
	size_t Taken = 0;
};

// "Body" (the root) and "Head", two voxel mesh components, and "VoxelAnimation".
UCLASS()
class ATestVoxelAnimatedActor : public AActor
{
	GENERATED_CLASS(ATestVoxelAnimatedActor, AActor)

public:
	ATestVoxelAnimatedActor(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() UVoxelMeshComponent* Body = nullptr;
	UPROPERTY() UVoxelMeshComponent* Head = nullptr;
	UPROPERTY() UVoxelAnimationComponent* VoxelAnimation = nullptr;
};
