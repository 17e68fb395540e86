#pragma once

#include "BrennGameModule.h"
#include "GameFramework/PlayerController.h"

// The game's player controller class; it adds nothing to the engine's (its inherited config comes
// from the "Game" configuration).
UCLASS()
class BRENNGAME_API ABNPlayerController : public APlayerController
{
	GENERATED_CLASS(ABNPlayerController, APlayerController)

public:
	ABNPlayerController();
};
