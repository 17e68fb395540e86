/*
 * Fades a camera modifier in and out and lets it change the view while it is not disabled. Each
 * ModifyCamera call moves Alpha, settles a pending disable, then runs ModifyView. A gradual
 * disable just sets a flag, so the fade needs further ModifyCamera calls to finish.
 */
#include "Camera/CameraModifier.h"

#include "GameFramework/PlayerCameraManager.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UCameraModifier, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("Priority", &UCameraModifier::Priority, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("AlphaInTime", &UCameraModifier::AlphaInTime, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("AlphaOutTime", &UCameraModifier::AlphaOutTime, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CameraOwner", &UCameraModifier::CameraOwner, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient);
}

UCameraModifier::UCameraModifier() = default;

void UCameraModifier::AddedToCamera(APlayerCameraManager* Camera)
{
	CameraOwner = Camera;
}

void UCameraModifier::UpdateAlpha(float DeltaTime)
{
	TargetAlpha = bPendingDisable || bDisabled ? 0.f : 1.f;
	const float BlendTime = TargetAlpha == 0.f ? AlphaOutTime : AlphaInTime;
	if (BlendTime <= 0.f)
	{
		Alpha = TargetAlpha;
	}
	else if (Alpha > TargetAlpha)
	{
		// With AlphaOutTime 0.5 and DeltaTime 0.1, Alpha drops by 0.2 an update, so a full fade
		// takes about five.
		Alpha = FMath::Max(Alpha - DeltaTime / BlendTime, TargetAlpha);
	}
	else
	{
		Alpha = FMath::Min(Alpha + DeltaTime / BlendTime, TargetAlpha);
	}
}

bool UCameraModifier::ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV)
{
	UpdateAlpha(DeltaTime);
	// Must follow UpdateAlpha: with no fade-out time Alpha is already 0 here, and ModifyView is
	// skipped in this same call.
	if (bPendingDisable && Alpha <= 0.f)
	{
		bPendingDisable = false;
		bDisabled = true;
	}
	if (!bDisabled)
	{
		ModifyView(DeltaTime, InOutPOV);
	}
	return false;
}

void UCameraModifier::DisableModifier(bool bImmediate)
{
	if (bImmediate)
	{
		bDisabled = true;
		bPendingDisable = false;
		Alpha = 0.f;
	}
	else if (!bDisabled)
	{
		bPendingDisable = true;
	}
}

void UCameraModifier::EnableModifier()
{
	// Alpha is kept, so enabling during a fade-out climbs from the current weight.
	bDisabled = false;
	bPendingDisable = false;
}
