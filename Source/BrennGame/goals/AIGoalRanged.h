#pragma once

#include "goals/AIGoal.h"

// Fighting from range: on Start it draws a desired range, an orbit speed and an orbit direction, closes
// in on the target along the navigation mesh until nearer than the desired range, then circles the
// target sideways, steering back whenever it drifts more than MaxRangeError off the range. All the while
// it turns to face the target and presses and releases the weapon's trigger for random shooting and
// resting periods (while closing in only when it sees the target).
// NOTE: ending the goal leaves the trigger as it is; the next goal that drives the weapon sets it.
UCLASS()
class UAIGoalRanged : public UAIGoal
{
	GENERATED_CLASS(UAIGoalRanged, UAIGoal)

public:
	UAIGoalRanged();

	EAIGoal GetType() override { return EAIGoal::Ranged; }
	FString GetName() override { return TEXT("Ranged"); }
	// A new activation closes in with fresh draws; the trigger and its timer go on from the last one.
	void Start() override;
	void Tick(float DeltaTime) override;
	// The owner's movement animation, shooting or not.
	EAnimation GetAnimation() override;
	// Appends "State: <ClosingIn|Following>".
	void GetDebugString(FString& Out) override;
	void EmptyHook() override;

	virtual void UpdateShooting(float DeltaTime);
	virtual void UpdateMovement(float DeltaTime);
	virtual void UpdateClosingIn(float DeltaTime);
	// False when the owner has no AI controller or the request failed.
	virtual bool MoveTo(const FVector& destination);
	virtual void PickRangeParams();

	ERangedState GetRangedState() const { return RangedState; }
	float GetDesiredRange() const { return DesiredRange; }
	float GetOrbitSpeed() const { return OrbitSpeed; }
	bool IsOrbitClockwise() const { return bOrbitClockwise; }
	bool IsShooting() const { return bShooting; }
	float GetShootTimer() const { return ShootTimer; }

protected:
	UPROPERTY(Config) FVector2D Range = FVector2D(400.f, 900.f);     // cm, the desired range is drawn in it
	UPROPERTY(Config) float MaxRangeError = 100.f;                   // cm off the desired range before steering back
	UPROPERTY(Config) FVector2D ShootingTime = FVector2D(0.5f, 2.f); // seconds
	UPROPERTY(Config) FVector2D RestingTime = FVector2D(0.5f, 3.f);  // seconds

	ERangedState RangedState = ERangedState::ClosingIn;
	float DesiredRange = 0.f; // cm
	bool bOrbitClockwise = false;
	float OrbitSpeed = 0.f; // cm/s
	float ShootTimer = 0.f; // seconds to the next shoot/rest toggle
	bool bShooting = false; // the goal holds the weapon's trigger
};
