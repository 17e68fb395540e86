/*
 * Builds WAVE files in memory and follows sound from its bytes to the audio device. The images go
 * straight to the parser, or are written into a temporary project and loaded as assets by path.
 * The playback tests use the fixture's null device, whose record of requests shows what the
 * gameplay calls passed on. The last two tests create devices of their own, one to check gain and
 * pan and one to run SDL2_mixer on SDL's dummy driver.
 */
#include "InputTestFixture.h"

#include "Assets/AssetLoader.h"
#include "Config/ProjectPaths.h"
#include "Kismet/GameplayStatics.h"
#include "Logging/LogCapture.h"
#include "Sound/SoundAttenuation.h"
#include "Sound/SoundConcurrency.h"
#include "Sound/SoundWave.h"
#include "TestProjectRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Writes the lowest byte first, as RIFF requires, whatever the byte order of the host.
void PutU32(std::string& Out, uint32 Value)
{
	for (int32 Shift = 0; Shift < 32; Shift += 8)
	{
		Out.push_back(char(Value >> Shift));
	}
}

void PutU16(std::string& Out, uint16 Value)
{
	Out.push_back(char(Value));
	Out.push_back(char(Value >> 8));
}

// A RIFF/WAVE image; FormatTag 0xFFFE writes the extensible form with a PCM sub-format.
std::string MakeWav(uint16 FormatTag, uint16 Channels, uint32 Rate, uint16 Bits, const std::string& Data, bool bWithFormat = true,
	bool bWithData = true, int32 BlockAlignOverride = -1)
{
	// Body is everything after the RIFF size field, so its length is the size written at the end.
	std::string Body = "WAVE";
	// An unrelated odd-sized chunk first, padded, as real files carry.
	Body += "LIST";
	// The size leaves out the pad byte. A reader that skips only 3 bytes would look for the next
	// chunk one byte too early.
	PutU32(Body, 3);
	// The zero is added as a char, because a literal "abc\0" would end at its terminator and lose
	// the pad.
	Body += std::string("abc") + '\0';
	if (bWithFormat)
	{
		const bool bExtensible = FormatTag == 0xFFFE;
		Body += "fmt ";
		// The extensible form has the 16 basic bytes, a 2-byte length and 22 bytes of extension,
		// 40 in all.
		PutU32(Body, bExtensible ? 40 : 16);
		PutU16(Body, FormatTag);
		PutU16(Body, Channels);
		PutU32(Body, Rate);
		PutU32(Body, Rate * Channels * Bits / 8);
		// A negative override means the computed value. The division is in integers, so 4-bit mono
		// gives 0 and 12-bit mono gives 1.
		PutU16(Body, uint16(BlockAlignOverride >= 0 ? BlockAlignOverride : Channels * Bits / 8));
		PutU16(Body, Bits);
		if (bExtensible)
		{
			// The 22 bytes are 2 for the valid bits, 4 for the channel mask and 16 for the
			// sub-format identifier.
			PutU16(Body, 22);
			PutU16(Body, Bits);
			PutU32(Body, 0);
			PutU16(Body, 1); // PCM
			// The first two bytes of the sub-format carry the format tag. The other 14 are plain
			// zeros here, so the extensible case below passes only if the tag alone decides.
			Body += std::string(14, '\0');
		}
	}
	if (bWithData)
	{
		Body += "data";
		// No pad byte follows data of odd length, so the three-byte 8-bit wave used below ends
		// right after its last sample.
		PutU32(Body, uint32(Data.size()));
		Body += Data;
	}
	std::string File = "RIFF";
	PutU32(File, uint32(Body.size()));
	return File + Body;
}

std::string Bytes(std::initializer_list<int> Values)
{
	std::string Out;
	for (int Value : Values)
	{
		Out.push_back(char(Value & 0xFF));
	}
	return Out;
}

bool ParseWav(const std::string& Image, FWaveData& Wave, FString& Error)
{
	return FWaveData::Parse(reinterpret_cast<const uint8*>(Image.data()), int64(Image.size()), Wave, Error);
}

// Adds nothing to the fixture: TEST_F takes the suite's name from a class, and this one supplies
// it.
class Sound : public FPlayerWorldFixture
{
};
} // namespace

TEST(WaveData, DecodesPcmOfEveryWidthToSixteenBits)
{
	struct FCase
	{
		const char* Name;
		std::string Image;
		int32 Channels;
		TArray<int16> Samples;
	};
	float Half = 0.5f;
	// The float's own bytes are copied, which matches the file format on a little-endian host.
	std::string FloatBytes(reinterpret_cast<const char*>(&Half), 4);
	// Floats scale by 32767: 0.5 gives 16383.5, expected as 16383. Values beyond full scale are
	// held to 1 or -1 first, so the lowest result is -32767 and not -32768.
	const float Loud[] = {1e10f, -1e10f, 2.f, std::numeric_limits<float>::quiet_NaN()};
	std::string LoudBytes(reinterpret_cast<const char*>(Loud), sizeof(Loud));
	// The integer cases keep the top 16 bits. Bytes E8 03 read as 0x03E8, 1000. Unsigned 8-bit has
	// its zero at 128, so 0xFF gives (255 - 128) * 256 = 32512. In 24 bits 0x7FFFFF becomes
	// 0x7FFF, and in 32 bits 0x40000000 becomes 0x4000, 16384. The last case has 6 bytes in frames
	// of 4, so the third sample has no partner and goes.
	const FCase Cases[] = {
		{"16-bit mono", MakeWav(1, 1, 22050, 16, Bytes({0xE8, 0x03, 0x18, 0xFC})), 1, {1000, -1000}},
		{"8-bit stereo, unsigned", MakeWav(1, 2, 8000, 8, Bytes({0x80, 0xFF})), 2, {0, 32512}},
		{"24-bit", MakeWav(1, 1, 48000, 24, Bytes({0x00, 0x00, 0x80, 0xFF, 0xFF, 0x7F})), 1, {-32768, 32767}},
		{"32-bit integer", MakeWav(1, 1, 44100, 32, Bytes({0x00, 0x00, 0x00, 0x40})), 1, {16384}},
		{"32-bit float", MakeWav(3, 1, 44100, 32, FloatBytes), 1, {16383}},
		{"32-bit float beyond full scale clips, NaN is silent", MakeWav(3, 1, 44100, 32, LoudBytes), 1, {32767, -32767, 32767, 0}},
		{"extensible 16-bit", MakeWav(0xFFFE, 1, 44100, 16, Bytes({0x01, 0x00})), 1, {1}},
		{"a trailing half frame is dropped", MakeWav(1, 2, 44100, 16, Bytes({1, 0, 2, 0, 3, 0})), 2, {1, 2}},
	};
	for (const FCase& Case : Cases)
	{
		FWaveData Wave;
		FString Error;
		// A failed parse ends the test here, since channels and samples would mean nothing after
		// it.
		ASSERT_TRUE(ParseWav(Case.Image, Wave, Error)) << Case.Name << ": " << *Error;
		EXPECT_EQ(Wave.NumChannels, Case.Channels) << Case.Name;
		EXPECT_EQ(Wave.Samples, Case.Samples) << Case.Name;
	}
}

TEST(WaveData, RefusesWhatItCannotPlayNamingTheChunkAndField)
{
	struct FCase
	{
		const char* Name;
		std::string Image;
		const TCHAR* Message;
	};
	// One silent 16-bit sample: ordinary data, so that a refusal has to come from the header or a
	// missing chunk.
	const std::string Two = Bytes({0, 0});
	// Each image is meant to fail for one reason. In the truncated one, RIFF/WAVE takes 12 bytes
	// and the padded LIST chunk 12 more; the format chunk's 16 bytes then start at 32, and cutting
	// at 40 leaves only 8 of them.
	const FCase Cases[] = {
		{"not a wave", std::string("OggS") + std::string(40, '\0'), TEXT("RIFF: not a RIFF/WAVE file")},
		{"no format", MakeWav(1, 1, 22050, 16, Two, false), TEXT("fmt : missing")},
		{"no data", MakeWav(1, 1, 22050, 16, Two, true, false), TEXT("data: missing")},
		{"ADPCM", MakeWav(2, 1, 22050, 4, Two), TEXT("fmt : audio format 2 is not supported")},
		{"12 bits", MakeWav(1, 1, 22050, 12, Two), TEXT("fmt : bits per sample: 12 is not supported")},
		{"no channels", MakeWav(1, 0, 22050, 16, Two), TEXT("fmt : channel count 0 is not supported")},
		{"block align", MakeWav(1, 2, 22050, 16, Two, true, true, 2), TEXT("fmt : block align 2 does not match 2 channels of 16 bits")},
		{"truncated chunk", MakeWav(1, 1, 22050, 16, Two).substr(0, 40), TEXT("runs past the end of the file")},
	};
	for (const FCase& Case : Cases)
	{
		FWaveData Wave;
		FString Error;
		EXPECT_FALSE(ParseWav(Case.Image, Wave, Error)) << Case.Name;
		EXPECT_TRUE(Error.Contains(Case.Message)) << Case.Name << ": " << *Error;
	}
}

TEST(SoundWaveAsset, LoadsTheWaveFileItNamesOrTheOneBesideIt)
{
	FHeadlessEngine::StartupObjectSystem();
	FTestProjectRoot Project(ETestRootConfig::Project);
	const std::string Wave = MakeWav(1, 2, 22050, 16, Bytes({1, 0, 2, 0, 3, 0, 4, 0}));
	// With no SourceFile, the wave is looked for beside the description under the same name.
	// Other.json names one, relative to its own folder. The two waves differ in rate, so the
	// checks can tell which was loaded.
	Project.Write("Content/Sounds/Shot.json", R"({"Class": "/Script/Engine.SoundWave"})");
	Project.Write("Content/Sounds/Shot.wav", Wave);
	Project.Write("Content/Sounds/Other.json", R"({"Class": "/Script/Engine.SoundWave", "Properties": {"SourceFile": "Waves/Boom.wav"}})");
	Project.Write("Content/Sounds/Waves/Boom.wav", MakeWav(1, 1, 11025, 8, Bytes({0x80, 0x80, 0x80})));

	FString Error;
	USoundWave* Shot = Cast<USoundWave>(FAssetLoader::LoadObject(USoundWave::StaticClass(), TEXT("/Game/Sounds/Shot.Shot"), &Error));
	ASSERT_NE(Shot, nullptr) << *Error;
	EXPECT_EQ(Shot->NumChannels, 2);
	EXPECT_EQ(Shot->SampleRate, 22050);
	EXPECT_EQ(Shot->GetRawPCMData(), (TArray<int16>{1, 2, 3, 4}));
	// Four samples in two channels are two frames, so the length is 2 / 22050 of a second and not
	// 4 / 22050.
	EXPECT_NEAR(Shot->GetDuration(), 2.f / 22050.f, 1e-9f);
	EXPECT_TRUE(Shot->IsPlayable());

	USoundWave* Other = Cast<USoundWave>(FAssetLoader::LoadObject(USoundWave::StaticClass(), TEXT("/Game/Sounds/Other.Other"), &Error));
	ASSERT_NE(Other, nullptr) << *Error;
	EXPECT_EQ(Other->SampleRate, 11025);
	EXPECT_EQ(Other->GetRawPCMData().Num(), 3);
}

TEST(SoundWaveAsset, ABadOrMissingWaveFailsTheLoadWithTheFileAndTheField)
{
	FHeadlessEngine::StartupObjectSystem();
	FTestProjectRoot Project(ETestRootConfig::Project);
	Project.Write("Content/Sounds/Missing.json", R"({"Class": "/Script/Engine.SoundWave"})");
	Project.Write("Content/Sounds/Bad.json", R"({"Class": "/Script/Engine.SoundWave"})");
	Project.Write("Content/Sounds/Bad.wav", MakeWav(1, 1, 22050, 12, Bytes({0, 0})));
	// Two steps up from Content/Sounds is the project root, where Secret.wav exists and is a good
	// wave. The load must therefore fail because of the path, not because of a missing or bad
	// file.
	Project.Write(
		"Content/Sounds/Escape.json", R"({"Class": "/Script/Engine.SoundWave", "Properties": {"SourceFile": "../../Secret.wav"}})");
	Project.Write("Secret.wav", MakeWav(1, 1, 22050, 8, Bytes({0x80, 0x80})));
	// This path looks harmless as text and stays under Content; only the file system shows that it
	// leads out, through the link made below.
	Project.Write(
		"Content/Sounds/Linked.json", R"({"Class": "/Script/Engine.SoundWave", "Properties": {"SourceFile": "Waves/Linked.wav"}})");
	std::filesystem::create_directories(Project.Root / "Content" / "Sounds" / "Waves");
	// Throws if the system refuses to create links, which would fail the test before any case
	// runs.
	std::filesystem::create_symlink(Project.Root / "Secret.wav", Project.Root / "Content" / "Sounds" / "Waves" / "Linked.wav");
	struct FCase
	{
		const TCHAR* Path;
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{TEXT("/Game/Sounds/Missing.Missing"), TEXT("Content/Sounds/Missing.wav: cannot read the file")},
		{TEXT("/Game/Sounds/Bad.Bad"), TEXT("Content/Sounds/Bad.wav: fmt : bits per sample: 12 is not supported")},
		{TEXT("/Game/Sounds/Escape.Escape"), TEXT("SourceFile: '../../Secret.wav' may not have")},
		{TEXT("/Game/Sounds/Linked.Linked"),
			TEXT("path '/Game/Sounds/Linked' leaves the content folder: Content/Sounds/Waves/Linked.wav is a link")},
	};
	for (const FCase& Case : Cases)
	{
		// A new capture for each case, so the count covers this load alone.
		FLogCapture Log;
		FString Error;
		EXPECT_EQ(FAssetLoader::LoadObject(USoundWave::StaticClass(), Case.Path, &Error), nullptr) << Case.Path;
		EXPECT_TRUE(Error.Contains(Case.Message)) << *Error;
		EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1) << "one message for " << Case.Path;
		// A failed load must leave no object to be found by path, or a later lookup would get a
		// sound without samples.
		EXPECT_EQ(FAssetLoader::FindObjectByPath(Case.Path), nullptr) << "nothing half-loaded";
	}
}

TEST_F(Sound, PlaySoundAtLocationReachesTheDeviceWithItsArguments)
{
	USoundWave* Wave = NewObject<USoundWave>(GetTransientPackage(), USoundWave::StaticClass());
	USoundAttenuation* Attenuation = NewObject<USoundAttenuation>(GetTransientPackage(), USoundAttenuation::StaticClass());
	USoundConcurrency* Concurrency = NewObject<USoundConcurrency>(GetTransientPackage(), USoundConcurrency::StaticClass());
	// Moves the world clock off zero, so that the time stamped on the request, 3 / 60 of a second,
	// can be told from an unset one.
	Tick(3);
	UGameplayStatics::PlaySoundAtLocation(Pawn, Wave, FVector(1.f, 2.f, 3.f), 0.5f, 1.5f, 0.25f, Attenuation, Concurrency);
	// This call lacks a sound and the next lacks a world, so neither is recorded and the 2D sound
	// becomes entry 1.
	UGameplayStatics::PlaySoundAtLocation(Pawn, nullptr, FVector(1.f, 2.f, 3.f));
	UGameplayStatics::PlaySoundAtLocation(nullptr, Wave, FVector(1.f, 2.f, 3.f));
	UGameplayStatics::PlaySound2D(Pawn, Wave, 0.8f);

	const TArray<FPlayedSound>& Played = Audio->GetPlayedSounds();
	ASSERT_EQ(Played.Num(), 2) << "no sound, or no world: nothing is played";
	const FPlayedSound& At = Played[0];
	EXPECT_EQ(At.Sound.Get(), Wave);
	EXPECT_EQ(At.SoundPath, Wave->GetPathName());
	EXPECT_EQ(At.Location, FVector(1.f, 2.f, 3.f));
	EXPECT_TRUE(At.bHasLocation);
	EXPECT_EQ(At.VolumeMultiplier, 0.5f);
	EXPECT_EQ(At.PitchMultiplier, 1.5f);
	EXPECT_EQ(At.StartTime, 0.25f);
	EXPECT_EQ(At.AttenuationSettings.Get(), Attenuation);
	EXPECT_EQ(At.ConcurrencySettings.Get(), Concurrency);
	EXPECT_NEAR(At.WorldTimeSeconds, 3.f / 60.f, 1e-5f);
	EXPECT_FALSE(Played[1].bHasLocation);
	EXPECT_EQ(Played[1].VolumeMultiplier, 0.8f);
	EXPECT_EQ(Audio->CountPlayed(Wave), 2);
}

TEST_F(Sound, ANullDeviceToldNotToRecordKeepsNoneOfTheRequests)
{
	// A running game's null device: a long fight plays thousands of sounds a minute, and none is kept.
	USoundWave* Wave = NewObject<USoundWave>(GetTransientPackage(), USoundWave::StaticClass());
	UGameplayStatics::PlaySoundAtLocation(Pawn, Wave, FVector(1.f, 2.f, 3.f));
	ASSERT_TRUE(Audio->RecordsRequests()) << "tests read the record by default";
	ASSERT_EQ(Audio->GetPlayedSounds().Num(), 1);

	Audio->SetRecordsRequests(false);
	EXPECT_TRUE(Audio->GetPlayedSounds().IsEmpty()) << "what was kept goes too";
	for (int32 Index = 0; Index < 100; ++Index)
	{
		UGameplayStatics::PlaySoundAtLocation(Pawn, Wave, FVector(1.f, 2.f, 3.f));
	}
	EXPECT_TRUE(Audio->GetPlayedSounds().IsEmpty());
	// The count drops to zero even though the wave was played once while recording was on: that
	// entry went with the rest.
	EXPECT_EQ(Audio->CountPlayed(Wave), 0);

	Audio->SetRecordsRequests(true);
	UGameplayStatics::PlaySound2D(Pawn, Wave);
	EXPECT_EQ(Audio->GetPlayedSounds().Num(), 1);
}

TEST(AudioDevice, VolumeAndPanFollowTheListener)
{
	FHeadlessEngine::StartupObjectSystem();
	FNullAudioDevice Device;
	Device.SetListener(FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f)); // looking along +X: right is +Y
	USoundWave* Wave = NewObject<USoundWave>(GetTransientPackage(), USoundWave::StaticClass());
	// Multiplied by the request's volume of 2 this makes 1, so the gains in the table come from
	// distance alone.
	Wave->VolumeMultiplier = 0.5f;
	USoundAttenuation* Attenuation = NewObject<USoundAttenuation>(GetTransientPackage(), USoundAttenuation::StaticClass());
	// Full volume up to 400, then a straight fall to nothing over the next 1000. At 900 the gain
	// is 1 - (900 - 400) / 1000 = 0.5, and at 3000 it is 0.
	Attenuation->Attenuation.AttenuationShapeRadius = 400.f;
	Attenuation->Attenuation.FalloffDistance = 1000.f;
	struct FCase
	{
		FVector Location;
		bool bAttenuated;
		float Gain;
		float Pan;
	};
	// Pan runs from -1 at the left to 1 at the right. Without attenuation settings the position
	// counts for nothing: the last sound is far to the right, yet plays centred at full gain.
	const FCase Cases[] = {
		{FVector(200.f, 0.f, 0.f), true, 1.f, 0.f},
		{FVector(0.f, 900.f, 0.f), true, 0.5f, 1.f},
		{FVector(0.f, -900.f, 0.f), true, 0.5f, -1.f},
		{FVector(3000.f, 0.f, 0.f), true, 0.f, 0.f},
		{FVector(0.f, 5000.f, 0.f), false, 1.f, 0.f},
	};
	for (const FCase& Case : Cases)
	{
		FPlayedSound Request;
		Request.Sound = Wave;
		Request.Location = Case.Location;
		Request.VolumeMultiplier = 2.f;
		Request.AttenuationSettings = Case.bAttenuated ? Attenuation : nullptr;
		// Both start at values no case expects, so an output left unwritten fails the check.
		float Gain = -1.f;
		float Pan = -2.f;
		Device.ComputeGainAndPan(Request, Gain, Pan);
		EXPECT_NEAR(Gain, Case.Gain, 1e-5f) << Case.Location.X << "," << Case.Location.Y;
		EXPECT_NEAR(Pan, Case.Pan, 1e-5f) << Case.Location.X << "," << Case.Location.Y;
	}
}

TEST(SDLMixerAudioDevice, PlaysWavesThroughTheMixerWithoutASoundCard)
{
	FHeadlessEngine::StartupObjectSystem();
	// Has to be set before the device is created, because SDL chooses its driver when audio is
	// opened.
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	std::unique_ptr<FAudioDevice> Device = FAudioDevice::Create(EAudioDeviceType::SDLMixer);
	// Makes sure the mixer device itself came back before the rest relies on it.
	ASSERT_STREQ(Device->GetDeviceName(), TEXT("SDL2_mixer"));

	USoundWave* Wave = NewObject<USoundWave>(GetTransientPackage(), USoundWave::StaticClass());
	FWaveData Tone;
	Tone.NumChannels = 1;
	Tone.SampleRate = 22050;
	// 2205 samples at 22050 a second are a tenth of a second of a 440 Hz tone, at about a quarter
	// of full scale.
	for (int32 Index = 0; Index < 2205; ++Index)
	{
		Tone.Samples.Add(int16(8000.f * FMath::Sin(2.f * PI * 440.f * float(Index) / 22050.f)));
	}
	Wave->SetWaveData(Tone);
	USoundConcurrency* OneAtATime = NewObject<USoundConcurrency>(GetTransientPackage(), USoundConcurrency::StaticClass());
	OneAtATime->Concurrency.MaxCount = 1;

	FPlayedSound Request;
	Request.Sound = Wave;
	Request.Location = FVector(300.f, 300.f, 0.f);
	Request.ConcurrencySettings = OneAtATime;
	Device->SetListener(FVector::ZeroVector, FRotator::ZeroRotator);
	// Nothing from here on reads a result back; the test passes when the whole sequence runs
	// through.
	Device->PlaySound(Request);
	Device->PlaySound(Request); // replaces the first: one at a time
	// Moves and turns the listener between plays: the source was ahead of it and is now behind,
	// and Update has to cope with the change.
	Device->SetListener(FVector(0.f, 600.f, 0.f), FRotator(0.f, 180.f, 0.f));
	Device->Update(1.f / 60.f);
	// The same wave object gets other, shorter samples, so a conversion kept from the earlier
	// plays would no longer match it.
	Tone.Samples.SetNum(100);
	Wave->SetWaveData(Tone); // the device converts the new samples on the next play
	Device->PlaySound(Request);
	Device->StopAllSounds();
	Device->Update(1.f / 60.f);
	// Destroyed by hand, since the pointer would otherwise outlive the driver setting removed on
	// the next line.
	Device.reset();
	unsetenv("SDL_AUDIODRIVER");
}
