/*
 * Draws a player's HUD through a canvas and ties it to the player controller that owns it.
 * PostRender is the entry point for a frame and calls DrawHUD, whose overrides can use the drawing
 * helpers. The helpers do nothing, or give zeros, while Canvas is null, so they can be called
 * outside drawing.
 */
#include "GameFramework/HUD.h"

#include "Canvas/Canvas.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AHUD, "/Script/Engine", CLASS_Transient | CLASS_NotPlaceable)
{
	Builder.Config("Game");
	Builder.Property("PlayerOwner", &AHUD::PlayerOwner, CPF_Transient);
	Builder.Property("bShowHUD", &AHUD::bShowHUD, CPF_BlueprintVisible);
	Builder.Property("bShowDebugInfo", &AHUD::bShowDebugInfo, CPF_BlueprintVisible);
}

AHUD::AHUD() : AHUD(FObjectInitializer::Get())
{
}

AHUD::AHUD(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bHidden = true;
	bCanBeDamaged = false;
}

void AHUD::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// The HUD must be spawned with the player controller as its owner; any other owner leaves
	// PlayerOwner null, and GetOwningPawn then returns null.
	PlayerOwner = Cast<APlayerController>(GetOwner());
}

void AHUD::PostRender()
{
	if (bShowHUD)
	{
		// Counts only the draws that happen: frames with bShowHUD off are not included.
		++NumDraws;
		DrawHUD();
	}
}

APawn* AHUD::GetOwningPawn() const
{
	return PlayerOwner ? PlayerOwner->GetPawn() : nullptr;
}

void AHUD::DrawText(
	const FString& Text, FLinearColor TextColor, float ScreenX, float ScreenY, UFont* Font, float Scale, bool bScalePosition)
{
	(void)Font;
	if (!Canvas)
	{
		return;
	}
	// With bScalePosition the position grows along with the text: at scale 2, x 100 becomes 200.
	// Without it only the glyphs are scaled.
	const float X = bScalePosition ? ScreenX * Scale : ScreenX;
	const float Y = bScalePosition ? ScreenY * Scale : ScreenY;
	Canvas->K2_DrawText(Text, FVector2D(X, Y), FVector2D(Scale, Scale), TextColor);
}

void AHUD::DrawRect(FLinearColor RectColor, float ScreenX, float ScreenY, float ScreenW, float ScreenH)
{
	if (Canvas)
	{
		Canvas->DrawRect(RectColor, ScreenX, ScreenY, ScreenW, ScreenH);
	}
}

void AHUD::DrawLine(float StartScreenX, float StartScreenY, float EndScreenX, float EndScreenY, FLinearColor LineColor, float LineThickness)
{
	if (Canvas)
	{
		// Thickness is raised to at least 1, so a value of 0 still draws a line.
		Canvas->K2_DrawLine(
			FVector2D(StartScreenX, StartScreenY), FVector2D(EndScreenX, EndScreenY), FMath::Max(LineThickness, 1.f), LineColor);
	}
}

void AHUD::GetTextSize(const FString& Text, float& OutWidth, float& OutHeight, UFont* Font, float Scale) const
{
	(void)Font;
	// Cleared first so that the caller gets defined values even without a canvas.
	OutWidth = 0.f;
	OutHeight = 0.f;
	if (Canvas)
	{
		Canvas->TextSize(Text, OutWidth, OutHeight, Scale, Scale);
	}
}

FVector AHUD::Project(FVector Location) const
{
	return Canvas ? Canvas->Project(Location) : FVector::ZeroVector;
}

void AHUD::Deproject(float ScreenX, float ScreenY, FVector& WorldPosition, FVector& WorldDirection) const
{
	// A zero direction is what the caller gets when there is no canvas, so test for it before
	// normalising or tracing along it.
	WorldPosition = FVector::ZeroVector;
	WorldDirection = FVector::ZeroVector;
	if (Canvas)
	{
		Canvas->Deproject(FVector2D(ScreenX, ScreenY), WorldPosition, WorldDirection);
	}
}
