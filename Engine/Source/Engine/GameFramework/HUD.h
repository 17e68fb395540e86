#pragma once

#include "EngineModule.h"
#include "GameFramework/Actor.h"

class APlayerController;
class UCanvas;
class UFont;

// Draws the player's overlay once per frame, after the world has ticked. Owned by its player controller.
UCLASS()
class ENGINE_API AHUD : public AActor
{
	GENERATED_CLASS(AHUD, AActor)
public:
	AHUD();
	explicit AHUD(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() APlayerController* PlayerOwner = nullptr;
	UPROPERTY() bool bShowHUD = true;
	UPROPERTY() bool bShowDebugInfo = false;
	// The canvas of the frame being drawn, set around PostRender; none otherwise.
	UCanvas* Canvas = nullptr;

	virtual void PostInitializeComponents() override;
	// Per frame: DrawHUD when the HUD is shown.
	virtual void PostRender();
	virtual void DrawHUD() {}
	APlayerController* GetOwningPlayerController() const { return PlayerOwner; }
	class APawn* GetOwningPawn() const;

	// Drawing on the frame's canvas, for DrawHUD (nothing happens outside it). Pixels from the top left;
	// text is in the built-in font whatever Font says.
	void DrawText(const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font = nullptr, float Scale = 1.f,
		bool bScalePosition = false);
	void DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH);
	void DrawLine(
		float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor, float LineThickness = 0.f);
	void GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, UFont* Font = nullptr, float Scale = 1.f) const;
	// World to screen and back through the frame's view (zero vectors outside DrawHUD).
	FVector Project(FVector Location) const;
	void Deproject(float ScreenX, float ScreenY, FVector& WorldPosition, FVector& WorldDirection) const;

	// How many times DrawHUD ran; handy for headless runs and tests.
	int32 GetNumDraws() const { return NumDraws; }

private:
	int32 NumDraws = 0;
};
