/*
 * Plays sound waves on a fixed set of mixer channels. PlaySound filters a request by audibility
 * and concurrency, gets a chunk from FindOrMakeChunk, which wraps the samples in a WAV image for
 * SDL_mixer, and records the request under its channel number. Update uses that record to refresh
 * volume and pan, retire finished channels and free chunks whose wave is gone. Initialize must
 * succeed first; until then PlaySound and Update do nothing. Chunks belong to the cache, and a
 * channel only borrows one while it plays.
 */
#include "Sound/SDLMixerAudioDevice.h"

#include "Sound/AudioLog.h"
#include "Sound/SoundConcurrency.h"
#include "Sound/SoundWave.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int32 NumMixerChannels = 32;

// Sends the process's standard error to /dev/null while it lives.
// NOTE: alsa-lib prints a dozen lines of its own when there is no sound card; the caller's one
// warning says the same. Anything another thread writes to stderr meanwhile is lost too.
class FScopedSilentStdErr
{
public:
	FScopedSilentStdErr()
	{
		// Flushes first so that text already buffered still reaches the real standard error.
		std::fflush(stderr);
		Saved = dup(STDERR_FILENO);
		FILE* Null = std::fopen("/dev/null", "w");
		// Redirects only if the original was saved, as it could not be restored otherwise.
		if (Saved >= 0 && Null)
		{
			dup2(fileno(Null), STDERR_FILENO);
		}
		if (Null)
		{
			// The duplicate made by dup2 stays open, so this handle is no longer needed.
			std::fclose(Null);
		}
	}
	~FScopedSilentStdErr()
	{
		if (Saved >= 0)
		{
			std::fflush(stderr);
			dup2(Saved, STDERR_FILENO);
			close(Saved);
		}
	}
	FScopedSilentStdErr(const FScopedSilentStdErr&) = delete;
	FScopedSilentStdErr& operator=(const FScopedSilentStdErr&) = delete;

private:
	int Saved = -1;
};

// Writes the lowest byte first, as WAV requires, whatever the host's byte order: 44100 (0xAC44)
// becomes 44 AC 00 00.
void AppendU32(std::vector<uint8>& Out, uint32 Value)
{
	for (int32 Shift = 0; Shift < 32; Shift += 8)
	{
		Out.push_back(uint8(Value >> Shift));
	}
}

void AppendU16(std::vector<uint8>& Out, uint16 Value)
{
	Out.push_back(uint8(Value));
	Out.push_back(uint8(Value >> 8));
}

// The wave as a 16-bit PCM WAV image, which SDL_mixer converts to the device's format on load.
std::vector<uint8> MakeWavImage(const USoundWave& Wave)
{
	const TArray<int16>& Samples = Wave.GetRawPCMData();
	const uint32 DataBytes = uint32(Samples.Num()) * 2u;
	const uint16 Channels = uint16(FMath::Max(Wave.NumChannels, 1));
	std::vector<uint8> Image;
	Image.reserve(44 + DataBytes);
	Image.insert(Image.end(), {'R', 'I', 'F', 'F'});
	// The RIFF size leaves out its own 8 leading bytes, so the 44-byte header counts as 36. One
	// second of mono at 44100 Hz has 88200 data bytes, a RIFF size of 88236 and a byte rate of
	// 88200.
	AppendU32(Image, 36 + DataBytes);
	Image.insert(Image.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
	AppendU32(Image, 16);
	AppendU16(Image, 1);
	AppendU16(Image, Channels);
	AppendU32(Image, uint32(Wave.SampleRate));
	AppendU32(Image, uint32(Wave.SampleRate) * Channels * 2u);
	AppendU16(Image, uint16(Channels * 2));
	AppendU16(Image, 16);
	Image.insert(Image.end(), {'d', 'a', 't', 'a'});
	AppendU32(Image, DataBytes);
	const size_t Offset = Image.size();
	Image.resize(Offset + DataBytes);
	std::memcpy(Image.data() + Offset, Samples.GetData(), DataBytes);
	return Image;
}
} // namespace

// The order matters: chunks are freed while the mixer is still open, and the audio subsystem is
// shut down last, only if this device started it.
FSDLMixerAudioDevice::~FSDLMixerAudioDevice()
{
	if (bOpen)
	{
		Mix_HaltChannel(-1);
		for (FCachedChunk& Cached : Chunks)
		{
			Mix_FreeChunk(Cached.Chunk);
		}
		Chunks.Reset();
		Mix_CloseAudio();
	}
	if (bOwnsAudioSubsystem)
	{
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
}

bool FSDLMixerAudioDevice::Initialize(FString& OutError)
{
	// Lasts until the function returns, so the reason for a failure travels in OutError and the
	// caller logs it afterwards.
	FScopedSilentStdErr Silence;
	if ((SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) == 0)
	{
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
		{
			OutError = FString::Printf(TEXT("SDL audio could not start (%s)"), SDL_GetError());
			return false;
		}
		// Set before the mixer is opened, so the destructor shuts the subsystem down even when
		// opening fails.
		bOwnsAudioSubsystem = true;
	}
	if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0)
	{
		OutError = FString::Printf(TEXT("the sound device could not be opened (%s)"), Mix_GetError());
		return false;
	}
	bOpen = true;
	Mix_AllocateChannels(NumMixerChannels);
	// An index into Channels is the mixer's channel number, so both need the same count.
	Channels.SetNum(NumMixerChannels);
	return true;
}

// Returns the cached chunk while the wave's data revision is unchanged, and otherwise builds a new
// one. Returns null if SDL_mixer cannot load the image.
Mix_Chunk* FSDLMixerAudioDevice::FindOrMakeChunk(USoundWave* Wave)
{
	for (FCachedChunk& Cached : Chunks)
	{
		if (Cached.Wave.Get() == Wave)
		{
			if (Cached.Revision == Wave->GetDataRevision())
			{
				return Cached.Chunk;
			}
			// Freeing also halts channels still playing the old data. The entry stays with a null
			// chunk, so the loop after loading refills it instead of adding a second one for the
			// same wave.
			Mix_FreeChunk(Cached.Chunk);
			Cached.Chunk = nullptr;
		}
	}
	const std::vector<uint8> Image = MakeWavImage(*Wave);
	// The final 1 makes SDL_mixer free the stream. Loading makes a converted copy of the samples,
	// so Image may go away on return.
	Mix_Chunk* Chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(Image.data(), int(Image.size())), 1);
	if (!Chunk)
	{
		UE_LOG(LogAudio, Warning, TEXT("Audio: %s could not be prepared for playing (%s)"), *Wave->GetPathName(), Mix_GetError());
		return nullptr;
	}
	for (FCachedChunk& Cached : Chunks)
	{
		if (Cached.Wave.Get() == Wave)
		{
			Cached.Chunk = Chunk;
			Cached.Revision = Wave->GetDataRevision();
			return Chunk;
		}
	}
	Chunks.Add(FCachedChunk{Wave, Wave->GetDataRevision(), Chunk});
	return Chunk;
}

void FSDLMixerAudioDevice::PlaySound(const FPlayedSound& Request)
{
	USoundWave* Wave = Cast<USoundWave>(Request.Sound.Get());
	if (!bOpen || !Wave || !Wave->IsPlayable())
	{
		return;
	}
	float Gain = 0.f;
	float Pan = 0.f;
	ComputeGainAndPan(Request, Gain, Pan);
	if (Gain <= 0.f)
	{
		return; // out of hearing range
	}

	// The request's own concurrency settings win over the wave's; the channels below are resolved
	// the same way, so both sides of the comparison agree.
	const USoundConcurrency* Concurrency = Request.ConcurrencySettings.Get();
	if (!Concurrency)
	{
		Concurrency = Wave->SoundConcurrencySettings;
	}
	if (Concurrency && Concurrency->Concurrency.MaxCount > 0)
	{
		int32 Playing = 0;
		int32 Oldest = INDEX_NONE;
		for (int32 Channel = 0; Channel < Channels.Num(); ++Channel)
		{
			const FChannelState& State = Channels[Channel];
			const USoundConcurrency* Other = State.Request.ConcurrencySettings.Get();
			if (!Other && State.Request.Sound.Get())
			{
				Other = State.Request.Sound.Get()->SoundConcurrencySettings;
			}
			// bInUse stays set after a sound ends until the next Update, so the mixer is asked as
			// well.
			if (State.bInUse && Mix_Playing(Channel) && Other == Concurrency)
			{
				++Playing;
				if (Oldest == INDEX_NONE || State.StartOrder < Channels[Oldest].StartOrder)
				{
					Oldest = Channel;
				}
			}
		}
		// With MaxCount 2 and playing sounds of StartOrder 5 and 9, a third request is refused
		// under PreventNew; under any other rule the one with order 5 is halted. MaxCount is above
		// 0 here, so Oldest is a valid channel.
		if (Playing >= Concurrency->Concurrency.MaxCount)
		{
			if (Concurrency->Concurrency.ResolutionRule == EMaxConcurrentResolutionRule::PreventNew)
			{
				return;
			}
			Mix_HaltChannel(Oldest);
			Channels[Oldest].bInUse = false;
		}
	}

	Mix_Chunk* Chunk = FindOrMakeChunk(Wave);
	if (!Chunk)
	{
		return;
	}
	// The first -1 asks for any free channel. The last argument counts repeats: -1 loops forever,
	// 0 plays once.
	const int32 Channel = Mix_PlayChannel(-1, Chunk, Wave->bLooping ? -1 : 0);
	if (Channel < 0 || Channel >= Channels.Num())
	{
		return; // every channel busy: the sound is dropped
	}
	Channels[Channel] = FChannelState{Request, ++PlayCounter, true};
	// Applied at once, because the channel may still carry the volume and pan of its previous
	// sound.
	ApplyGainAndPan(Channel);
}

void FSDLMixerAudioDevice::ApplyGainAndPan(int32 Channel)
{
	float Gain = 0.f;
	float Pan = 0.f;
	ComputeGainAndPan(Channels[Channel].Request, Gain, Pan);
	// A gain of 0.5 gives 64 of the mixer's 128 steps; gains above 1 are cut to full volume.
	Mix_Volume(Channel, FMath::Clamp(FMath::RoundToInt(Gain * MIX_MAX_VOLUME), 0, MIX_MAX_VOLUME));
	// Equal at the centre; one side fades out as the sound moves to the other.
	const uint8 Left = uint8(FMath::Clamp(FMath::RoundToInt(255.f * FMath::Min(1.f, 1.f - Pan)), 0, 255));
	// At a pan of 0.6 Left is 102 and Right stays 255; at -0.6 they are the other way round.
	const uint8 Right = uint8(FMath::Clamp(FMath::RoundToInt(255.f * FMath::Min(1.f, 1.f + Pan)), 0, 255));
	Mix_SetPanning(Channel, Left, Right);
}

void FSDLMixerAudioDevice::StopAllSounds()
{
	if (bOpen)
	{
		Mix_HaltChannel(-1);
	}
	// Clearing the flags makes Update skip these channels until PlaySound fills them again.
	for (FChannelState& State : Channels)
	{
		State.bInUse = false;
	}
}

void FSDLMixerAudioDevice::Update(float DeltaTime)
{
	(void)DeltaTime;
	if (!bOpen)
	{
		return;
	}
	for (int32 Channel = 0; Channel < Channels.Num(); ++Channel)
	{
		FChannelState& State = Channels[Channel];
		if (!State.bInUse)
		{
			continue;
		}
		// Retires a channel whose sound has ended or whose asset is gone; in the second case it
		// may still be playing and is halted first.
		if (!Mix_Playing(Channel) || !State.Request.Sound.Get())
		{
			if (Mix_Playing(Channel))
			{
				Mix_HaltChannel(Channel);
			}
			State.bInUse = false;
			continue;
		}
		// A sound that drops to zero gain here keeps its channel and plays on silently, so it can
		// be heard again when the listener returns.
		ApplyGainAndPan(Channel);
	}
	ReleaseStaleChunks();
}

void FSDLMixerAudioDevice::ReleaseStaleChunks()
{
	// Runs backwards because RemoveAtSwap moves the last entry into the gap, and that entry has
	// already been checked.
	for (int32 Index = Chunks.Num() - 1; Index >= 0; --Index)
	{
		if (!Chunks[Index].Wave.Get())
		{
			Mix_FreeChunk(Chunks[Index].Chunk); // halts any channel still playing it
			Chunks.RemoveAtSwap(Index);
		}
	}
}
