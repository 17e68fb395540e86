/*
 * Checks the actor component that owns an animation instance, from its reflected layout to its
 * work in every tick. At play start it finds a mesh component by name and, unless an instance is
 * already set, duplicates the asset into a live one and initializes it with that mesh. Each tick
 * then asks the instance for an animation, advances it and raises PostUpdate. Recreating swaps the
 * instance for a new duplicate but keeps the mesh found earlier. The tests reach the protected
 * settings through reflection and observe results through recorders, the shown meshes and counters
 * on the test instance.
 */
#include "UObject/Function.h"
#include "UObject/Package.h"
#include "VoxelAnimationTestSupport.h"

namespace
{
class VoxelAnimationComponent : public FVoxelAnimationWorld
{
protected:
	void SetUp() override
	{
		FVoxelAnimationWorld::SetUp();
		// With 4 frames at 2 per second, a frame of Walk lasts two of these ticks and a pass
		// eight. The first tick only starts the animation, so a test needs nine to see a loop.
		FixedStep = 0.25f;
		Walk = MakeAnimation(4, 2.f);
		Asset = MakeAnimInstanceAsset(Walk);
	}

	UVoxelAnimation* Walk = nullptr;
	// The template handed to every spawned actor. Tests look at the live duplicate for playback
	// and at this one only to show that it stays untouched.
	UTestVoxelAnimInstance* Asset = nullptr;
};
} // namespace

TEST_F(VoxelAnimationComponent, RegistersWithItsFlagsPropertiesAndTheScriptCallableRecreate)
{
	UClass* Class = UVoxelAnimationComponent::StaticClass();
	EXPECT_EQ(Class->GetSuperClass(), UActorComponent::StaticClass());
	EXPECT_EQ(Class->GetOutermost()->GetName(), FString(TEXT("/Script/VoxelAnimation")));
	EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_RequiredAPI | CLASS_DefaultToInstanced | CLASS_HasInstancedReference));

	// Rows are matched to the class's own properties by index, so they have to follow the
	// declaration order.
	const struct
	{
		const TCHAR* Name;
		EPropertyFlags Required;
		EPropertyFlags Absent;
	} Expected[] = {
		{TEXT("AnimatedComponentName"), CPF_Edit | CPF_BlueprintVisible | CPF_Protected, CPF_BlueprintReadOnly},
		{TEXT("AnimInstanceClass"), CPF_Edit | CPF_BlueprintVisible | CPF_Protected, CPF_BlueprintReadOnly},
		{TEXT("AnimatedComponent"), CPF_Protected | CPF_InstancedReference, CPF_Edit | CPF_BlueprintVisible},
		{TEXT("AnimInstance"), CPF_Protected, CPF_Edit | CPF_BlueprintVisible},
	};
	TArray<UProperty*> Own;
	for (UProperty* Property : Class->GetProperties())
	{
		if (Property->GetOuter() == Class)
		{
			Own.Add(Property);
		}
	}
	// Stops the test on a wrong count, since the loop below indexes both lists up to 4.
	ASSERT_EQ(Own.Num(), 4);
	for (int32 I = 0; I < 4; ++I)
	{
		EXPECT_EQ(Own[I]->GetName(), FString(Expected[I].Name));
		EXPECT_TRUE(Own[I]->HasAllPropertyFlags(Expected[I].Required)) << Expected[I].Name;
		EXPECT_FALSE(Own[I]->HasAnyPropertyFlags(Expected[I].Absent)) << Expected[I].Name;
	}

	UFunction* Recreate = Class->FindFunctionByName(FName(TEXT("RecreateAnimInstance")));
	ASSERT_NE(Recreate, nullptr);
	EXPECT_TRUE(Recreate->HasAllFunctionFlags(FUNC_Native | FUNC_Public | FUNC_BlueprintCallable));
	EXPECT_EQ(Recreate->NumParms(), 0);

	const UVoxelAnimationComponent* Default = GetDefault<UVoxelAnimationComponent>();
	EXPECT_TRUE(Default->PrimaryComponentTick.bCanEverTick);
	EXPECT_TRUE(Default->PrimaryComponentTick.bStartWithTickEnabled);
	// Compared with the base component's default rather than a fixed group, so the check is that
	// this class leaves the group alone.
	EXPECT_EQ(Default->PrimaryComponentTick.TickGroup, GetDefault<UActorComponent>()->PrimaryComponentTick.TickGroup);
	EXPECT_EQ(Default->GetAnimInstance(), nullptr);
}

TEST_F(VoxelAnimationComponent, PlayStartDuplicatesTheAssetIntoALiveInstanceOnTheNamedComponent)
{
	ATestVoxelAnimatedActor* Actor = SpawnAnimated(Asset);
	UTestVoxelAnimInstance* Live = LiveInstance(Actor);
	ASSERT_NE(Live, nullptr);
	EXPECT_NE(Live, Asset);
	EXPECT_EQ(Live->GetClass(), UTestVoxelAnimInstance::StaticClass());
	// The component is the outer of the duplicate, so each actor's component has an instance of
	// its own.
	EXPECT_EQ(Live->GetOuter(), Actor->VoxelAnimation);
	EXPECT_EQ(Live->Animation, Walk) << "the duplicate carries the asset's values";
	EXPECT_EQ(Live->GetMeshComponent(), Actor->Body);
	EXPECT_EQ(GetReflected<UVoxelMeshComponent*>(Actor->VoxelAnimation, TEXT("AnimatedComponent")), Actor->Body);
	EXPECT_EQ(Live->NumInitializeCalls, 1);

	// The start and four steps of 0.25 s give 1 s, times 2 frames per second is frame 2.
	Tick(5);
	EXPECT_EQ(ShownFrame(Actor->Body, Walk), 2);
	EXPECT_EQ(Actor->Head->GetVoxelMesh(), nullptr);
	EXPECT_EQ(Asset->GetAnimationContext().Animation, nullptr) << "the asset itself never plays";
	EXPECT_EQ(Asset->GetMeshComponent(), nullptr);
	EXPECT_EQ(Asset->NumInitializeCalls, 0);
}

TEST_F(VoxelAnimationComponent, TheComponentNameDecidesWhichMeshIsAnimated)
{
	// The last two rows match no component. The instance must then have a null mesh and still keep
	// time and raise its events.
	const struct
	{
		const TCHAR* Name;
		bool bBody;
		bool bHead;
	} Cases[] = {{TEXT("Head"), false, true}, {TEXT("Body"), true, false}, {TEXT("Tail"), false, false}, {TEXT(""), false, false}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestVoxelAnimatedActor* Actor = SpawnAnimated(Asset, Case.Name);
		UTestVoxelAnimInstance* Live = LiveInstance(Actor);
		ASSERT_NE(Live, nullptr) << "the instance is made whether or not a component matched";
		UVoxelMeshComponent* Expected = Case.bBody ? Actor->Body : (Case.bHead ? Actor->Head : nullptr);
		EXPECT_EQ(Live->GetMeshComponent(), Expected);
		UVoxelAnimEventRecorder* Recorder = Record(Live, nullptr);

		// The start and eight steps reach 2 s, one full pass. That makes nine PostUpdate events,
		// with the Loop of the pass just ahead of the last.
		Tick(9);
		EXPECT_EQ(Actor->Body->GetVoxelMesh() != nullptr, Case.bBody);
		EXPECT_EQ(Actor->Head->GetVoxelMesh() != nullptr, Case.bHead);
		EXPECT_EQ(Live->GetAnimationContext().LoopCount, 1);
		EXPECT_EQ(Recorder->TakeKinds(),
			"Changed Loop PostUpdate PostUpdate PostUpdate PostUpdate PostUpdate PostUpdate PostUpdate "
			"PostUpdate Loop PostUpdate");
	}
}

TEST_F(VoxelAnimationComponent, WithoutAnAssetThereIsNoInstanceAndNothingToRecreate)
{
	ATestVoxelAnimatedActor* Actor = SpawnAnimated(nullptr);
	EXPECT_EQ(Actor->VoxelAnimation->GetAnimInstance(), nullptr);
	Tick(3);
	// Recreating replaces an existing instance and does not create a first one, so calling it here
	// must leave null in place.
	Actor->VoxelAnimation->RecreateAnimInstance();
	EXPECT_EQ(Actor->VoxelAnimation->GetAnimInstance(), nullptr);
	EXPECT_EQ(Actor->Body->GetVoxelMesh(), nullptr);

	// Before play starts there is no instance either, so recreating makes none even with an asset.
	ATestVoxelAnimatedActor* Waiting = GetWorld()->SpawnActorDeferred<ATestVoxelAnimatedActor>(
		ATestVoxelAnimatedActor::StaticClass(), FTransform::Identity);
	SetReflected(Waiting->VoxelAnimation, TEXT("AnimInstanceClass"), static_cast<UVoxelAnimInstance*>(Asset));
	Waiting->VoxelAnimation->RecreateAnimInstance();
	EXPECT_EQ(Waiting->VoxelAnimation->GetAnimInstance(), nullptr);
	// Play start was held back by the deferred spawn. Finishing it makes the instance from the
	// asset set above.
	Waiting->FinishSpawning(FTransform::Identity);
	EXPECT_NE(Waiting->VoxelAnimation->GetAnimInstance(), nullptr);
}

TEST_F(VoxelAnimationComponent, RecreatingReplacesTheInstanceWithAFreshUnboundDuplicate)
{
	ATestVoxelAnimatedActor* Actor = SpawnAnimated(Asset, TEXT("Head"));
	UTestVoxelAnimInstance* Old = LiveInstance(Actor);
	UVoxelAnimEventRecorder* OldEvents = Record(Old, nullptr);
	Tick(3);
	// Gives the old instance a pending montage on top of its play time, so that the checks below
	// can show neither passes to the new one.
	Old->PlayMontage(MakeAnimation(2, 4.f));
	OldEvents->TakeKinds();

	// Recreating does not look for the component again.
	SetReflected(Actor->VoxelAnimation, TEXT("AnimatedComponentName"), FName(TEXT("Body")));
	UFunction* Recreate = UVoxelAnimationComponent::StaticClass()->FindFunctionByName(FName(TEXT("RecreateAnimInstance")));
	// Goes through the reflected function as a script call would. The parameter block is null
	// because the function takes none.
	Actor->VoxelAnimation->ProcessEvent(Recreate, nullptr);
	UTestVoxelAnimInstance* Fresh = LiveInstance(Actor);
	ASSERT_NE(Fresh, nullptr);
	EXPECT_NE(Fresh, Old);
	// Still Head although the name now says Body: the component found at play start is kept and
	// handed to the new instance.
	EXPECT_EQ(Fresh->GetMeshComponent(), Actor->Head);
	EXPECT_EQ(Fresh->NumInitializeCalls, 1);
	// The duplicate is taken from the asset, which never plays, and not from the old instance, so
	// its context starts empty.
	EXPECT_EQ(Fresh->GetAnimationContext().Animation, nullptr);
	EXPECT_EQ(Fresh->GetPlayedMontage(), nullptr);

	UVoxelAnimEventRecorder* FreshEvents = Record(Fresh, nullptr);
	Tick();
	EXPECT_EQ(FreshEvents->TakeKinds(), "Changed Loop PostUpdate");
	EXPECT_EQ(Fresh->GetAnimationContext().Animation, Walk);
	EXPECT_EQ(OldEvents->TakeKinds(), "") << "handlers of the old instance are not carried over";
}

TEST_F(VoxelAnimationComponent, AnInstancePresentAtPlayStartIsUsedUnchanged)
{
	UTestVoxelAnimInstance* Preset = Keep(NewObject<UTestVoxelAnimInstance>());
	Preset->Animation = MakeAnimation(2, 1.f);
	ATestVoxelAnimatedActor* Actor = SpawnAnimated(Asset, TEXT("Body"), Preset);
	EXPECT_EQ(Actor->VoxelAnimation->GetAnimInstance(), Preset);
	// A preset instance skips both the duplication and the initialize call, and that call is what
	// would have given it a mesh.
	EXPECT_EQ(Preset->GetMeshComponent(), nullptr);
	EXPECT_EQ(Preset->NumInitializeCalls, 0);
	EXPECT_EQ(GetReflected<UVoxelMeshComponent*>(Actor->VoxelAnimation, TEXT("AnimatedComponent")), Actor->Body);
	Tick();
	EXPECT_EQ(Preset->GetAnimationContext().Animation, Preset->Animation);
	// The preset instance plays, but without a mesh component it has nowhere to show its frames,
	// even though the component itself found Body.
	EXPECT_EQ(Actor->Body->GetVoxelMesh(), nullptr);
}

TEST_F(VoxelAnimationComponent, EveryTickAsksAdvancesAndThenReportsTheContextAsLeft)
{
	ATestVoxelAnimatedActor* Actor = SpawnAnimated(Asset);
	UTestVoxelAnimInstance* Live = LiveInstance(Actor);
	Live->Animation = nullptr; // nothing selected yet
	UVoxelAnimEventRecorder* Recorder = Record(Live, Actor->Body);

	Tick(2);
	EXPECT_EQ(Recorder->TakeKinds(), "PostUpdate PostUpdate") << "reported also when nothing plays";
	Live->Animation = Walk;
	Tick(2);
	EXPECT_EQ(Recorder->TakeKinds(), "Changed Loop PostUpdate PostUpdate");
	// Events is not emptied by TakeKinds: indices 0 and 1 are the two idle reports, 2 and 3 the
	// start events, 4 and 5 the reports of the two ticks with Walk.
	const FRecordedAnimEvent& StartReport = Recorder->Events[4];
	EXPECT_EQ(StartReport.Animation, Walk);
	EXPECT_EQ(StartReport.PlayTime, 0.f) << "the start tick reports play time 0";
	EXPECT_EQ(Recorder->Events[5].PlayTime, 0.25f);

	// A montage started while the instance is asked counts on that very tick, and the selected
	// animation is still asked while the montage plays.
	UVoxelAnimation* Attack = MakeAnimation(2, 4.f);
	// This works only because the component asks first and looks for a montage afterwards. In the
	// opposite order Attack would start one tick later.
	Live->MontageOnNextAsk = Attack;
	Tick();
	EXPECT_EQ(Recorder->TakeKinds(), "Changed Loop PostUpdate");
	EXPECT_EQ(Live->GetAnimationContext().Animation, Attack);
	Tick(3);
	// 2 + 2 + 1 + 3 ticks make eight asks. They include the ticks with nothing selected and those
	// in which Attack played, so an override can rely on being called every tick.
	EXPECT_EQ(Live->AskedDeltaTimes.size(), 8u);
	for (float DeltaTime : Live->AskedDeltaTimes)
	{
		EXPECT_EQ(DeltaTime, 0.25f);
	}
}
