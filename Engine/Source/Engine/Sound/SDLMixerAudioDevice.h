#pragma once

#include "EngineModule.h"
#include "Sound/AudioDevice.h"

struct Mix_Chunk;
class USoundWave;

// The windowed game's sound output through SDL2_mixer: each request plays a sound wave on a free mixer
// channel, with volume and pan from the listener, refreshed every frame while it plays. Pitch and start
// time are not applied. Owns the mixer: Initialize opens it, the destructor closes it.
class ENGINE_API FSDLMixerAudioDevice : public FAudioDevice
{
public:
	FSDLMixerAudioDevice() = default;
	virtual ~FSDLMixerAudioDevice() override;
	FSDLMixerAudioDevice(const FSDLMixerAudioDevice&) = delete;
	FSDLMixerAudioDevice& operator=(const FSDLMixerAudioDevice&) = delete;

	// Opens the mixer (44.1 kHz stereo). False, with the reason, when there is no usable sound device.
	bool Initialize(FString& OutError);

	virtual const TCHAR* GetDeviceName() const override { return TEXT("SDL2_mixer"); }
	virtual void PlaySound(const FPlayedSound& Request) override;
	virtual void StopAllSounds() override;
	virtual void Update(float DeltaTime) override;

private:
	struct FCachedChunk
	{
		TWeakObjectPtr<USoundWave> Wave;
		uint32 Revision = 0;
		Mix_Chunk* Chunk = nullptr;
	};
	struct FChannelState
	{
		FPlayedSound Request;
		uint64 StartOrder = 0;
		bool bInUse = false;
	};

	Mix_Chunk* FindOrMakeChunk(USoundWave* Wave);
	void ApplyGainAndPan(int32 Channel);
	void ReleaseStaleChunks();

	TArray<FCachedChunk> Chunks;
	TArray<FChannelState> Channels;
	uint64 PlayCounter = 0;
	bool bOpen = false;
	bool bOwnsAudioSubsystem = false;
};
