/*
 * Settles on one idle animation when the goal starts and halts the owner, so GetAnimation reports
 * a steady choice until the next Start.
 */
#include "goals/AIGoalIdle.h"

#include "AICharacter.h"
#include "UObject/Reflection.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalIdle, "/Script/BrennGame", CLASS_Config)
{
	Builder.Config(TEXT("Game"));
}

UAIGoalIdle::UAIGoalIdle()
{
	TickRate = 0.2f;
}

void UAIGoalIdle::Start()
{
	Super::Start();
	const TArray<EAnimation>& Animations = GetOwner()->GetIdleAnimations();
	// RandomIndex(0) would give -1, hence the check.
	ChosenIdleAnimation = Animations.Num() > 0 ? Animations[RandomIndex(Animations.Num())] : EAnimation::None;
	StopCharacter(GetOwner());
}
