/*
 * Registers the test classes for reflection and implements the anim instance, the event recorder
 * and the two-mesh actor. The recorder's handlers all end in Record, which appends to one list
 * that TakeKinds reads from where it last stopped. The handler names registered here are the ones
 * BindTo binds by name, so the two must stay in step.
 */
#include "VoxelAnimationTestTypes.h"

#include "UObject/Reflection.h"
#include "UObject/Properties.h"
#include "VoxelAnimation.h"
#include "VoxelMeshComponent.h"

REGISTER_CLASS(UTestVoxelAnimInstance, "/Script/VoxelAnimationTests")
{
	// MontageOnNextAsk and the counters are not registered, so reflection sees only Animation.
	Builder.Property(TEXT("Animation"), &UTestVoxelAnimInstance::Animation, CPF_Edit);
}

REGISTER_CLASS(UVoxelAnimEventRecorder, "/Script/VoxelAnimationTests")
{
	Builder.Function(TEXT("OnChanged"), &UVoxelAnimEventRecorder::OnChanged, FUNC_Native | FUNC_Public, {TEXT("AnimationContext")});
	Builder.Function(TEXT("OnLoop"), &UVoxelAnimEventRecorder::OnLoop, FUNC_Native | FUNC_Public, {TEXT("AnimationContext")});
	Builder.Function(TEXT("OnPostUpdate"), &UVoxelAnimEventRecorder::OnPostUpdate, FUNC_Native | FUNC_Public, {TEXT("AnimationContext")});
	Builder.Function(TEXT("OnMontageEnded"), &UVoxelAnimEventRecorder::OnMontageEnded, FUNC_Native | FUNC_Public);
}

REGISTER_CLASS(ATestVoxelAnimatedActor, "/Script/VoxelAnimationTests")
{
	Builder.Property(TEXT("Body"), &ATestVoxelAnimatedActor::Body);
	Builder.Property(TEXT("Head"), &ATestVoxelAnimatedActor::Head);
	Builder.Property(TEXT("VoxelAnimation"), &ATestVoxelAnimatedActor::VoxelAnimation);
}

UVoxelAnimation* UTestVoxelAnimInstance::GetAnimationToPlay(float DeltaTime)
{
	AskedDeltaTimes.push_back(DeltaTime);
	if (MontageOnNextAsk)
	{
		PlayMontage(MontageOnNextAsk);
		// Cleared so that one assignment starts one montage. The ask itself still answers with
		// Animation.
		MontageOnNextAsk = nullptr;
	}
	return Animation;
}

void UVoxelAnimEventRecorder::BindTo(UVoxelAnimInstance* Instance)
{
	Instance->GetOnAnimationLoop().AddDynamic(this, &UVoxelAnimEventRecorder::OnLoop);
	Instance->GetOnMontageEnded().AddDynamic(this, &UVoxelAnimEventRecorder::OnMontageEnded);
	const auto ByName = [Instance](const TCHAR* Name) -> FMulticastScriptDelegate&
	{
		// Looked up on the base class, so this works for an Instance of any derived class.
		UProperty* Property = UVoxelAnimInstance::StaticClass()->FindPropertyByName(FName(Name));
		check(Property && Property->HasAnyPropertyFlags(CPF_BlueprintAssignable));
		return *Property->ContainerPtrToValuePtr<FMulticastScriptDelegate>(Instance);
	};
	ByName(TEXT("OnAnimationChanged")).Add(FScriptDelegate(this, FName(TEXT("OnChanged"))));
	ByName(TEXT("OnPostAnimUpdate")).Add(FScriptDelegate(this, FName(TEXT("OnPostUpdate"))));
}

// Only Taken moves on; the entries stay in Events for tests that need their details. After
// Changed, Loop and PostUpdate the first call gives "Changed Loop PostUpdate" and a second one an
// empty string.
std::string UVoxelAnimEventRecorder::TakeKinds()
{
	std::string Result;
	for (; Taken < Events.size(); ++Taken)
	{
		Result += (Result.empty() ? "" : " ") + Events[Taken].Kind;
	}
	return Result;
}

void UVoxelAnimEventRecorder::Record(const char* Kind, const FVoxelAnimationContext& Context)
{
	FRecordedAnimEvent Event;
	Event.Kind = Kind;
	Event.Animation = Context.Animation;
	Event.PlayTime = Context.PlayTime;
	Event.LoopCount = Context.LoopCount;
	// Read while the event is being raised, so it tells whether the mesh had already been swapped
	// at that moment.
	Event.Shown = Watched ? Watched->GetVoxelMesh() : nullptr;
	Events.push_back(Event);
}

ATestVoxelAnimatedActor::ATestVoxelAnimatedActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// Maps and SpawnAnimated choose the animated component by these names.
	Body = CreateDefaultSubobject<UVoxelMeshComponent>(FName(TEXT("Body")));
	RootComponent = Body;
	Head = CreateDefaultSubobject<UVoxelMeshComponent>(FName(TEXT("Head")));
	Head->SetupAttachment(Body);
	VoxelAnimation = CreateDefaultSubobject<UVoxelAnimationComponent>(FName(TEXT("VoxelAnimation")));
}
