/*
 * Checks how an AI anim instance picks animations from its table, both for the current goal and
 * for a single playback. The fixture fills an asset's table through reflection, and Animate hands
 * that asset to a character's animation component before play begins. The tests then query the
 * live instance the component made from it and compare animation pointers.
 */
#include "AITestWorld.h"

#include "AIAnimInstance.h"
#include "VoxelAnimation.h"
#include "VoxelAnimationComponent.h"
#include "VoxelMeshComponent.h"

namespace
{
// An anim-instance asset whose table holds an animation for None, Idle, Fleeing and Attack_Melee, and
// an entry without one for Hiding_LowCover. Characters given it play it on their model.
class AIAnimation : public FAITestWorld
{
protected:
	void SetUp() override
	{
		FAITestWorld::SetUp();
		Asset = NewObject<UAIAnimInstance>(GetTransientPackage());
		// The fixture's plain pointer does not keep the asset alive, so it is rooted against
		// garbage collection until TearDown.
		Asset->AddToRoot();
		// Member gives a reference to the property itself, so the entries added below land in the
		// asset. The table has to be complete before a character begins play with it.
		TMap<EAnimation, UVoxelAnimation*>& Table = Member<TMap<EAnimation, UVoxelAnimation*>>(Asset, TEXT("Animations"));
		for (EAnimation State : {EAnimation::None, EAnimation::Idle, EAnimation::Fleeing, EAnimation::Attack_Melee})
		{
			// Outside the asset, as animation assets are, so that the live copies share them.
			UVoxelAnimation* Animation = NewObject<UVoxelAnimation>(GetTransientPackage());
			Animation->SetFrames({nullptr, nullptr});
			Table.Add(State, Animation);
		}
		// An entry holding null is not the same as a missing entry: PlayAnimation cancels the
		// montage for the first and changes nothing for the second.
		Table.Add(EAnimation::Hiding_LowCover, nullptr);
	}

	void TearDown() override
	{
		Asset->RemoveFromRoot();
		FAITestWorld::TearDown();
	}

	UVoxelAnimation* AnimationFor(EAnimation State) const
	{
		// FindRef gives null both for a missing entry and for one that holds null, so this helper
		// cannot tell the two apart.
		return Member<TMap<EAnimation, UVoxelAnimation*>>(Asset, TEXT("Animations")).FindRef(State);
	}

	// Gives the character's animation component the asset before it begins play.
	void Animate(UVoxelAnimationComponent* Component) const
	{
		// Names the mesh component the animation drives. The first test confirms the link by
		// comparing the instance's mesh component with the character's model.
		Member<FName>(Component, TEXT("AnimatedComponentName")) = FName(TEXT("CharacterVoxelMesh"));
		Member<UVoxelAnimInstance*>(Component, TEXT("AnimInstanceClass")) = Asset;
	}

	UAIAnimInstance* Asset = nullptr;
};
} // namespace

TEST_F(AIAnimation, ItPlaysTheAnimationOfTheCurrentGoalAndNonesOtherwise)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI(FVector::ZeroVector, [this](ATestAICharacter& Character) { Animate(Character.GetAnimation()); });
	UAIAnimInstance* Live = Cast<UAIAnimInstance>(AI->GetAnimation()->GetAnimInstance());
	ASSERT_NE(Live, nullptr);
	ASSERT_EQ(Live->GetMeshComponent(), AI->GetModel());
	TestGoal(AI, EAIGoal::Flee)->Animation = EAnimation::Fleeing;
	// Dead is deliberately a state without a table entry, while Cover's state below has an entry
	// that holds null.
	TestGoal(AI, EAIGoal::Hide)->Animation = EAnimation::Dead;
	TestGoal(AI, EAIGoal::Cover)->Animation = EAnimation::Hiding_LowCover;

	const struct
	{
		const char* Name;
		EAIGoal Goal;
		// None cannot mark "nothing played" because it is a state with an animation of its own, so
		// a value outside the table is used.
		EAnimation Played; // 255: none
	} Cases[] = {
		{"a goal showing None", EAIGoal::Idle, EAnimation::None},
		{"a goal's state in the table", EAIGoal::Flee, EAnimation::Fleeing},
		{"a state the table lacks", EAIGoal::Hide, EAnimation(255)},
		{"a state whose entry holds none", EAIGoal::Cover, EAnimation(255)},
		{"no current goal", EAIGoal::Num, EAnimation::None},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// EAIGoal::Num stands for no goal at all, and the instance is then expected to fall back
		// to the animation of None.
		AI->TransitionGoal(Case.Goal);
		UVoxelAnimation* Expected = Case.Played == EAnimation(255) ? nullptr : AnimationFor(Case.Played);
		EXPECT_EQ(Live->GetAnimationToPlay(0.f), Expected);
	}

	// The animation component asks it every frame.
	AI->TransitionGoal(EAIGoal::Flee);
	// One frame lets the component make the query itself, so the check below covers the path
	// through the animation context and not just a direct call.
	Tick(1);
	EXPECT_EQ(Live->GetAnimationContext().Animation, AnimationFor(EAnimation::Fleeing));

	// On a character that is not an AI, and as an asset without a mesh: None's.
	ATestFighter* Fighter = GetWorld()->SpawnActorDeferred<ATestFighter>(ATestFighter::StaticClass(), FTransform(FVector(500.f, 0.f, 0.f)));
	// Spawning is deferred so that the asset is in place before FinishSpawning lets the fighter
	// begin play.
	Animate(Fighter->GetAnimation());
	Fighter->FinishSpawning(FTransform(FVector(500.f, 0.f, 0.f)));
	UAIAnimInstance* OnFighter = Cast<UAIAnimInstance>(Fighter->GetAnimation()->GetAnimInstance());
	ASSERT_NE(OnFighter, nullptr);
	EXPECT_EQ(OnFighter->GetAnimationToPlay(0.f), AnimationFor(EAnimation::None));
	EXPECT_EQ(Asset->GetAnimationToPlay(0.f), AnimationFor(EAnimation::None));
}

// The steps build on one another: the attack montage must be playing first, or the later calls
// could not show that a missing entry keeps it and a null entry ends it.
TEST_F(AIAnimation, PlayingAnAnimationOncePlaysTheTablesEntryAndAMissingEntryDoesNothing)
{
	MakeGoalClassesForEveryKind();
	ATestAICharacter* AI = AddAI(FVector::ZeroVector, [this](ATestAICharacter& Character) { Animate(Character.GetAnimation()); });
	UAIAnimInstance* Live = Cast<UAIAnimInstance>(AI->GetAnimation()->GetAnimInstance());
	ASSERT_NE(Live, nullptr);

	Live->PlayAnimation(EAnimation::Attack_Melee);
	EXPECT_EQ(Live->GetPlayedMontage(), AnimationFor(EAnimation::Attack_Melee));
	// Running was never added to the table.
	Live->PlayAnimation(EAnimation::Running);
	EXPECT_EQ(Live->GetPlayedMontage(), AnimationFor(EAnimation::Attack_Melee)) << "no entry: nothing changes";
	Live->PlayAnimation(EAnimation::Hiding_LowCover);
	EXPECT_EQ(Live->GetPlayedMontage(), nullptr) << "an entry holding none cancels the montage";
}
