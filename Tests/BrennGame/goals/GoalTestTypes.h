#pragma once

// Goals for the tests of the AI character and the goal framework, in package "/Script/BrennGameTests".
// NOTE: UTestGoal is abstract, so that characters of other tests (which build every concrete goal
// class) never meet it; a test makes concrete run-time subclasses of it that report the kind the test
// gives them (FAITestWorld::MakeGoalClass), and drops them again when it ends.

#include "BrennGameTypes.h"
#include "goals/AIGoal.h"

#include <functional>

// What the test goals of one test did, in order: "Start Idle_A", "End Flee" ... (the run-time class's
// name without its "_C").
TArray<FString>& GoalTestLog();

UCLASS(Abstract)
class UTestGoal : public UAIGoal
{
	GENERATED_CLASS(UTestGoal, UAIGoal)

public:
	UTestGoal();

	UPROPERTY() EAIGoal Kind = EAIGoal::Num;             // what GetType reports
	UPROPERTY() EAnimation Animation = EAnimation::None; // what GetAnimation reports

	UAIGoal* Init(AAICharacter* InOwner) override;
	EAIGoal GetType() override { return Kind; }
	FString GetName() override { return TEXT("Test"); }
	void Start() override;
	void End() override;
	void Tick(float DeltaTime) override;
	EAnimation GetAnimation() override { return Animation; }
	void OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result) override;

	// The name the log gives this goal.
	FString GetLogName() const;

	int32 Inits = 0;
	int32 Starts = 0;
	int32 Ends = 0;
	int32 Ticks = 0;
	int32 DueTicks = 0;     // Ticks on which IsTickDue answered true after the base Tick
	float LastDelta = -1.f; // of the last Tick
	EAIGoal OwnersGoalAtStart = EAIGoal::Num;
	TArray<TPair<uint32, uint8>> MovesCompleted; // request id and result code
	// Runs inside Tick after the base Tick (to transition, destroy the owner ...).
	std::function<void(UTestGoal&)> DuringTick;
};
