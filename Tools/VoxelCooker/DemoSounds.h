#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundWave.h"

// A sound of the demo and where it goes below Content ("Sounds/RifleShot" is the sound asset
// /Game/Sounds/RifleShot.RifleShot in Content/Sounds/RifleShot.json, its samples beside it in
// RifleShot.wav).
struct FGeneratedSound
{
	FString RelativePath;
	FString Description;
	FWaveData Wave;
};

// The demo's sounds, synthesised: short mono clips at 22050 Hz from sine sweeps, filtered noise and
// envelopes. Noise comes from a fixed-seed generator of its own, so every run makes the same samples.
class FDemoSounds
{
public:
	static constexpr int32 SampleRate = 22050;

	static TArray<FGeneratedSound> All();
	// Writes the sound's WAV file and its sound asset below the project's Content folder.
	static bool Save(const FGeneratedSound& Sound, FString& OutError);

	static FWaveData RifleShot();    // the player's and the fighters' rifle
	static FWaveData FinisherShot(); // the finisher: heavier, longer, with a ring
	static FWaveData PowerupShot();  // a power-up gun: a falling zap
	static FWaveData NoAmmo();       // two dry clicks
	static FWaveData BulletImpact(); // a bullet hitting a wall or a character
	static FWaveData MeleeHit();     // a knife or fist landing
};
