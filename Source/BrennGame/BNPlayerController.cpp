/*
 * Registers the player controller class, which has no behaviour of its own.
 */
#include "BNPlayerController.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(ABNPlayerController, "/Script/BrennGame", CLASS_RequiredAPI)
{
}

ABNPlayerController::ABNPlayerController() : Super(FObjectInitializer::Get())
{
}
