#pragma once

#include "EngineModule.h"
#include "Components/SceneComponent.h"
#include "Camera/CameraTypes.h"

// A viewpoint on an actor. A player camera manager whose view target owns an active camera component
// sees through the first one (GetCameraView).
UCLASS()
class ENGINE_API UCameraComponent : public USceneComponent
{
	GENERATED_CLASS(UCameraComponent, USceneComponent)
public:
	UCameraComponent();

	UPROPERTY() float FieldOfView = 90.f;      // horizontal, degrees
	UPROPERTY() float OrthoWidth = 512.f;      // units, orthographic only
	UPROPERTY() float AspectRatio = 1.777778f; // width / height, used when bConstrainAspectRatio
	UPROPERTY() bool bConstrainAspectRatio = false;
	// Looks along the owning pawn's control rotation instead of its own.
	UPROPERTY() bool bUsePawnControlRotation = false;
	TEnumAsByte<ECameraProjectionMode::Type> ProjectionMode = ECameraProjectionMode::Perspective;

	// The view this camera gives now. With bUsePawnControlRotation the component first turns to the
	// owning pawn's view rotation.
	virtual void GetCameraView(float DeltaTime, FMinimalViewInfo& DesiredView);

	void SetFieldOfView(float InFieldOfView) { FieldOfView = InFieldOfView; }
	void SetAspectRatio(float InAspectRatio) { AspectRatio = InAspectRatio; }
	void SetConstraintAspectRatio(bool bInConstrainAspectRatio) { bConstrainAspectRatio = bInConstrainAspectRatio; }
	void SetOrthoWidth(float InOrthoWidth) { OrthoWidth = InOrthoWidth; }
	void SetProjectionMode(ECameraProjectionMode::Type InProjectionMode) { ProjectionMode = InProjectionMode; }
};
