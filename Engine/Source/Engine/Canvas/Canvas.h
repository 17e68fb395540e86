#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Camera/CameraTypes.h"
#include "Rendering/Canvas.h"

class AHUD;

// The drawing surface the HUD gets each frame. Every draw is recorded, in pixels from the top left of
// the viewport, into the frame's FCanvas, which the renderer draws after the world (and which headless
// runs and tests can read). Without a frame canvas of its own, the canvas records into one it keeps.
UCLASS()
class ENGINE_API UCanvas : public UObject
{
	GENERATED_CLASS(UCanvas, UObject)
public:
	UCanvas();

	UPROPERTY() float OrgX = 0.f; // origin of the draws, pixels
	UPROPERTY() float OrgY = 0.f;
	UPROPERTY() float ClipX = 0.f; // right and bottom edges of the drawable area, pixels
	UPROPERTY() float ClipY = 0.f;
	UPROPERTY() FColor DrawColor = FColor(255, 255, 255, 255);
	UPROPERTY() int32 SizeX = 0;
	UPROPERTY() int32 SizeY = 0;

	// Starts a frame of InSizeX by InSizeY pixels, recording into FrameCanvas (none: the canvas's own
	// record), seen through View (for Project and Deproject; none: a default view at the origin).
	void Init(int32 InSizeX, int32 InSizeY, FCanvas* FrameCanvas = nullptr, const FMinimalViewInfo* View = nullptr);
	// Forgets the record of the frame (its own record only).
	void Reset();

	// Text in the built-in font; returns the height drawn. Uses DrawColor.
	float DrawText(const FString& Text, float X, float Y, float XScale = 1.f, float YScale = 1.f);
	void K2_DrawText(const FString& RenderText, FVector2D ScreenPosition, FVector2D Scale = FVector2D(1.f, 1.f),
		FLinearColor RenderColor = FLinearColor(1.f, 1.f, 1.f, 1.f), bool bCentreX = false, bool bCentreY = false);
	// A filled rectangle.
	void DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height);
	// An outline of a rectangle.
	void K2_DrawBox(
		FVector2D ScreenPosition, FVector2D ScreenSize, float Thickness = 1.f, FLinearColor RenderColor = FLinearColor(1.f, 1.f, 1.f, 1.f));
	void K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness = 1.f,
		FLinearColor RenderColor = FLinearColor(1.f, 1.f, 1.f, 1.f));

	// Size in pixels of text in the built-in font.
	void StrLen(const FString& Text, float& XL, float& YL) const;
	void TextSize(const FString& Text, float& XL, float& YL, float ScaleX = 1.f, float ScaleY = 1.f) const;

	// The screen position of a world point (X, Y pixels; Z 1 in front of the camera, 0 behind).
	FVector Project(FVector Location) const;
	void Deproject(FVector2D ScreenPosition, FVector& WorldOrigin, FVector& WorldDirection) const;

	void SetDrawColor(uint8 R, uint8 G, uint8 B, uint8 A = 255) { DrawColor = FColor(R, G, B, A); }
	void SetDrawColor(FColor Color) { DrawColor = Color; }

	// The record this canvas draws into now.
	FCanvas* GetFrameCanvas() const { return FrameCanvas ? FrameCanvas : const_cast<FCanvas*>(&OwnCanvas); }
	const TArray<FCanvasItem>& GetDrawnItems() const { return GetFrameCanvas()->GetItems(); }
	const FMinimalViewInfo& GetView() const { return View; }

	// Draws one HUD into FrameCanvas (sized by it), seen through its player's camera: what the engine's
	// DrawHUDHook does each frame. FrameCanvas is not cleared here.
	static void DrawHUD(AHUD* HUD, FCanvas& FrameCanvas);

private:
	FCanvas OwnCanvas;
	FCanvas* FrameCanvas = nullptr;
	FMinimalViewInfo View;
};
