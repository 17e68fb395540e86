#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Camera/CameraTypes.h"

class APlayerCameraManager;

UENUM()
enum EInitialOscillatorOffset : uint8
{
	EOO_OffsetRandom, // a random phase each time the shake starts
	EOO_OffsetZero,
};
DECLARE_ENUM(EInitialOscillatorOffset)

// One sine wave: Amplitude * sin(phase), the phase advancing by 2 pi Frequency a second.
USTRUCT()
struct ENGINE_API FFOscillator
{
	GENERATED_STRUCT(FFOscillator)

	UPROPERTY() float Amplitude = 0.f; // units, degrees or degrees of field of view
	UPROPERTY() float Frequency = 0.f; // cycles per second
	UPROPERTY() TEnumAsByte<EInitialOscillatorOffset> InitialOffset = EOO_OffsetRandom;

	// The starting phase, in radians.
	static float GetInitialOffset(const FFOscillator& Osc);
	// Advances CurrentOffset by DeltaTime and returns the wave's value there (0 without amplitude).
	static float UpdateOffset(const FFOscillator& Osc, float& CurrentOffset, float DeltaTime);
};

USTRUCT()
struct ENGINE_API FROscillator
{
	GENERATED_STRUCT(FROscillator)

	UPROPERTY() FFOscillator Pitch;
	UPROPERTY() FFOscillator Yaw;
	UPROPERTY() FFOscillator Roll;
};

USTRUCT()
struct ENGINE_API FVOscillator
{
	GENERATED_STRUCT(FVOscillator)

	UPROPERTY() FFOscillator X;
	UPROPERTY() FFOscillator Y;
	UPROPERTY() FFOscillator Z;
};

// A shake of the camera view: sine oscillations of the camera's rotation, location and field of view,
// faded in and out. Subclasses (data classes) set the oscillations; the player camera manager plays
// instances (PlayCameraShake) until they finish.
UCLASS()
class ENGINE_API UCameraShake : public UObject
{
	GENERATED_CLASS(UCameraShake, UObject)
public:
	UCameraShake();

	// Playing a shake of this class again restarts the running instance instead of adding one.
	UPROPERTY() bool bSingleInstance = false;
	UPROPERTY() float OscillationDuration = 0.f;      // seconds; below 0 shakes until stopped, 0 not at all
	UPROPERTY() float OscillationBlendInTime = 0.1f;  // seconds
	UPROPERTY() float OscillationBlendOutTime = 0.2f; // seconds, at the end of the duration
	UPROPERTY() FROscillator RotOscillation;          // degrees
	UPROPERTY() FVOscillator LocOscillation;          // units: X forward, Y right, Z up in the play space
	UPROPERTY() FFOscillator FOVOscillation;          // degrees

	// Scale of this instance (1 for a normal shake).
	UPROPERTY() float ShakeScale = 1.f;
	// Seconds of oscillation left; 0 once finished.
	UPROPERTY() float OscillatorTimeRemaining = 0.f;

	APlayerCameraManager* CameraOwner = nullptr;

	// Starts (or restarts) the shake.
	virtual void PlayShake(APlayerCameraManager* Camera, float Scale, ECameraAnimPlaySpace::Type InPlaySpace,
		FRotator UserPlaySpaceRot = FRotator(0.f, 0.f, 0.f));
	// Advances DeltaTime and offsets the view by the shake, weighted by Alpha (0..1).
	virtual void UpdateAndApplyCameraShake(float DeltaTime, float Alpha, FMinimalViewInfo& InOutPOV);
	// Ends the shake now, or lets it blend out.
	virtual void StopShake(bool bImmediately = true);
	virtual bool IsFinished() const;

	bool IsBlendingIn() const { return bBlendingIn; }
	bool IsBlendingOut() const { return bBlendingOut; }
	ECameraAnimPlaySpace::Type GetPlaySpace() const { return PlaySpace; }

protected:
	bool bBlendingIn = false;
	float CurrentBlendInTime = 0.f;
	bool bBlendingOut = false;
	float CurrentBlendOutTime = 0.f;
	FVector LocSinOffset = FVector(0.f, 0.f, 0.f);
	FVector RotSinOffset = FVector(0.f, 0.f, 0.f); // pitch, yaw, roll phases
	float FOVSinOffset = 0.f;
	ECameraAnimPlaySpace::Type PlaySpace = ECameraAnimPlaySpace::CameraLocal;
	FMatrix UserPlaySpaceMatrix = FMatrix::Identity;
};
