#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Camera/CameraTypes.h"

class APlayerCameraManager;

// A change a player camera manager applies to its view every frame, after the view target's camera,
// in priority order (lower Priority first).
UCLASS()
class ENGINE_API UCameraModifier : public UObject
{
	GENERATED_CLASS(UCameraModifier, UObject)
public:
	UCameraModifier();

	UPROPERTY() uint8 Priority = 127;
	UPROPERTY() float AlphaInTime = 0.f;  // seconds to fade in when enabled
	UPROPERTY() float AlphaOutTime = 0.f; // seconds to fade out when disabled
	UPROPERTY() APlayerCameraManager* CameraOwner = nullptr;

	virtual void AddedToCamera(APlayerCameraManager* Camera);
	// Updates the weight and, unless disabled and faded out, changes the view. Returns true to stop the
	// modifiers after this one.
	virtual bool ModifyCamera(float DeltaTime, FMinimalViewInfo& InOutPOV);
	virtual void DisableModifier(bool bImmediate = false);
	virtual void EnableModifier();
	bool IsDisabled() const { return bDisabled; }
	float GetAlpha() const { return Alpha; }

protected:
	// What this modifier does to the view, weighted by GetAlpha().
	virtual void ModifyView(float DeltaTime, FMinimalViewInfo& InOutPOV)
	{
		(void)DeltaTime;
		(void)InOutPOV;
	}
	virtual void UpdateAlpha(float DeltaTime);

	float Alpha = 1.f;
	float TargetAlpha = 1.f;
	bool bDisabled = false;
	bool bPendingDisable = false;
};
