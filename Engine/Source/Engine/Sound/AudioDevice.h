#pragma once

#include "EngineModule.h"
#include "UObject/WeakObjectPtr.h"

#include <memory>

class USoundAttenuation;
class USoundBase;
class USoundConcurrency;
class UWorld;
struct FSoundAttenuationSettings;

// One request to play a sound, as the gameplay services make it.
struct ENGINE_API FPlayedSound
{
	TWeakObjectPtr<USoundBase> Sound;
	FString SoundPath; // the sound's path name, kept for reports after it is gone
	FVector Location = FVector(0.f, 0.f, 0.f);
	bool bHasLocation = true;     // false for sounds not placed in the world (UI)
	float VolumeMultiplier = 1.f; // as asked, before the sound's own multiplier
	float PitchMultiplier = 1.f;
	float StartTime = 0.f;                                 // seconds into the sound
	TWeakObjectPtr<USoundAttenuation> AttenuationSettings; // none: the sound's own, else none at all
	TWeakObjectPtr<USoundConcurrency> ConcurrencySettings;
	float WorldTimeSeconds = 0.f; // when it was asked for
	uint64 FrameNumber = 0;
};

enum class EAudioDeviceType : uint8
{
	Null,     // plays nothing, records every request (headless runs and tests)
	SDLMixer, // the windowed game's output through SDL2_mixer
};

// Where sounds go. The engine keeps one main device; without one installed it is a null device.
// Volume and pan follow the listener (the player's camera), which the player controller updates each
// frame. Game thread only.
class ENGINE_API FAudioDevice
{
public:
	virtual ~FAudioDevice() = default;

	virtual const TCHAR* GetDeviceName() const = 0;
	virtual void PlaySound(const FPlayedSound& Request) = 0;
	virtual void StopAllSounds() {}
	// Once per frame: devices refresh volumes and pans of what is playing.
	virtual void Update(float DeltaTime) { (void)DeltaTime; }

	void SetListener(const FVector& Location, const FRotator& Rotation);
	FVector GetListenerLocation() const { return ListenerLocation; }
	FRotator GetListenerRotation() const { return ListenerRotation; }

	// The attenuation that applies to a request: its own, else its sound's, else none.
	static const FSoundAttenuationSettings* GetAttenuationFor(const FPlayedSound& Request);
	// Linear volume (0 silent, 1 as recorded) and pan (-1 left .. 1 right) of a request heard from the
	// listener now: a sound without attenuation plays at its volume, centred, wherever it is.
	void ComputeGainAndPan(const FPlayedSound& Request, float& OutGain, float& OutPan) const;

	// A new device; an SDL2_mixer device that cannot open the sound card falls back to a null device
	// with a warning.
	static std::unique_ptr<FAudioDevice> Create(EAudioDeviceType Type);
	static FAudioDevice& GetMainDevice();
	static void SetMainDevice(std::unique_ptr<FAudioDevice> Device);
	// Installs a fresh null device as the main one and returns it (tests and headless runs).
	static class FNullAudioDevice& UseNullDevice();

protected:
	FVector ListenerLocation = FVector(0.f, 0.f, 0.f);
	FRotator ListenerRotation = FRotator(0.f, 0.f, 0.f);
};
