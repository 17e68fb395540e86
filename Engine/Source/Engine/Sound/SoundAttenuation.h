#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// How a positioned sound fades with its distance from the listener: full volume inside the radius,
// then linearly down to silence FalloffDistance further out.
USTRUCT()
struct ENGINE_API FSoundAttenuationSettings
{
	GENERATED_STRUCT(FSoundAttenuationSettings)

	UPROPERTY() bool bAttenuate = true;
	UPROPERTY() bool bSpatialize = true;              // pan by direction from the listener
	UPROPERTY() float AttenuationShapeRadius = 400.f; // cm at full volume
	UPROPERTY() float FalloffDistance = 3600.f;       // cm from the radius to silence
	UPROPERTY() float dBAttenuationAtMax = -60.f;     // kept for data; the falloff is linear in volume

	// Volume factor (0..1) at Distance cm from the listener.
	float Evaluate(float Distance) const;
	// Beyond this distance the sound is silent (BIG_NUMBER when it does not attenuate).
	float GetMaxDimension() const;
};

UCLASS()
class ENGINE_API USoundAttenuation : public UObject
{
	GENERATED_CLASS(USoundAttenuation, UObject)
public:
	USoundAttenuation();

	UPROPERTY() FSoundAttenuationSettings Attenuation;
};
