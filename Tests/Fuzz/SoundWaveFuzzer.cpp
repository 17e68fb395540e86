// WAV files: the RIFF reader (chunks, formats, sample sizes, channel counts) and the sound that takes
// the samples.

#include "FuzzProject.h"
#include "FuzzTargets.h"

#include "Logging/LogCapture.h"
#include "Sound/SoundWave.h"

BRENN_FUZZ_TARGET(SoundWave)
{
	FFuzzProject::Get();
	{
		FLogCapture Quiet;
		FWaveData Wave;
		FString Error;
		if (!FWaveData::Parse(Data, int64(Size), Wave, Error))
		{
			FuzzCheck(!Error.IsEmpty(), "a refused WAV says why");
		}
		else
		{
			FuzzCheck(Wave.NumChannels > 0 && Wave.SampleRate > 0, "a WAV that reads has channels and a rate");
			FuzzCheck(Wave.Samples.Num() % Wave.NumChannels == 0, "a WAV holds whole frames");
			USoundWave* Sound = NewObject<USoundWave>(GetTransientPackage());
			Sound->SetWaveData(Wave);
			Sound->MarkPendingKill();
		}
	}
	FFuzzProject::Reset(false);
	return 0;
}
