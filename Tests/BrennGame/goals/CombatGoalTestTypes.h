#pragma once

// Test-only types for the tests of the melee, ranged and cover goals, in package "/Script/BrennGameTests":
// a controller that keeps every move request it gets, and goals that let a test put them in a state.
// NOTE: the goals are abstract, so that characters of other tests never build them; a test makes a
// concrete run-time subclass (FAITestWorld::MakeClass), which wins its kind over the game's goal.

#include "AICharacterController.h"
#include "goals/AIGoalCover.h"
#include "goals/AIGoalRanged.h"

#include <vector>

// An AI character's controller that records the move requests and the stops it is asked for and then
// does what the game's controller does.
UCLASS()
class ATestMoveRecorder : public AAICharacterController
{
	GENERATED_CLASS(ATestMoveRecorder, AAICharacterController)

public:
	ATestMoveRecorder() = default;

	struct FRecordedMove
	{
		FAIMoveRequest Request;
		EPathFollowingRequestResult::Type Result;
	};
	std::vector<FRecordedMove> Moves;
	int32 Stops = 0; // StopMovement calls

	FPathFollowingRequestResult MoveTo(const FAIMoveRequest& MoveRequest) override;
	void StopMovement() override;
};

UCLASS(Abstract)
class UTestRangedGoal : public UAIGoalRanged
{
	GENERATED_CLASS(UTestRangedGoal, UAIGoalRanged)

public:
	UTestRangedGoal() = default;

	void SetState(ERangedState State) { RangedState = State; }
	void SetOrbit(float InDesiredRange, float InOrbitSpeed, bool bClockwise)
	{
		DesiredRange = InDesiredRange;
		OrbitSpeed = InOrbitSpeed;
		bOrbitClockwise = bClockwise;
	}
	void SetShooting(bool bInShooting, float Timer)
	{
		bShooting = bInShooting;
		ShootTimer = Timer;
	}
};

UCLASS(Abstract)
class UTestCoverGoal : public UAIGoalCover
{
	GENERATED_CLASS(UTestCoverGoal, UAIGoalCover)

public:
	UTestCoverGoal() = default;

	void SetShooting(bool bInShooting, float Timer)
	{
		bShooting = bInShooting;
		ShootTimer = Timer;
	}
};
