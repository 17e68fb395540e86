#pragma once

#include "BrennGameTypes.h"
#include "goals/AIGoal.h"

// The kill cam's goal: the character stops, turns once to face its target and shows its waiting
// animation until the kill-cam scripts report the finisher bullet's hit, then its hit animation. Only
// the scripts enter it (TransitionGoal) and call ReportHit.
UCLASS(Config = Game)
class UAIGoalBulletFinisher : public UAIGoal
{
	GENERATED_CLASS(UAIGoalBulletFinisher, UAIGoal)

public:
	UAIGoalBulletFinisher() = default;

	EAIGoal GetType() override { return EAIGoal::BulletFinisher; }
	FString GetName() override { return TEXT("Bullet Finisher"); }
	// Forgets an earlier hit, stops the character and turns its yaw towards the target (when it has one).
	void Start() override;
	EAnimation GetAnimation() override { return bHit ? EAnimation::BulletFinisher_Hit : EAnimation::BulletFinisher_Loop; }

	UFUNCTION(BlueprintCallable) virtual void ReportHit();

private:
	bool bHit = false; // since the last Start
};
