#pragma once

// A headless world with animation assets made in code and actors that play them.

#include "UObject/Properties.h"
#include "VoxelAnimation.h"
#include "VoxelAnimationTestTypes.h"
#include "VoxelMesh.h"
#include "VoxelMeshComponent.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

// Sets a reflected member by name, as asset and map data do (protected and private ones included).
template <typename T>
void SetReflected(UObject* Object, const TCHAR* Name, const T& Value)
{
	UProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
	check(Property);
	*Property->ContainerPtrToValuePtr<T>(Object) = Value;
}

template <typename T>
T GetReflected(const UObject* Object, const TCHAR* Name)
{
	UProperty* Property = Object->GetClass()->FindPropertyByName(FName(Name));
	check(Property);
	return *Property->ContainerPtrToValuePtr<T>(Object);
}

class FVoxelAnimationWorld : public FWorldFixture
{
protected:
	void TearDown() override
	{
		FWorldFixture::TearDown();
		for (UObject* Object : Rooted)
		{
			Object->RemoveFromRoot();
		}
		Rooted.Empty();
	}

	template <typename T>
	T* Keep(T* Object)
	{
		Object->AddToRoot();
		Rooted.Add(Object);
		return Object;
	}

	// NumFrames distinct, empty voxel meshes at FPS frames per second.
	UVoxelAnimation* MakeAnimation(int32 NumFrames, float FPS)
	{
		TArray<UVoxelMesh*> Frames;
		for (int32 Index = 0; Index < NumFrames; ++Index)
		{
			Frames.Add(Keep(NewObject<UVoxelMesh>()));
		}
		UVoxelAnimation* Animation = Keep(NewObject<UVoxelAnimation>());
		Animation->SetFrames(Frames);
		Animation->SetFPS(FPS);
		return Animation;
	}

	UTestVoxelAnimInstance* MakeAnimInstanceAsset(UVoxelAnimation* Animation)
	{
		UTestVoxelAnimInstance* Asset = Keep(NewObject<UTestVoxelAnimInstance>());
		Asset->Animation = Animation;
		return Asset;
	}

	// The actor begins play with its animation component set to animate AnimatedName from Asset.
	ATestVoxelAnimatedActor* SpawnAnimated(
		UVoxelAnimInstance* Asset, const TCHAR* AnimatedName = TEXT("Body"), UVoxelAnimInstance* PresetInstance = nullptr)
	{
		ATestVoxelAnimatedActor* Actor = GetWorld()->SpawnActorDeferred<ATestVoxelAnimatedActor>(
			ATestVoxelAnimatedActor::StaticClass(), FTransform::Identity);
		SetReflected(Actor->VoxelAnimation, TEXT("AnimatedComponentName"), FName(AnimatedName));
		SetReflected(Actor->VoxelAnimation, TEXT("AnimInstanceClass"), Asset);
		if (PresetInstance)
		{
			SetReflected(Actor->VoxelAnimation, TEXT("AnimInstance"), PresetInstance);
		}
		Actor->FinishSpawning(FTransform::Identity);
		return Actor;
	}

	static UTestVoxelAnimInstance* LiveInstance(ATestVoxelAnimatedActor* Actor)
	{
		return Cast<UTestVoxelAnimInstance>(Actor->VoxelAnimation->GetAnimInstance());
	}

	// A recorder bound to every event of Instance, watching Shown.
	UVoxelAnimEventRecorder* Record(UVoxelAnimInstance* Instance, UVoxelMeshComponent* Shown)
	{
		UVoxelAnimEventRecorder* Recorder = Keep(NewObject<UVoxelAnimEventRecorder>());
		Recorder->Watched = Shown;
		Recorder->BindTo(Instance);
		return Recorder;
	}

	// Index of the frame of Animation that Component shows, -1 when it shows none of them.
	static int32 ShownFrame(const UVoxelMeshComponent* Component, const UVoxelAnimation* Animation)
	{
		return Animation->GetFrames().Find(Component->GetVoxelMesh());
	}

	TArray<UObject*> Rooted;
};
