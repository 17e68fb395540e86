#include "DemoSounds.h"

#include "Assets/AssetSaver.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "WavFile.h"

#include <cmath>

namespace
{
constexpr float Rate = float(FDemoSounds::SampleRate);
constexpr float TwoPi = 6.28318531f;

// White noise in [-1, 1] from a 32-bit xorshift generator: the same seed gives the same noise on
// every machine, unlike the C run time's generator.
class FNoise
{
public:
	explicit FNoise(uint32 Seed) : State(Seed) {}
	float Next()
	{
		State ^= State << 13;
		State ^= State >> 17;
		State ^= State << 5;
		return float(State >> 8) / float(1 << 23) - 1.f;
	}

private:
	uint32 State;
};

// A one-pole low-pass filter; the input minus its output is the matching high-pass.
class FLowPass
{
public:
	explicit FLowPass(float CutoffHz) : Alpha(1.f - std::exp(-TwoPi * CutoffHz / Rate)) {}
	float Next(float Input)
	{
		State += Alpha * (Input - State);
		return State;
	}

private:
	float Alpha;
	float State = 0.f;
};

// A sine whose frequency glides exponentially from From to To over Seconds, then stays.
class FSweep
{
public:
	FSweep(float InFrom, float InTo, float InSeconds) : From(InFrom), To(InTo), Seconds(InSeconds) {}
	float Next(float Time)
	{
		const float Frequency = From * std::pow(To / From, FMath::Min(Time / Seconds, 1.f));
		Phase = std::fmod(Phase + TwoPi * Frequency / Rate, TwoPi);
		return std::sin(Phase);
	}

private:
	float From;
	float To;
	float Seconds;
	float Phase = 0.f;
};

float Decay(float Time, float Seconds)
{
	return std::exp(-Time / Seconds);
}

int32 NumSamples(float Seconds)
{
	return int32(Seconds * Rate);
}

// Scales the mix to Peak, fades its last 5 ms to silence (no click at the end) and quantises it.
FWaveData Finish(const TArray<float>& Mix, float Peak)
{
	float Loudest = 0.f;
	for (const float Sample : Mix)
	{
		Loudest = FMath::Max(Loudest, FMath::Abs(Sample));
	}
	const float Gain = Loudest > 0.f ? Peak / Loudest : 0.f;
	const int32 Fade = NumSamples(0.005f);
	FWaveData Wave;
	Wave.NumChannels = 1;
	Wave.SampleRate = FDemoSounds::SampleRate;
	Wave.Samples.SetNumUninitialized(Mix.Num());
	for (int32 Index = 0; Index < Mix.Num(); ++Index)
	{
		const float Tail = FMath::Min(1.f, float(Mix.Num() - 1 - Index) / float(Fade));
		const float Sample = FMath::Clamp(Mix[Index] * Gain * Tail, -1.f, 1.f);
		Wave.Samples[Index] = int16(FMath::RoundToInt(Sample * 32767.f));
	}
	return Wave;
}

// A gunshot: a bright crack, a darker burst of noise and a falling thump, each decaying at its own rate.
struct FShot
{
	float Seconds;
	float CrackDecay;
	float BodyCutoff;
	float BodyDecay;
	float ThumpFrom;
	float ThumpTo;
	float ThumpDecay;
	uint32 Seed;
};

TArray<float> Shot(const FShot& Shape)
{
	FNoise Noise(Shape.Seed);
	FLowPass Crack(6000.f);
	FLowPass Body(Shape.BodyCutoff);
	FSweep Thump(Shape.ThumpFrom, Shape.ThumpTo, Shape.ThumpDecay * 2.f);
	TArray<float> Mix;
	for (int32 Index = 0; Index < NumSamples(Shape.Seconds); ++Index)
	{
		const float T = float(Index) / Rate;
		const float White = Noise.Next();
		Mix.Add(0.6f * Crack.Next(White) * Decay(T, Shape.CrackDecay) + 1.2f * Body.Next(White) * Decay(T, Shape.BodyDecay) +
			0.7f * Thump.Next(T) * Decay(T, Shape.ThumpDecay));
	}
	return Mix;
}
} // namespace

TArray<FGeneratedSound> FDemoSounds::All()
{
	TArray<FGeneratedSound> Sounds;
	Sounds.Add({TEXT("Sounds/RifleShot"), TEXT("a rifle shot"), RifleShot()});
	Sounds.Add({TEXT("Sounds/FinisherShot"), TEXT("the finisher's shot"), FinisherShot()});
	Sounds.Add({TEXT("Sounds/PowerupShot"), TEXT("a power-up gun's shot"), PowerupShot()});
	Sounds.Add({TEXT("Sounds/NoAmmo"), TEXT("the click of an empty weapon"), NoAmmo()});
	Sounds.Add({TEXT("Sounds/BulletImpact"), TEXT("a bullet's impact"), BulletImpact()});
	Sounds.Add({TEXT("Sounds/MeleeHit"), TEXT("a melee hit"), MeleeHit()});
	return Sounds;
}

bool FDemoSounds::Save(const FGeneratedSound& Sound, FString& OutError)
{
	const FString PackageName = TEXT("/Game/") + Sound.RelativePath;
	const FString Name = FPackageName::GetShortName(PackageName);
	if (!FWavFile::Save(Sound.Wave, FProjectPaths::ProjectContentDir() + TEXT("/") + Sound.RelativePath + TEXT(".wav"), OutError))
	{
		return false;
	}
	// The asset names nothing: a sound wave reads the WAV beside it of its own name.
	UPackage* Package = CreatePackage(nullptr, *PackageName);
	USoundWave* Asset = NewObject<USoundWave>(Package, USoundWave::StaticClass(), FName(*Name), RF_Public);
	const bool bSaved = FAssetSaver::SaveObject(Asset, PackageName + TEXT(".") + Name, EAssetFileFormat::Json, &OutError);
	Asset->MarkPendingKill();
	return bSaved;
}

FWaveData FDemoSounds::RifleShot()
{
	return Finish(Shot({0.22f, 0.02f, 900.f, 0.06f, 160.f, 60.f, 0.05f, 0x5EED0001u}), 0.9f);
}

FWaveData FDemoSounds::FinisherShot()
{
	TArray<float> Mix = Shot({0.6f, 0.03f, 500.f, 0.16f, 100.f, 35.f, 0.12f, 0x5EED0002u});
	// A metallic ring over the blast.
	for (int32 Index = 0; Index < Mix.Num(); ++Index)
	{
		const float T = float(Index) / Rate;
		Mix[Index] += 0.12f * (std::sin(TwoPi * 1800.f * T) + std::sin(TwoPi * 2650.f * T)) * Decay(T, 0.15f);
	}
	return Finish(Mix, 0.95f);
}

FWaveData FDemoSounds::PowerupShot()
{
	FNoise Noise(0x5EED0003u);
	FSweep Zap(1400.f, 250.f, 0.25f);
	TArray<float> Mix;
	for (int32 Index = 0; Index < NumSamples(0.3f); ++Index)
	{
		const float T = float(Index) / Rate;
		// The first odd harmonics of a square wave, soft edged, on a falling pitch.
		const float S = Zap.Next(T);
		const float Square = S + (3.f * S - 4.f * S * S * S) / 3.f; // sin x + sin 3x / 3
		const float Attack = FMath::Min(1.f, T / 0.005f);
		Mix.Add(Attack * Decay(T, 0.1f) * Square + 0.3f * Noise.Next() * Decay(T, 0.01f));
	}
	return Finish(Mix, 0.8f);
}

FWaveData FDemoSounds::NoAmmo()
{
	FNoise Noise(0x5EED0004u);
	FLowPass Dull(2500.f);
	TArray<float> Mix;
	for (int32 Index = 0; Index < NumSamples(0.12f); ++Index)
	{
		const float T = float(Index) / Rate;
		// Two clicks 45 ms apart: a tick of high-passed noise and a short high ping.
		float Sample = 0.f;
		for (const float Start : {0.f, 0.045f})
		{
			if (T >= Start)
			{
				const float Local = T - Start;
				const float White = Noise.Next();
				Sample += (White - Dull.Next(White)) * Decay(Local, 0.002f) +
					0.5f * std::sin(TwoPi * 2800.f * Local) * Decay(Local, 0.004f);
			}
		}
		Mix.Add(Sample);
	}
	return Finish(Mix, 0.5f);
}

FWaveData FDemoSounds::BulletImpact()
{
	FNoise Noise(0x5EED0005u);
	FLowPass High(2500.f);
	FLowPass Low(400.f);
	FSweep Thud(220.f, 90.f, 0.06f);
	TArray<float> Mix;
	for (int32 Index = 0; Index < NumSamples(0.18f); ++Index)
	{
		const float T = float(Index) / Rate;
		const float White = Noise.Next();
		const float Band = High.Next(White) - Low.Next(White);
		// Sparse crackle in the first 100 ms: the rare samples of loud noise.
		const float Crackle = T < 0.1f && FMath::Abs(White) > 0.97f ? White * Decay(T, 0.05f) : 0.f;
		Mix.Add(1.5f * Band * Decay(T, 0.04f) + 0.8f * Thud.Next(T) * Decay(T, 0.03f) + 0.6f * Crackle);
	}
	return Finish(Mix, 0.8f);
}

FWaveData FDemoSounds::MeleeHit()
{
	FNoise Noise(0x5EED0006u);
	FLowPass Low(300.f);
	FSweep Thump(120.f, 55.f, 0.1f);
	TArray<float> Mix;
	for (int32 Index = 0; Index < NumSamples(0.25f); ++Index)
	{
		const float T = float(Index) / Rate;
		const float White = Noise.Next();
		// A slap, then a low thump and a dull rumble.
		Mix.Add(0.5f * White * Decay(T, 0.004f) + Thump.Next(T) * Decay(T, 0.06f) + 1.5f * Low.Next(White) * Decay(T, 0.05f));
	}
	return Finish(Mix, 0.85f);
}
