#pragma once

#include "AIController.h"
#include "BrennGameModule.h"

// The controller of every AI character: the end of a move goes to the character's current goal.
UCLASS()
class AAICharacterController : public AAIController
{
	GENERATED_CLASS(AAICharacterController, AAIController)

public:
	AAICharacterController();

	// NOTE: does not raise ReceiveMoveCompleted; only the current goal hears of the move.
	void OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result) override;
};
