/*
 * Checks voxel animation assets and the instance that plays them, first their reflected classes,
 * flags and defaults, then playback itself. The first fixture calls AdvanceAnimation directly with
 * a chosen time step and animation. The second runs world frames, so the component picks the
 * animation, advances the instance and raises PostUpdate. In both, Start spawns an actor and
 * attaches a recorder, and the tests compare the recorded event kinds with the shown frame and the
 * context. The recorder keeps its list of kinds apart from its Events list: TakeKinds empties only
 * the former, so Events indices count from Start unless a test clears it.
 */
#include "Modules/ModuleManager.h"
#include "UObject/Function.h"
#include "UObject/Package.h"
#include "VoxelAnimationTestSupport.h"

#include <cmath>

namespace
{
// An instance driven tick by tick with AdvanceAnimation, its mesh component the actor's "Body".
class VoxelAnimInstance : public FVoxelAnimationWorld
{
protected:
	// May be called several times in one test: every call spawns a new actor and repoints all four
	// members, so the recorder holds only events of the latest instance. A failed ASSERT here
	// leaves this helper but not the calling test.
	void Start(UVoxelAnimation* InAnimation)
	{
		Animation = InAnimation;
		Actor = SpawnAnimated(MakeAnimInstanceAsset(Animation));
		Live = LiveInstance(Actor);
		ASSERT_NE(Live, nullptr);
		ASSERT_EQ(Live->GetMeshComponent(), Actor->Body);
		Recorder = Record(Live, Actor->Body);
	}

	// Looks the frame up in the animation given to Start. Tests that play a different one, such as
	// a montage, call ShownFrame with that animation instead.
	int32 Shown() const { return ShownFrame(Actor->Body, Animation); }

	UVoxelAnimation* Animation = nullptr;
	ATestVoxelAnimatedActor* Actor = nullptr;
	UTestVoxelAnimInstance* Live = nullptr;
	UVoxelAnimEventRecorder* Recorder = nullptr;
};

// Whole engine frames: the animation component asks, advances and reports every tick.
class VoxelMontage : public VoxelAnimInstance
{
protected:
	// The step is in seconds per frame and is set before the actor is spawned, so every frame of
	// the new instance uses it.
	void StartTicking(UVoxelAnimation* Selected, float Step)
	{
		FixedStep = Step;
		Start(Selected);
	}
	// One frame; the event kinds it raised.
	std::string TickKinds()
	{
		// Because the kinds are emptied after each frame, the result holds this frame's events
		// only if earlier ones were already taken.
		Tick();
		return Recorder->TakeKinds();
	}
};
} // namespace

TEST_F(VoxelAnimInstance, TheModuleRegistersTheAnimationTypesEventsAndContext)
{
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(FName(TEXT("VoxelAnimation"))));
	EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(FName(TEXT("Voxels"))));
	for (UClass* Class : {UVoxelAnimation::StaticClass(), UVoxelAnimInstance::StaticClass()})
	{
		SCOPED_TRACE(*Class->GetName());
		EXPECT_EQ(Class->GetSuperClass(), UDataAsset::StaticClass());
		EXPECT_EQ(Class->GetOutermost()->GetName(), FString(TEXT("/Script/VoxelAnimation")));
		EXPECT_TRUE(Class->HasAllClassFlags(CLASS_Native | CLASS_RequiredAPI));
		EXPECT_EQ(Class->GetConfigName(), FName(TEXT("Engine")));
	}
	// Only the instance holds an instanced reference, its MeshComponent, so the flag has to be
	// absent on the animation asset.
	EXPECT_FALSE(UVoxelAnimation::StaticClass()->HasAnyClassFlags(CLASS_HasInstancedReference));
	EXPECT_TRUE(UVoxelAnimInstance::StaticClass()->HasAnyClassFlags(CLASS_HasInstancedReference));

	UScriptStruct* Context = FVoxelAnimationContext::StaticStruct();
	EXPECT_EQ(Context->GetOutermost()->GetName(), FString(TEXT("/Script/VoxelAnimation")));
	EXPECT_TRUE(Context->StructFlags & STRUCT_RequiredAPI);
	// PlayTime and LoopCount are members the C++ tests read, but they are not reflected. Exposing
	// either one would raise the count and fail here.
	ASSERT_EQ(Context->GetProperties().Num(), 1) << "scripts see only the animation";
	EXPECT_EQ(Context->GetProperties()[0]->GetName(), FString(TEXT("Animation")));

	// The ended-montage event is the only one without a parameter, so its handlers get no context
	// and NumParms is 0.
	const struct
	{
		UFunction* Signature;
		const TCHAR* Name;
		int32 NumParms;
	} Signatures[] = {
		{FOnAnimationChangeSignature::StaticSignature(), TEXT("OnAnimationChangeSignature__DelegateSignature"), 1},
		{FOnAnimationLoopSignature::StaticSignature(), TEXT("OnAnimationLoopSignature__DelegateSignature"), 1},
		{FOnPostAnimUpdateSignature::StaticSignature(), TEXT("OnPostAnimUpdateSignature__DelegateSignature"), 1},
		{FOnMontageEndedSignature::StaticSignature(), TEXT("OnMontageEndedSignature__DelegateSignature"), 0},
	};
	for (const auto& Entry : Signatures)
	{
		SCOPED_TRACE(Entry.Name);
		EXPECT_EQ(Entry.Signature->GetName(), FString(Entry.Name));
		EXPECT_EQ(Entry.Signature->GetOutermost()->GetName(), FString(TEXT("/Script/VoxelAnimation")));
		EXPECT_TRUE(Entry.Signature->HasAllFunctionFlags(FUNC_Delegate | FUNC_MulticastDelegate | FUNC_Public));
		EXPECT_EQ(Entry.Signature->NumParms(), Entry.NumParms);
		if (Entry.NumParms == 1)
		{
			// Script handlers bind to the parameter by its name, so a renamed parameter is as much
			// a break as a changed count.
			EXPECT_NE(Entry.Signature->FindPropertyByName(FName(TEXT("AnimationContext"))), nullptr);
		}
	}
}

TEST_F(VoxelAnimInstance, AssetPropertiesKeepTheirNamesFlagsAndDefaults)
{
	// Every Required flag must be set and not one Absent flag may be. The rows of a class must
	// also stand in its declaration order, because the names are compared as an ordered list
	// below.
	const struct
	{
		UClass* Class;
		const TCHAR* Name;
		EPropertyFlags Required;
		EPropertyFlags Absent;
	} Expected[] = {
		{UVoxelAnimation::StaticClass(), TEXT("Frames"), CPF_Edit | CPF_BlueprintVisible | CPF_Protected,
			CPF_BlueprintReadOnly | CPF_Private},
		{UVoxelAnimation::StaticClass(), TEXT("FPS"), CPF_Edit | CPF_BlueprintVisible | CPF_Protected, CPF_BlueprintReadOnly | CPF_Private},
		{UVoxelAnimInstance::StaticClass(), TEXT("MeshComponent"), CPF_Private | CPF_InstancedReference, CPF_Edit | CPF_BlueprintVisible},
		{UVoxelAnimInstance::StaticClass(), TEXT("AnimationContext"), CPF_Private, CPF_Edit | CPF_BlueprintVisible},
		{UVoxelAnimInstance::StaticClass(), TEXT("OnAnimationChanged"), CPF_Private | CPF_BlueprintAssignable, CPF_Edit},
		{UVoxelAnimInstance::StaticClass(), TEXT("OnAnimationLoop"), CPF_Private | CPF_BlueprintAssignable, CPF_Edit},
		{UVoxelAnimInstance::StaticClass(), TEXT("OnPostAnimUpdate"), CPF_Private | CPF_BlueprintAssignable, CPF_Edit},
		{UVoxelAnimInstance::StaticClass(), TEXT("OnMontageEnded"), CPF_Private | CPF_BlueprintAssignable, CPF_Edit},
		{UVoxelAnimInstance::StaticClass(), TEXT("PlayedMontage"), CPF_Private, CPF_Edit | CPF_BlueprintVisible},
	};
	for (UClass* Class : {UVoxelAnimation::StaticClass(), UVoxelAnimInstance::StaticClass()})
	{
		TArray<FString> Own;
		for (UProperty* Property : Class->GetProperties())
		{
			// An inherited property has the declaring parent class as its outer, so this keeps
			// only what the class itself adds.
			if (Property->GetOuter() == Class)
			{
				Own.Add(Property->GetName());
			}
		}
		TArray<FString> Listed;
		for (const auto& Entry : Expected)
		{
			if (Entry.Class == Class)
			{
				Listed.Add(Entry.Name);
			}
		}
		// Comparing whole lists catches a property that was added, removed or moved, which the
		// lookup by name in the next loop would miss.
		EXPECT_EQ(Own, Listed) << "declaration order of " << *Class->GetName();
	}
	for (const auto& Entry : Expected)
	{
		const UProperty* Property = Entry.Class->FindPropertyByName(FName(Entry.Name));
		ASSERT_NE(Property, nullptr) << Entry.Name;
		EXPECT_TRUE(Property->HasAllPropertyFlags(Entry.Required)) << Entry.Name;
		// HasAny rather than HasAll: a single forbidden flag is enough to fail.
		EXPECT_FALSE(Property->HasAnyPropertyFlags(Entry.Absent)) << Entry.Name;
	}

	const UVoxelAnimation* Animation = GetDefault<UVoxelAnimation>();
	EXPECT_EQ(Animation->GetFPS(), 1.f);
	EXPECT_EQ(Animation->GetFrames().Num(), 0);
	const UVoxelAnimInstance* Instance = GetDefault<UVoxelAnimInstance>();
	EXPECT_EQ(Instance->GetMeshComponent(), nullptr);
	EXPECT_EQ(Instance->GetPlayedMontage(), nullptr);
	EXPECT_EQ(Instance->GetAnimationContext().Animation, nullptr);
	EXPECT_EQ(Instance->GetAnimationContext().PlayTime, 0.f);
	EXPECT_EQ(Instance->GetAnimationContext().LoopCount, 0);
	// The base class selects nothing by itself, so a plain instance yields null until a subclass
	// overrides the choice.
	EXPECT_EQ(NewObject<UVoxelAnimInstance>()->GetAnimationToPlay(0.5f), nullptr);
}

TEST_F(VoxelAnimInstance, FourFramesAtTwoFramesASecondSwitchEveryHalfSecondAndLoopAfterTwo)
{
	// Four frames at 2 per second make a pass of 2 s with 0.5 s per frame. The frame is the whole
	// part of time times rate, wrapped at four: 1.75 s gives 3.5 and so frame 3, 2 s gives 4 and
	// so frame 0.
	Start(MakeAnimation(4, 2.f));
	const struct
	{
		float PlayTime;
		int32 Frame;
		const char* Kinds;
		int32 LoopCount;
	} Ticks[] = {
		{0.f, 0, "Changed Loop", 0}, // the start does not count its tick's time
		{0.25f, 0, "", 0},
		{0.5f, 1, "", 0},
		{0.75f, 1, "", 0},
		{1.f, 2, "", 0},
		{1.25f, 2, "", 0},
		{1.5f, 3, "", 0},
		{1.75f, 3, "", 0},
		{2.f, 0, "Loop", 1},
		{2.25f, 0, "", 1},
		{2.5f, 1, "", 1},
	};
	for (const auto& Tick : Ticks)
	{
		SCOPED_TRACE(testing::Message() << "play time " << Tick.PlayTime);
		// Steps of 0.25 are exact in binary floating point, so the sums land precisely on the
		// frame borders at 0.5, 1, 1.5 and 2 s.
		Live->AdvanceAnimation(0.25f, Animation);
		EXPECT_EQ(Shown(), Tick.Frame);
		EXPECT_EQ(Recorder->TakeKinds(), Tick.Kinds);
		EXPECT_FLOAT_EQ(Live->GetAnimationContext().PlayTime, Tick.PlayTime);
		EXPECT_EQ(Live->GetAnimationContext().LoopCount, Tick.LoopCount);
	}
	// Both start events carry play time 0 and loop count 0; the loop event the updated context.
	ASSERT_GE(Recorder->Events.size(), 3u);
	for (int32 Index : {0, 1})
	{
		EXPECT_EQ(Recorder->Events[Index].Animation, Animation);
		EXPECT_EQ(Recorder->Events[Index].PlayTime, 0.f);
		EXPECT_EQ(Recorder->Events[Index].LoopCount, 0);
		EXPECT_EQ(Recorder->Events[Index].Shown, Animation->GetFrames()[0]) << "frame 0 is shown before the start events";
	}
	// Index 2 is the event of the 2 s tick, since the ticks between the start and that one raise
	// nothing.
	EXPECT_EQ(Recorder->Events[2].PlayTime, 2.f);
	EXPECT_EQ(Recorder->Events[2].LoopCount, 1);
	EXPECT_EQ(Recorder->Events[2].Shown, Animation->GetFrames()[0]) << "the frame switches before the loop event";
}

TEST_F(VoxelAnimInstance, ALongTickRaisesOneLoopEventPerCompletedPassWithTheFinalCount)
{
	// From 2.75 s, 3 s more gives 5.75 s: 11.5 frames, so frame 11 modulo 4 = 3, and two whole
	// passes, one of them new. From 0, 6 s is 12 frames, so frame 0 and three new passes. From
	// 0.25 s, 1.5 s more gives 1.75 s, frame 3 and no pass.
	const struct
	{
		const char* Name;
		int32 QuarterTicksFirst; // ticks of 0.25 s after the start
		float LongTick;
		int32 Frame;
		int32 OldLoops;
		int32 NewLoops;
	} Cases[] = {
		{"3 s from 2.75", 11, 3.f, 3, 1, 2},
		{"three passes at once", 0, 6.f, 0, 0, 3},
		{"less than a pass", 1, 1.5f, 3, 0, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Start(MakeAnimation(4, 2.f));
		// This is the start tick and adds no play time, so the loop below begins at 0 and reaches
		// 2.75 s after 11 ticks.
		Live->AdvanceAnimation(0.25f, Animation);
		for (int32 Tick = 0; Tick < Case.QuarterTicksFirst; ++Tick)
		{
			Live->AdvanceAnimation(0.25f, Animation);
		}
		ASSERT_EQ(Live->GetAnimationContext().LoopCount, Case.OldLoops);
		// Both lists are emptied, because the checks below count Events and TakeKinds leaves that
		// one alone.
		Recorder->Events.clear();
		Recorder->TakeKinds();
		Live->AdvanceAnimation(Case.LongTick, Animation);
		EXPECT_EQ(Shown(), Case.Frame);
		EXPECT_EQ(Live->GetAnimationContext().LoopCount, Case.NewLoops);
		ASSERT_EQ(int32(Recorder->Events.size()), Case.NewLoops - Case.OldLoops);
		for (const FRecordedAnimEvent& Event : Recorder->Events)
		{
			EXPECT_EQ(Event.Kind, "Loop");
			// The context is updated before the first event goes out, so the three events of the 6
			// s tick all carry 3, not 1, 2 and 3.
			EXPECT_EQ(Event.LoopCount, Case.NewLoops);
			EXPECT_FLOAT_EQ(Event.PlayTime, Live->GetAnimationContext().PlayTime);
		}
	}
}

TEST_F(VoxelAnimInstance, AnimationsThatCannotAdvanceStartWithTheirEventsAndThenStayStill)
{
	// A marker mesh that belongs to no animation, which tells a body left alone from one that was
	// given a frame.
	UVoxelMesh* Before = Keep(NewObject<UVoxelMesh>());
	const struct
	{
		const char* Name;
		int32 NumFrames; // -1: none at all
		float FPS;
		bool bFrameZeroShown;
	} Cases[] = {{"no frames", 0, 2.f, false}, {"zero frame rate", 3, 0.f, true}, {"no animation", -1, 2.f, false}};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Start(MakeAnimation(2, 2.f));
		// Needed for the null case: a fresh context has no animation, so going from null to null
		// would be no change and raise no events.
		Live->AdvanceAnimation(0.25f, Animation); // something plays first
		Actor->Body->SetVoxelMesh(Before);
		Recorder->TakeKinds();
		UVoxelAnimation* Next = Case.NumFrames < 0 ? nullptr : MakeAnimation(Case.NumFrames, Case.FPS);

		Live->AdvanceAnimation(0.25f, Next);
		EXPECT_EQ(Recorder->TakeKinds(), "Changed Loop");
		EXPECT_EQ(Recorder->Events.back().Animation, Next);
		// Next is dereferenced only where frame 0 is expected, so the null case never reaches
		// GetFrames.
		UVoxelMesh* Expected = Case.bFrameZeroShown ? Next->GetFrames()[0] : Before;
		EXPECT_EQ(Actor->Body->GetVoxelMesh(), Expected);
		// Six seconds would complete several passes at a normal rate, so silence here means that
		// time leads to no loop.
		for (int32 Tick = 0; Tick < 8; ++Tick)
		{
			Live->AdvanceAnimation(0.75f, Next);
		}
		EXPECT_EQ(Recorder->TakeKinds(), "") << "later ticks change nothing";
		EXPECT_EQ(Actor->Body->GetVoxelMesh(), Expected);
		EXPECT_EQ(Live->GetAnimationContext().LoopCount, 0);
	}
}

TEST_F(VoxelAnimInstance, WithoutAMeshComponentTimeLoopsAndEventsStillProceed)
{
	UVoxelAnimInstance* Instance = Keep(NewObject<UVoxelAnimInstance>());
	UVoxelAnimEventRecorder* Events = Record(Instance, nullptr);
	UVoxelAnimation* Walk = MakeAnimation(4, 2.f);
	// The start tick, followed by eight of 0.25 s, which add up to exactly one 2 s pass. The
	// second Loop expected below comes from that pass.
	Instance->AdvanceAnimation(0.25f, Walk);
	for (int32 Tick = 0; Tick < 8; ++Tick)
	{
		Instance->AdvanceAnimation(0.25f, Walk);
	}
	EXPECT_EQ(Events->TakeKinds(), "Changed Loop Loop");
	EXPECT_EQ(Instance->GetAnimationContext().LoopCount, 1);
	EXPECT_FLOAT_EQ(Instance->GetAnimationContext().PlayTime, 2.f);
}

// Negative rates and times play backwards, and huge play times still name a frame of the list.
TEST_F(VoxelAnimInstance, FrameIndicesStayInsideTheFrameListForAnyRateOrTime)
{
	// Negative products round down and then wrap: at rate -2, 0.25 s gives -0.5, floor -1, frame
	// 3, and 0.75 s gives -1.5, floor -2, frame 2. With both signs negative the product is
	// positive and the frames run forwards.
	const struct
	{
		const char* Name;
		float FPS;
		float Step;
		int32 Frames[4]; // after each of four ticks
	} Cases[] = {
		{"negative rate", -2.f, 0.25f, {3, 3, 2, 2}},
		{"negative time", 2.f, -0.25f, {3, 3, 2, 2}},
		{"both negative", -2.f, -0.25f, {0, 1, 1, 2}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Start(MakeAnimation(4, Case.FPS));
		// A zero step is enough to start the animation, so the four ticks below begin from play
		// time 0.
		Live->AdvanceAnimation(0.f, Animation);
		for (int32 Tick = 0; Tick < 4; ++Tick)
		{
			Live->AdvanceAnimation(Case.Step, Animation);
			EXPECT_EQ(Shown(), Case.Frames[Tick]) << "tick " << Tick;
		}
		EXPECT_EQ(Recorder->TakeKinds(), "Changed Loop") << "passes are counted only forwards";
	}

	// As a montage the instance ends after one huge tick (raising one event, not one per pass).
	const struct
	{
		float FPS;
		float Step;
		int32 Frame;
	} Huge[] = {{2.f, 3.0e9f, 0}, {3.f, 1.0e9f, 0}, {1.0e30f, 1.f, 0}, {7.f, 0.75f + 1.0e9f, 0}};
	for (const auto& Case : Huge)
	{
		SCOPED_TRACE(testing::Message() << "rate " << Case.FPS << " step " << Case.Step);
		Start(MakeAnimation(3, Case.FPS));
		Live->PlayMontage(Animation);
		Live->AdvanceAnimation(0.f, Animation);
		Live->AdvanceAnimation(Case.Step, Animation);
		const int32 Frame = Shown();
		EXPECT_GE(Frame, 0);
		EXPECT_LT(Frame, 3);
		// The product is formed in float first, so its rounding is part of the expectation. The
		// remainder is taken in double because values such as 3.0e9 times 2 = 6.0e9 do not fit an
		// int32.
		const double Product = std::floor(double(Case.Step * Case.FPS));
		EXPECT_EQ(Frame, int32(std::fmod(Product, 3.0)));
		EXPECT_EQ(Recorder->TakeKinds(), "Changed Loop MontageEnded");
		// Only the sign is checked, as the passes in 1.0e30 frames are far more than an int32 can
		// hold. A count that wrapped to a negative number would fail.
		EXPECT_GT(Live->GetAnimationContext().LoopCount, 0);
	}
}

TEST_F(VoxelMontage, AMontagePlaysOncePassingTheSelectedAnimationAndEndsInsteadOfLooping)
{
	UVoxelAnimation* Idle = MakeAnimation(3, 1.f);
	UVoxelAnimation* Attack = MakeAnimation(2, 4.f);
	StartTicking(Idle, 0.125f);
	EXPECT_EQ(TickKinds(), "Changed Loop PostUpdate");

	// The montage is stored at once, but the context changes only in the next frame, which starts
	// it at play time 0. Two frames at 4 per second last 0.5 s, or four steps of 0.125 s after the
	// start.
	Live->PlayMontage(Attack);
	EXPECT_EQ(Live->GetPlayedMontage(), Attack);
	const struct
	{
		float PlayTime;
		int32 Frame;
		const char* Kinds;
	} Ticks[] = {
		{0.f, 0, "Changed Loop PostUpdate"}, {0.125f, 0, "PostUpdate"}, {0.25f, 1, "PostUpdate"}, {0.375f, 1, "PostUpdate"},
		{0.5f, 0, "MontageEnded PostUpdate"}, // the frame has switched back; no loop event
	};
	for (const auto& Tick : Ticks)
	{
		SCOPED_TRACE(testing::Message() << "montage time " << Tick.PlayTime);
		EXPECT_EQ(TickKinds(), Tick.Kinds);
		EXPECT_EQ(ShownFrame(Actor->Body, Attack), Tick.Frame);
		EXPECT_EQ(Live->GetAnimationContext().Animation, Attack);
		EXPECT_FLOAT_EQ(Live->GetAnimationContext().PlayTime, Tick.PlayTime);
	}
	EXPECT_EQ(Live->GetPlayedMontage(), nullptr);
	// PostUpdate is the last event of a frame, so the one before it is MontageEnded.
	EXPECT_EQ(Recorder->Events[Recorder->Events.size() - 2].Shown, Attack->GetFrames()[0]);

	// The ending frame still leaves Attack in the context. Idle takes over one frame later and
	// starts anew, with its own start events.
	EXPECT_EQ(TickKinds(), "Changed Loop PostUpdate");
	EXPECT_EQ(Live->GetAnimationContext().Animation, Idle);
	EXPECT_EQ(ShownFrame(Actor->Body, Idle), 0);
}

TEST_F(VoxelMontage, AMontageOfThePlayingAnimationIsNotRestartedAndEndsWithItsPass)
{
	UVoxelAnimation* Walk = MakeAnimation(4, 2.f);
	StartTicking(Walk, 0.125f);
	Tick(16); // the start, then play time 1.875
	ASSERT_FLOAT_EQ(Live->GetAnimationContext().PlayTime, 1.875f);
	Recorder->TakeKinds();

	// The context already holds Walk, so nothing changes and play time runs on. One step of 0.125
	// s takes it from 1.875 to 2 s, the end of the pass, where MontageEnded stands in place of
	// Loop.
	Live->PlayMontage(Walk);
	EXPECT_EQ(TickKinds(), "MontageEnded PostUpdate");
	EXPECT_FLOAT_EQ(Live->GetAnimationContext().PlayTime, 2.f);
	EXPECT_EQ(ShownFrame(Actor->Body, Walk), 0);
	EXPECT_EQ(TickKinds(), "PostUpdate") << "the selected animation is the same one and keeps playing";
	EXPECT_FLOAT_EQ(Live->GetAnimationContext().PlayTime, 2.125f);
}

TEST_F(VoxelMontage, AnotherMontageOrNoneReplacesARunningMontageWithoutEndingIt)
{
	UVoxelAnimation* Idle = MakeAnimation(3, 1.f);
	UVoxelAnimation* First = MakeAnimation(2, 4.f);
	UVoxelAnimation* Second = MakeAnimation(2, 4.f);
	StartTicking(Idle, 0.125f);
	Tick();
	Live->PlayMontage(First);
	// The start and one step of 0.125 s, well inside the montage's 0.5 s, so it is still running
	// when it is replaced.
	Tick(2);
	Recorder->TakeKinds();

	Live->PlayMontage(Second);
	EXPECT_EQ(TickKinds(), "Changed Loop PostUpdate");
	EXPECT_EQ(Live->GetAnimationContext().Animation, Second);
	Tick(2);
	Recorder->TakeKinds();
	// Null drops the montage, and the next frame falls back to the selected animation.
	Live->PlayMontage(nullptr);
	EXPECT_EQ(TickKinds(), "Changed Loop PostUpdate");
	EXPECT_EQ(Live->GetAnimationContext().Animation, Idle);
	// One more second, enough for either replaced montage to have finished had it still been
	// running unseen.
	Tick(8);
	EXPECT_EQ(Recorder->TakeKinds().find("MontageEnded"), std::string::npos);
}

TEST_F(VoxelMontage, MontagesThatCannotCompleteAPassNeverEnd)
{
	// One has no frames and the other a zero rate, so neither has a pass that time could complete.
	for (UVoxelAnimation* Montage : {MakeAnimation(0, 4.f), MakeAnimation(2, 0.f)})
	{
		StartTicking(MakeAnimation(3, 1.f), 0.25f);
		Live->PlayMontage(Montage);
		// The start and 39 steps of 0.25 s give 9.75 s, yet the montage must still hold the
		// instance and keep the selected animation out.
		Tick(40);
		EXPECT_EQ(Live->GetPlayedMontage(), Montage);
		EXPECT_EQ(Live->GetAnimationContext().Animation, Montage);
		EXPECT_EQ(Recorder->TakeKinds().find("MontageEnded"), std::string::npos);
	}
}
