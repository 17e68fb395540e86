#pragma once

#include "CoreMinimal.h"
#include "Sound/SoundWave.h"

#include <vector>

// Writes PCM as RIFF/WAVE files of 16-bit samples, which USoundWave reads back unchanged.
class FWavFile
{
public:
	static std::vector<uint8> Encode(const FWaveData& Wave);
	// Writes through a temporary file and a rename, creating missing folders.
	static bool Save(const FWaveData& Wave, const FString& Filename, FString& OutError);
};
