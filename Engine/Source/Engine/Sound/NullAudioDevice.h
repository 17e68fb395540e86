#pragma once

#include "EngineModule.h"
#include "Sound/AudioDevice.h"

// Plays nothing and remembers every request in order, for headless runs and tests. A running game
// tells it to remember none: nothing reads its record, which a long fight would only pile up.
class ENGINE_API FNullAudioDevice : public FAudioDevice
{
public:
	virtual const TCHAR* GetDeviceName() const override { return TEXT("Null"); }
	virtual void PlaySound(const FPlayedSound& Request) override
	{
		if (bRecordsRequests)
		{
			PlayedSounds.Add(Request);
		}
	}

	// True (the default): every request is kept for GetPlayedSounds. False also drops what was kept.
	void SetRecordsRequests(bool bRecords)
	{
		bRecordsRequests = bRecords;
		if (!bRecords)
		{
			PlayedSounds.Empty();
		}
	}
	bool RecordsRequests() const { return bRecordsRequests; }

	const TArray<FPlayedSound>& GetPlayedSounds() const { return PlayedSounds; }
	int32 CountPlayed(const USoundBase* Sound) const;
	void ClearPlayedSounds() { PlayedSounds.Reset(); }

private:
	TArray<FPlayedSound> PlayedSounds;
	bool bRecordsRequests = true;
};
