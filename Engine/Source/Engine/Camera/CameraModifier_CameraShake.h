#pragma once

#include "EngineModule.h"
#include "Camera/CameraModifier.h"
#include "Camera/CameraShake.h"
#include "UObject/SubclassOf.h"

// The camera manager's modifier that runs its camera shakes: every active shake offsets the view each
// frame and leaves once it has finished.
UCLASS()
class ENGINE_API UCameraModifier_CameraShake : public UCameraModifier
{
	GENERATED_CLASS(UCameraModifier_CameraShake, UCameraModifier)
public:
	UCameraModifier_CameraShake();

	UPROPERTY() TArray<UCameraShake*> ActiveShakes;
	// Multiplies every shake's scale.
	UPROPERTY() float SplitScreenShakeScale = 1.f;

	// A new instance of ShakeClass playing at Scale; a single-instance class restarts its running one.
	// None for a missing class or a scale of 0 or less.
	virtual UCameraShake* AddCameraShake(TSubclassOf<UCameraShake> ShakeClass, float Scale,
		ECameraAnimPlaySpace::Type PlaySpace = ECameraAnimPlaySpace::CameraLocal, FRotator UserPlaySpaceRot = FRotator(0.f, 0.f, 0.f));
	virtual void RemoveCameraShake(UCameraShake* ShakeInst, bool bImmediately = true);
	virtual void RemoveAllCameraShakesOfClass(TSubclassOf<UCameraShake> ShakeClass, bool bImmediately = true);
	virtual void RemoveAllCameraShakes(bool bImmediately = true);

protected:
	virtual void ModifyView(float DeltaTime, FMinimalViewInfo& InOutPOV) override;
};
