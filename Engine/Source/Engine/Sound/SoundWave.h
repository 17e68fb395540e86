#pragma once

#include "EngineModule.h"
#include "Sound/SoundBase.h"

// Decoded PCM of a WAV file: interleaved signed 16-bit samples.
struct ENGINE_API FWaveData
{
	int32 NumChannels = 0;
	int32 SampleRate = 0; // frames per second
	TArray<int16> Samples;

	int32 GetNumFrames() const { return NumChannels > 0 ? Samples.Num() / NumChannels : 0; }

	// Reads a RIFF/WAVE file image: PCM of 8, 16, 24 or 32 bits, or 32-bit float, any channel count.
	// On failure OutError names the chunk and the field ("fmt : bits per sample: 12 is not supported").
	static bool Parse(const uint8* Data, int64 Size, FWaveData& OutWave, FString& OutError);
};

// A sound asset whose samples come from a WAV file in the content folder. Its asset file
// ("/Game/Sounds/Shot.Shot" in Content/Sounds/Shot.json) names the class and, optionally, the WAV file
// (SourceFile, relative to the asset's folder); without one the WAV beside it of the same name is read
// (Content/Sounds/Shot.wav). A WAV that is missing or cannot be read fails the load of the asset.
UCLASS()
class ENGINE_API USoundWave : public USoundBase
{
	GENERATED_CLASS(USoundWave, USoundBase)
public:
	USoundWave();

	UPROPERTY() FString SourceFile;
	UPROPERTY() bool bLooping = false;
	UPROPERTY() int32 NumChannels = 0;
	UPROPERTY() int32 SampleRate = 0;

	virtual bool IsPlayable() const override { return RawPCMData.Num() > 0; }
	virtual void Serialize(FArchive& Ar) override;

	// Interleaved 16-bit samples.
	const TArray<int16>& GetRawPCMData() const { return RawPCMData; }
	// Replaces the samples (and the channel count, rate and duration) with those of Wave.
	void SetWaveData(const FWaveData& Wave);
	// Reads a WAV file from disk into this sound.
	bool LoadFromWavFile(const FString& Path, FString* OutError = nullptr);
	// The file a load reads: SourceFile beside the asset, or the asset's own name with ".wav".
	bool ResolveSourcePath(FString& OutPath, FString& OutError) const;

	// Bumped whenever the samples change, so that devices can drop what they converted.
	uint32 GetDataRevision() const { return DataRevision; }

private:
	TArray<int16> RawPCMData;
	uint32 DataRevision = 0;
};
