/*
 * Records 2D drawing into a frame canvas and lends one shared UCanvas to each HUD in turn. DrawHUD
 * runs the sequence: it takes the camera view, calls Init with the frame's size and record,
 * exposes the canvas as HUD->Canvas during PostRender, then detaches both pointers. Each draw adds
 * OrgX and OrgY to its position and goes to whatever GetFrameCanvas returns, which is the canvas's
 * own record when no frame canvas is set. Project and Deproject use the view and size stored by
 * Init.
 */
#include "Canvas/Canvas.h"

#include "GameFramework/HUD.h"
#include "GameFramework/PlayerCameraManager.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Reflection.h"

// Blueprints may change the origin, clip edges and colour but only read the size, which Project
// and Deproject use as the viewport.
REGISTER_CLASS(UCanvas, "/Script/Engine", CLASS_RequiredAPI | CLASS_Transient)
{
	Builder.Property("OrgX", &UCanvas::OrgX, CPF_BlueprintVisible);
	Builder.Property("OrgY", &UCanvas::OrgY, CPF_BlueprintVisible);
	Builder.Property("ClipX", &UCanvas::ClipX, CPF_BlueprintVisible);
	Builder.Property("ClipY", &UCanvas::ClipY, CPF_BlueprintVisible);
	Builder.Property("DrawColor", &UCanvas::DrawColor, CPF_BlueprintVisible);
	Builder.Property("SizeX", &UCanvas::SizeX, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("SizeY", &UCanvas::SizeY, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
}

UCanvas::UCanvas() = default;

void UCanvas::Init(int32 InSizeX, int32 InSizeY, FCanvas* InFrameCanvas, const FMinimalViewInfo* InView)
{
	// A negative size becomes 0, so the clip edges set from it are not negative either.
	SizeX = FMath::Max(InSizeX, 0);
	SizeY = FMath::Max(InSizeY, 0);
	OrgX = 0.f;
	OrgY = 0.f;
	ClipX = float(SizeX);
	ClipY = float(SizeY);
	DrawColor = FColor(255, 255, 255, 255);
	FrameCanvas = InFrameCanvas;
	View = InView ? *InView : FMinimalViewInfo();
	// Only the canvas's own record is cleared and sized here; a supplied one keeps the items
	// already in it.
	if (!FrameCanvas)
	{
		OwnCanvas.Clear();
		OwnCanvas.SetViewSize(FIntPoint(SizeX, SizeY));
	}
}

void UCanvas::Reset()
{
	OwnCanvas.Clear();
}

float UCanvas::DrawText(const FString& Text, float X, float Y, float XScale, float YScale)
{
	// The built-in font scales evenly; a differing Y scale only changes the reported height.
	FCanvas* Target = GetFrameCanvas();
	Target->DrawText(Text, FVector2D(OrgX + X, OrgY + Y), FLinearColor::FromSRGBColor(DrawColor), XScale);
	// The text was measured at XScale, so the ratio converts its height to YScale: 40 pixels
	// measured at XScale 2 with YScale 1 reports 20. An XScale of 0 skips the division.
	return Target->MeasureText(Text, XScale).Y * (XScale != 0.f ? YScale / XScale : 1.f);
}

void UCanvas::K2_DrawText(
	const FString& RenderText, FVector2D ScreenPosition, FVector2D Scale, FLinearColor RenderColor, bool bCentreX, bool bCentreY)
{
	FCanvas* Target = GetFrameCanvas();
	// Centring needs the size at the scale that is drawn, so both calls use Scale.X. A 100 pixel
	// wide text centred at X 400 starts at 350.
	const FVector2D Size = Target->MeasureText(RenderText, Scale.X);
	FVector2D Position(OrgX + ScreenPosition.X, OrgY + ScreenPosition.Y);
	if (bCentreX)
	{
		Position.X -= Size.X * 0.5f;
	}
	if (bCentreY)
	{
		Position.Y -= Size.Y * 0.5f;
	}
	Target->DrawText(RenderText, Position, RenderColor, Scale.X);
}

void UCanvas::DrawRect(const FLinearColor& Color, float X, float Y, float Width, float Height)
{
	GetFrameCanvas()->DrawRect(FVector2D(OrgX + X, OrgY + Y), FVector2D(Width, Height), Color);
}

void UCanvas::K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, float Thickness, FLinearColor RenderColor)
{
	const FVector2D A(OrgX + ScreenPosition.X, OrgY + ScreenPosition.Y);
	const FVector2D B(A.X + ScreenSize.X, A.Y);
	const FVector2D C(A.X + ScreenSize.X, A.Y + ScreenSize.Y);
	const FVector2D D(A.X, A.Y + ScreenSize.Y);
	FCanvas* Target = GetFrameCanvas();
	Target->DrawLine(A, B, RenderColor, Thickness);
	Target->DrawLine(B, C, RenderColor, Thickness);
	Target->DrawLine(C, D, RenderColor, Thickness);
	Target->DrawLine(D, A, RenderColor, Thickness);
}

void UCanvas::K2_DrawLine(FVector2D ScreenPositionA, FVector2D ScreenPositionB, float Thickness, FLinearColor RenderColor)
{
	GetFrameCanvas()->DrawLine(FVector2D(OrgX + ScreenPositionA.X, OrgY + ScreenPositionA.Y),
		FVector2D(OrgX + ScreenPositionB.X, OrgY + ScreenPositionB.Y), RenderColor, Thickness);
}

void UCanvas::StrLen(const FString& Text, float& XL, float& YL) const
{
	TextSize(Text, XL, YL, 1.f, 1.f);
}

void UCanvas::TextSize(const FString& Text, float& XL, float& YL, float ScaleX, float ScaleY) const
{
	// Measuring at scale 1 lets each axis be multiplied by its own factor.
	const FVector2D Size = GetFrameCanvas()->MeasureText(Text, 1.f);
	XL = Size.X * ScaleX;
	YL = Size.Y * ScaleY;
}

// The result is in viewport pixels without OrgX and OrgY, so a draw at that point is shifted by
// any nonzero origin. A Z of 0 means the projection failed and X and Y hold no position.
FVector UCanvas::Project(FVector Location) const
{
	FVector2D Screen;
	if (View.ProjectWorldToScreen(Location, FIntPoint(SizeX, SizeY), Screen))
	{
		return FVector(Screen.X, Screen.Y, 1.f);
	}
	return FVector(0.f, 0.f, 0.f);
}

void UCanvas::Deproject(FVector2D ScreenPosition, FVector& WorldOrigin, FVector& WorldDirection) const
{
	// On failure both outputs are zeroed, so a caller can recognise it by the zero direction.
	if (!View.DeprojectScreenToWorld(ScreenPosition, FIntPoint(SizeX, SizeY), WorldOrigin, WorldDirection))
	{
		WorldOrigin = FVector(0.f, 0.f, 0.f);
		WorldDirection = FVector(0.f, 0.f, 0.f);
	}
}

void UCanvas::DrawHUD(AHUD* HUD, FCanvas& FrameCanvas)
{
	if (!IsValid(HUD))
	{
		return;
	}
	// One canvas object serves every HUD; the record is FrameCanvas.
	static UCanvas* SharedCanvas = nullptr;
	if (!IsValid(SharedCanvas))
	{
		SharedCanvas = NewObject<UCanvas>(GetTransientPackage(), UCanvas::StaticClass(), FName(TEXT("HUDCanvas")));
		// The static pointer does not keep the object alive for the garbage collector; rooting it
		// does.
		SharedCanvas->AddToRoot();
	}
	FMinimalViewInfo ViewInfo;
	const APlayerController* Controller = HUD->GetOwningPlayerController();
	if (Controller && Controller->PlayerCameraManager)
	{
		// Without a controller or camera manager the HUD is drawn with the default view.
		ViewInfo = Controller->PlayerCameraManager->GetCameraCachePOV();
	}
	const FIntPoint Size = FrameCanvas.GetViewSize();
	SharedCanvas->Init(Size.X, Size.Y, &FrameCanvas, &ViewInfo);
	HUD->Canvas = SharedCanvas;
	HUD->PostRender();
	HUD->Canvas = nullptr;
	// The frame canvas belongs to the caller, so the shared object must not keep its address after
	// the draw.
	SharedCanvas->FrameCanvas = nullptr;
}
