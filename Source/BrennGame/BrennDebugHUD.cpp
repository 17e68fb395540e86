/*
 * Polls the first player controller's keyboard during the HUD's own draw call and flips one flag;
 * without a world or controller, the draw ends after the base class's part.
 */
#include "BrennDebugHUD.h"

#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Input/InputCoreTypes.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ABrennDebugHUD, "/Script/BrennGame")
{
}

ABrennDebugHUD::ABrennDebugHUD(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

void ABrennDebugHUD::DrawHUD()
{
	Super::DrawHUD();
	const UWorld* World = GetWorld();
	APlayerController* Player = World ? World->GetFirstPlayerController() : nullptr;
	if (!Player || !Player->IsInputKeyDown(EKeys::LeftAlt) || !Player->WasInputKeyJustPressed(EKeys::C))
	{
		return;
	}
	bShowDebug = !bShowDebug;
}
