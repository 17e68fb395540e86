#pragma once

#include "BrennGameModule.h"
#include "GameFramework/HUD.h"

// The game's HUD: it draws nothing of its own and keeps a debug flag that the player flips by pressing
// C while Left Alt is held (once per press of C).
UCLASS()
class ABrennDebugHUD : public AHUD
{
	GENERATED_CLASS(ABrennDebugHUD, AHUD)

public:
	explicit ABrennDebugHUD(const FObjectInitializer& ObjectInitializer);

	void DrawHUD() override;

	bool bShowDebug = false; // nothing else reads it
};
