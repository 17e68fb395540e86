#pragma once

#include "BrennGameTypes.h"
#include "goals/AIGoal.h"

// The character stands still and shows one of its idle animations, picked afresh at every Start. It is
// the usual starting goal and where a flight that finds nowhere to run ends.
UCLASS(Config = Game)
class UAIGoalIdle : public UAIGoal
{
	GENERATED_CLASS(UAIGoalIdle, UAIGoal)

public:
	UAIGoalIdle();

	EAIGoal GetType() override { return EAIGoal::Idle; }
	FString GetName() override { return TEXT("Idle"); }
	void Start() override;
	EAnimation GetAnimation() override { return ChosenIdleAnimation; }

private:
	EAnimation ChosenIdleAnimation = EAnimation::None; // None when the owner has no idle animations
};
