#pragma once

#include "goals/AIGoal.h"

class ACoverLocation;

// Fighting from cover: picks at random a free cover marker within Range of the target that shields from
// it, holds it (occupied) and walks there; within CoverEnterDistance (horizontally) it is in cover. On the
// way and in cover it presses and releases the weapon's trigger for random shooting and resting periods
// (on the way only while it sees the target). The longer it stays, the likelier it leaves for another
// cover; it also moves on when its cover stops shielding it or the target gets too far from it. Without a
// cover that qualifies it switches to the ranged goal.
// NOTE: ending the goal releases the cover but leaves the trigger as it is.
UCLASS()
class UAIGoalCover : public UAIGoal
{
	GENERATED_CLASS(UAIGoalCover, UAIGoal)

public:
	UAIGoalCover();

	EAIGoal GetType() override { return EAIGoal::Cover; }
	FString GetName() override { return TEXT("Cover"); }
	// Sets out for a cover; the trigger, its timer and the time in cover go on from the last activation.
	void Start() override;
	void End() override;
	void Tick(float DeltaTime) override;
	// In cover Shooting_Stand or Hiding_LowCover; on the way the owner's movement animation.
	EAnimation GetAnimation() override;
	// Appends "State: <MovingIntoCover|InCover>".
	void GetDebugString(FString& Out) override;
	void EmptyHook() override;

	virtual void UpdateShooting(float DeltaTime);
	virtual void UpdateMovement(float DeltaTime);
	virtual void UpdateState(float DeltaTime);
	// Takes a random qualifying cover (releasing the one held) and walks there, or switches to Ranged.
	virtual void PickCover();
	// False when the owner has no AI controller or the request failed.
	virtual bool MoveTo(const FVector& destination);

	ECoverState GetCoverState() const { return CoverState; }
	ACoverLocation* GetTargetCover() const { return TargetCover; }
	bool IsShooting() const { return bShooting; }
	float GetShootTimer() const { return ShootTimer; }
	float GetTimeInCover() const { return TimeInCoverAccumulator; }

protected:
	UPROPERTY(Config) float CoverEnterDistance = 30.f;               // cm, measured horizontally
	UPROPERTY(Config) FVector2D Range = FVector2D(300.f, 3000.f);    // cm from the target, both ends included
	UPROPERTY(Config) FVector2D ShootingTime = FVector2D(0.5f, 2.f); // seconds
	UPROPERTY(Config) FVector2D RestingTime = FVector2D(0.5f, 2.5f); // seconds
	// Seconds in one cover: no leaving before X, certain leaving from Y on, linear in between.
	UPROPERTY(Config) FVector2D TimeInCover = FVector2D(4.f, 10.f);
	UPROPERTY() ACoverLocation* TargetCover = nullptr; // held (occupied) by this goal while set

	ECoverState CoverState = ECoverState::MovingIntoCover;
	float ShootTimer = 0.f; // seconds to the next shoot/rest toggle
	bool bShooting = false; // the goal holds the weapon's trigger
	float TimeInCoverAccumulator = 0.f;
};
