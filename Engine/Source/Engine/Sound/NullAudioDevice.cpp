/*
 * Counts the recorded requests for one sound by walking the record.
 */
#include "Sound/NullAudioDevice.h"

#include "Sound/SoundBase.h"

// A null Sound counts requests whose sound is gone or was never set.
int32 FNullAudioDevice::CountPlayed(const USoundBase* Sound) const
{
	int32 Count = 0;
	for (const FPlayedSound& Played : PlayedSounds)
	{
		Count += Played.Sound.Get() == Sound ? 1 : 0;
	}
	return Count;
}
