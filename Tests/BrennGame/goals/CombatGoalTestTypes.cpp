/*
 * Registers the recording controller and the two abstract test goals, and defines the controller's
 * overrides, which log and forward.
 */
#include "CombatGoalTestTypes.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(ATestMoveRecorder, "/Script/BrennGameTests")
{
}

REGISTER_CLASS(UTestRangedGoal, "/Script/BrennGameTests", CLASS_Abstract)
{
}

REGISTER_CLASS(UTestCoverGoal, "/Script/BrennGameTests", CLASS_Abstract)
{
}

FPathFollowingRequestResult ATestMoveRecorder::MoveTo(const FAIMoveRequest& MoveRequest)
{
	// Forwarded first, because the record also keeps the resulting code.
	const FPathFollowingRequestResult Result = Super::MoveTo(MoveRequest);
	Moves.push_back({MoveRequest, Result.Code});
	return Result;
}

void ATestMoveRecorder::StopMovement()
{
	++Stops;
	Super::StopMovement();
}
