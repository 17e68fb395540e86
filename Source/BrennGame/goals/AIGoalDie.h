#pragma once

#include "BrennGameTypes.h"
#include "goals/AIGoal.h"

// The goal of a dead character: it stops, stops shooting, no longer blocks pawns and the second and
// third game trace channels, and is removed when LifeSpan runs out, its model shrinking to nothing in
// the last 0.1 s.
UCLASS(Config = Game)
class UAIGoalDie : public UAIGoal
{
	GENERATED_CLASS(UAIGoalDie, UAIGoal)

public:
	UAIGoalDie() = default;

	EAIGoal GetType() override { return EAIGoal::Die; }
	FString GetName() override { return TEXT("Die"); }
	void Start() override;
	void Tick(float DeltaTime) override;
	EAnimation GetAnimation() override { return EAnimation::Dead; }

	// Below 0.1 s of life span left, the model's pivot scales with the square of the time left (down to
	// 0.0000001, never 0). DeltaTime is not read.
	virtual void UpdateDeathShrink(float DeltaTime);

protected:
	UPROPERTY(Config) float LifeSpan = 5.f;        // seconds until removal; 0 or less: never removed
	UPROPERTY(Config) float ScaleInterpTime = 2.f; // seconds; data only
};
