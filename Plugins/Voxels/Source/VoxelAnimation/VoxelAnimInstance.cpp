/*
 * Turns elapsed time into voxel mesh frames and playback events. AdvanceAnimation keeps the
 * animation, its play time and its loop count in AnimationContext, switches the mesh when the
 * frame index changes, and then raises either loop events or the montage end. The base class
 * selects no animation; subclasses do that by overriding GetAnimationToPlay.
 */
#include "VoxelAnimInstance.h"

#include "UObject/Reflection.h"
#include "VoxelAnimation.h"
#include "VoxelMeshComponent.h"

#include <cmath>
#include <limits>

REGISTER_DELEGATE(FOnAnimationChangeSignature, "/Script/VoxelAnimation")
REGISTER_DELEGATE(FOnAnimationLoopSignature, "/Script/VoxelAnimation")
REGISTER_DELEGATE(FOnPostAnimUpdateSignature, "/Script/VoxelAnimation")
REGISTER_DELEGATE(FOnMontageEndedSignature, "/Script/VoxelAnimation")

REGISTER_CLASS(UVoxelAnimInstance, "/Script/VoxelAnimation", CLASS_RequiredAPI)
{
	const EPropertyFlags Assignable = CPF_BlueprintAssignable | CPF_Private;
	Builder.Property(TEXT("MeshComponent"), &UVoxelAnimInstance::MeshComponent, CPF_Private);
	Builder.Property(TEXT("AnimationContext"), &UVoxelAnimInstance::AnimationContext, CPF_Private);
	Builder.Property(TEXT("OnAnimationChanged"), &UVoxelAnimInstance::OnAnimationChanged, Assignable);
	Builder.Property(TEXT("OnAnimationLoop"), &UVoxelAnimInstance::OnAnimationLoop, Assignable);
	Builder.Property(TEXT("OnPostAnimUpdate"), &UVoxelAnimInstance::OnPostAnimUpdate, Assignable);
	Builder.Property(TEXT("OnMontageEnded"), &UVoxelAnimInstance::OnMontageEnded, Assignable);
	Builder.Property(TEXT("PlayedMontage"), &UVoxelAnimInstance::PlayedMontage, CPF_Private);
}

namespace
{
// floor(Time * Rate) taken modulo NumFrames into 0..NumFrames-1. The product is formed in single
// precision; fmod of the floored value is exact however large it is.
int32 FrameIndexAt(float Time, float Rate, int32 NumFrames)
{
	const float Product = Time * Rate;
	// fmod of an infinity is NaN, and converting NaN to an integer is undefined, so such products
	// stop here.
	if (!std::isfinite(Product))
	{
		return 0;
	}
	double Remainder = std::fmod(std::floor(double(Product)), double(NumFrames));
	// fmod keeps the sign of its first argument: with 4 frames a product of -0.5 floors to -1, and
	// adding 4 selects frame 3.
	if (Remainder < 0.0)
	{
		Remainder += double(NumFrames);
	}
	return FMath::Clamp(int32(Remainder), 0, NumFrames - 1);
}

// floor((Time * Rate) / NumFrames) in single precision, saturated to the int32 range (NaN gives 0).
int32 LoopCountAt(float Time, float Rate, int32 NumFrames)
{
	const float Loops = std::floor((Time * Rate) / float(NumFrames));
	if (std::isnan(Loops))
	{
		return 0;
	}
	// The float literal rounds to 2147483648, one past the largest int32, so equality has to
	// saturate too; the cast below would be undefined for it.
	if (Loops >= 2147483647.f)
	{
		return std::numeric_limits<int32>::max();
	}
	if (Loops <= -2147483648.f)
	{
		return std::numeric_limits<int32>::min();
	}
	return int32(Loops);
}
} // namespace

void UVoxelAnimInstance::InitializeAnimation()
{
}

UVoxelAnimation* UVoxelAnimInstance::GetAnimationToPlay(float DeltaTime)
{
	(void)DeltaTime;
	return nullptr;
}

void UVoxelAnimInstance::PlayMontage(UVoxelAnimation* Montage)
{
	PlayedMontage = Montage;
}

void UVoxelAnimInstance::AdvanceAnimation(float DeltaTime, UVoxelAnimation* Animation)
{
	UVoxelAnimation* Current = AnimationContext.Animation;
	// A change to none also lands here: both events go out with an empty context and the mesh
	// keeps its last frame.
	if (Animation != Current)
	{
		AnimationContext = FVoxelAnimationContext(Animation, 0.f, 0);
		if (Animation && Animation->Frames.Num() > 0 && MeshComponent)
		{
			MeshComponent->SetVoxelMesh(Animation->Frames[0]);
		}
		const FVoxelAnimationContext Started = AnimationContext;
		OnAnimationChanged.Broadcast(Started);
		OnAnimationLoop.Broadcast(Started);
		return;
	}

	if (!Current || Current->Frames.Num() == 0)
	{
		return;
	}
	const int32 NumFrames = Current->Frames.Num();
	const float Rate = Current->FPS;
	const float OldTime = AnimationContext.PlayTime;
	const int32 OldLoops = AnimationContext.LoopCount;

	AnimationContext.PlayTime = OldTime + DeltaTime;
	AnimationContext.LoopCount = LoopCountAt(AnimationContext.PlayTime, Rate, NumFrames);

	// With 3 frames at 2 FPS, going from 1.4 to 1.6 seconds moves the product from 2.8 to 3.2: the
	// index wraps from 2 to 0 and the loop count rises from 0 to 1.
	const int32 NewIndex = FrameIndexAt(AnimationContext.PlayTime, Rate, NumFrames);
	const int32 OldIndex = FrameIndexAt(OldTime, Rate, NumFrames);
	if (NewIndex != OldIndex && MeshComponent)
	{
		MeshComponent->SetVoxelMesh(Current->Frames[NewIndex]);
	}

	// Widened first, because the difference of two saturated int32 counts can exceed the int32
	// range.
	const int64 CompletedPasses = int64(AnimationContext.LoopCount) - int64(OldLoops);
	if (PlayedMontage && CompletedPasses > 0)
	{
		// Cleared before the broadcast, so a handler can start the next montage without having it
		// wiped afterwards.
		PlayedMontage = nullptr;
		OnMontageEnded.Broadcast();
		return;
	}
	// A copy keeps the payload the same for each pass, whatever the handlers do to the instance.
	const FVoxelAnimationContext Advanced = AnimationContext;
	for (int64 Pass = 0; Pass < CompletedPasses; ++Pass)
	{
		OnAnimationLoop.Broadcast(Advanced);
	}
}
