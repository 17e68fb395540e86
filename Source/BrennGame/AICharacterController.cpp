/*
 * Passes the result of a finished move on to the goal that the possessed AI character is pursuing
 * at that moment.
 */
#include "AICharacterController.h"

#include "AICharacter.h"
#include "UObject/Reflection.h"
#include "goals/AIGoal.h"

REGISTER_CLASS(AAICharacterController, "/Script/BrennGame")
{
}

AAICharacterController::AAICharacterController()
{
}

void AAICharacterController::OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result)
{
	AAICharacter* Character = Cast<AAICharacter>(GetPawn());
	// Without a pawn, with a pawn of another class or without a goal, the result is dropped.
	if (UAIGoal* Current = Character ? Character->GetGoal() : nullptr)
	{
		Current->OnMoveCompleted(RequestID, Result);
	}
}
