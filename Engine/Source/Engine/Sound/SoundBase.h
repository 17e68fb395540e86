#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

class USoundAttenuation;
class USoundConcurrency;

// Something that can be played as a sound: a wave (USoundWave) or a subclass that picks one.
UCLASS()
class ENGINE_API USoundBase : public UObject
{
	GENERATED_CLASS(USoundBase, UObject)
public:
	USoundBase();

	UPROPERTY() float Duration = 0.f;         // seconds
	UPROPERTY() float VolumeMultiplier = 1.f; // applied on top of the volume a caller asks for
	UPROPERTY() float PitchMultiplier = 1.f;
	// Used when a caller gives none.
	UPROPERTY() USoundAttenuation* AttenuationSettings = nullptr;
	UPROPERTY() USoundConcurrency* SoundConcurrencySettings = nullptr;

	virtual float GetDuration() const { return Duration; }
	// Whether there is anything to hear.
	virtual bool IsPlayable() const { return false; }
};
