#pragma once

#include "EngineModule.h"
#include "Sound/AudioDevice.h"

// Plays nothing and remembers every request in order, for headless runs and tests.
class ENGINE_API FNullAudioDevice : public FAudioDevice
{
public:
	virtual const TCHAR* GetDeviceName() const override { return TEXT("Null"); }
	virtual void PlaySound(const FPlayedSound& Request) override { PlayedSounds.Add(Request); }

	const TArray<FPlayedSound>& GetPlayedSounds() const { return PlayedSounds; }
	int32 CountPlayed(const USoundBase* Sound) const;
	void ClearPlayedSounds() { PlayedSounds.Reset(); }

private:
	TArray<FPlayedSound> PlayedSounds;
};
