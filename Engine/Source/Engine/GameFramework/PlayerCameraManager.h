#pragma once

#include "EngineModule.h"
#include "GameFramework/Actor.h"
#include "Camera/CameraTypes.h"
#include "UObject/SubclassOf.h"

class APlayerController;
class UCameraModifier;
class UCameraModifier_CameraShake;
class UCameraShake;

// Keeps the view of one player controller: where the camera is and where it looks.
UCLASS()
class ENGINE_API APlayerCameraManager : public AActor
{
	GENERATED_CLASS(APlayerCameraManager, AActor)
public:
	APlayerCameraManager();
	explicit APlayerCameraManager(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() APlayerController* PCOwner = nullptr;
	UPROPERTY() float DefaultFOV = 90.f; // degrees
	UPROPERTY() float ViewPitchMin = -89.9f;
	UPROPERTY() float ViewPitchMax = 89.9f;

	virtual void InitializeFor(APlayerController* PC);
	APlayerController* GetOwningPlayerController() const { return PCOwner; }

	// The view this frame: the view target's eyes by default.
	virtual void UpdateCamera(float DeltaTime);
	virtual void GetCameraViewPoint(FVector& OutCamLoc, FRotator& OutCamRot) const;
	FVector GetCameraLocation() const { return CameraLocation; }
	FRotator GetCameraRotation() const { return CameraRotation; }
	// Clamps the pitch of a control rotation to the view limits.
	virtual void ProcessViewRotation(float DeltaTime, FRotator& OutViewRotation, FRotator& OutDeltaRot);

	AActor* GetViewTarget() const;
	virtual void SetViewTarget(AActor* NewViewTarget);

	// The view of the last update: location, rotation, field of view, aspect ratio.
	const FMinimalViewInfo& GetCameraCachePOV() const { return CameraCachePOV; }
	// False until the first update with a view target: before it the cached view is a made-up one at
	// the origin, which no screen position may be projected through.
	bool HasCameraView() const { return bHasCameraView; }
	float GetFOVAngle() const { return CameraCachePOV.FOV; }
	// The view of the target alone: its first active camera component (when the target finds camera
	// components), else its eyes with DefaultFOV.
	virtual void UpdateViewTarget(FMinimalViewInfo& OutPOV, float DeltaTime);
	// Runs UpdateCamera once per frame, after the world has moved (TG_PostUpdateWork), paused or not.
	virtual void Tick(float DeltaSeconds) override;

	// Camera shakes offset the view until they finish. None for a missing class or a scale of 0 or less.
	UCameraShake* PlayCameraShake(TSubclassOf<UCameraShake> ShakeClass, float Scale = 1.f,
		ECameraAnimPlaySpace::Type PlaySpace = ECameraAnimPlaySpace::CameraLocal, FRotator UserPlaySpaceRot = FRotator(0.f, 0.f, 0.f));
	void StopCameraShake(UCameraShake* ShakeInstance, bool bImmediately = true);
	void StopAllInstancesOfCameraShake(TSubclassOf<UCameraShake> Shake, bool bImmediately = true);
	void StopAllCameraShakes(bool bImmediately = true);

	// Modifiers change the view after the view target, lower Priority first.
	UCameraModifier* AddNewCameraModifier(TSubclassOf<UCameraModifier> ModifierClass);
	bool RemoveCameraModifier(UCameraModifier* ModifierToRemove);
	virtual void ApplyCameraModifiers(float DeltaTime, FMinimalViewInfo& InOutPOV);
	UPROPERTY() TArray<UCameraModifier*> ModifierList;
	// The shake modifier, made with the first shake.
	UPROPERTY() UCameraModifier_CameraShake* CachedCameraShakeMod = nullptr;

protected:
	UPROPERTY() AActor* ViewTarget = nullptr;
	FVector CameraLocation = FVector(0.f, 0.f, 0.f);
	FRotator CameraRotation = FRotator(0.f, 0.f, 0.f);
	FMinimalViewInfo CameraCachePOV;
	bool bHasCameraView = false;
};
