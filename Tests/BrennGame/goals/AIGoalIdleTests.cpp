/*
 * Checks that each start of the idle goal picks an animation from its owner's list by one random
 * draw. Queued rand() values fix the picks, the animation shown after each start is collected and
 * compared, and the count of values left tells how many draws were made.
 */
#include "GoalsTestWorld.h"

#include "Math/CrtRandom.h"

namespace
{
class IdleGoal : public FGoalsTestWorld
{
};
} // namespace

TEST_F(IdleGoal, EachStartShowsOneOfTheOwnersIdleAnimationsPickedAfresh)
{
	const TArray<EAnimation> Three = {EAnimation::Idle, EAnimation::Fleeing, EAnimation::Running};
	const struct
	{
		const char* Name;
		TArray<EAnimation> Animations;
		std::initializer_list<int32> Rands; // one per Start
		TArray<EAnimation> Shown;
	} Cases[] = {
		{"none: None, with no draw", {}, {7}, {EAnimation::None}},
		{"one", {EAnimation::Shooting_Stand}, {32767}, {EAnimation::Shooting_Stand}},
		{"three, rand() 32767: the third", Three, {32767}, {EAnimation::Running}},
		{"three, rand() 16384: the second", Three, {16384}, {EAnimation::Fleeing}},
		{"started twice in a row", Three, {0, 32767}, {EAnimation::Idle, EAnimation::Running}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		ATestAICharacter* AI = AddAI(FVector(0.f, 0.f, StandingZ),
			[&Case](ATestAICharacter& Character) { Member<TArray<EAnimation>>(&Character, TEXT("IdleAnimations")) = Case.Animations; });
		ASSERT_EQ(AI->GetGoalKind(), EAIGoal::Idle) << "the starting goal";
		// Queued after the spawn, because the starting goal may draw too and would use up a value
		// meant for the loop.
		FCrtRandom::QueueValuesForTest(Case.Rands);
		TArray<EAnimation> Shown;
		for (int32 Start = 0; Start < Case.Shown.Num(); ++Start)
		{
			AI->TransitionGoal(EAIGoal::Idle);
			Shown.Add(AI->GetGoal()->GetAnimation());
		}
		EXPECT_EQ(Shown, Case.Shown);
		// An empty list draws nothing, so its 7 is still queued and must be cleared before the
		// next case.
		EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), Case.Animations.IsEmpty() ? 1 : 0);
		FCrtRandom::ClearQueuedValuesForTest();
		AI->Destroy();
	}
}
