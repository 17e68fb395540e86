/*
 * Fills a view description from a component's world transform and lens settings. GetCameraView may
 * first turn the component itself to its pawn's view rotation, so asking for the view can change
 * the scene. The fields are read at each call, so a setter takes effect the next time the view is
 * asked for.
 */
#include "Camera/CameraComponent.h"

#include "GameFramework/Pawn.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UCameraComponent, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("FieldOfView", &UCameraComponent::FieldOfView, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("OrthoWidth", &UCameraComponent::OrthoWidth, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("AspectRatio", &UCameraComponent::AspectRatio, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bConstrainAspectRatio", &UCameraComponent::bConstrainAspectRatio, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bUsePawnControlRotation", &UCameraComponent::bUsePawnControlRotation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Function(
		"SetFieldOfView", &UCameraComponent::SetFieldOfView, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"InFieldOfView"});
	Builder.Function(
		"SetAspectRatio", &UCameraComponent::SetAspectRatio, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {"InAspectRatio"});
}

UCameraComponent::UCameraComponent()
{
	bAutoActivate = true;
}

void UCameraComponent::GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView)
{
	(void)DeltaTime;
	if (bUsePawnControlRotation)
	{
		// A component whose owner is no pawn keeps the rotation it has.
		if (const APawn* OwningPawn = Cast<APawn>(GetOwner()))
		{
			const FRotator PawnViewRotation = OwningPawn->GetViewRotation();
			// Leaves the transform alone when the rotation already matches, which spares a
			// transform update on each call.
			if (!PawnViewRotation.Equals(GetComponentRotation()))
			{
				SetWorldRotation(PawnViewRotation);
			}
		}
	}
	DesiredView.Location = GetComponentLocation();
	// Read back after the turn above, which is how the pawn's rotation reaches the view.
	DesiredView.Rotation = GetComponentRotation();
	DesiredView.FOV = FieldOfView;
	DesiredView.AspectRatio = AspectRatio;
	DesiredView.bConstrainAspectRatio = bConstrainAspectRatio;
	DesiredView.ProjectionMode = ProjectionMode;
	DesiredView.OrthoWidth = OrthoWidth;
}
