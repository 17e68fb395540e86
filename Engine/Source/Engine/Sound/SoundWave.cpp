/*
 * Turns a WAV file on disk into the interleaved 16-bit samples of a sound asset. Loading the asset
 * runs Serialize, which works out the path from the package name and SourceFile, reads the whole
 * file, parses it and hands the result to SetWaveData. Parsing fills a local wave and moves it out
 * only on success, so a failed load leaves the sound's earlier samples and format untouched. The
 * failing step leaves its reason in a string, which Serialize reports if the archive can take a
 * message.
 */
#include "Sound/SoundWave.h"

#include "Assets/PackageName.h"
#include "Serialization/Archive.h"
#include "Serialization/AssetArchive.h"
#include "UObject/Package.h"
#include "UObject/Reflection.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

REGISTER_CLASS(USoundWave, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("SourceFile", &USoundWave::SourceFile, CPF_Edit);
	Builder.Property("bLooping", &USoundWave::bLooping, CPF_Edit);
	// This and the sample rate come from the WAV on each load, so they are read-only in the editor
	// and not saved.
	Builder.Property("NumChannels", &USoundWave::NumChannels, CPF_EditConst | CPF_Transient);
	Builder.Property("SampleRate", &USoundWave::SampleRate, CPF_EditConst | CPF_Transient);
}

namespace
{
// Assembled byte by byte, so P needs no alignment and the host's byte order does not matter: 44 AC
// 00 00 reads as 44100.
uint32 ReadU32(const uint8* P)
{
	return uint32(P[0]) | (uint32(P[1]) << 8) | (uint32(P[2]) << 16) | (uint32(P[3]) << 24);
}

uint16 ReadU16(const uint8* P)
{
	return uint16(P[0] | (P[1] << 8));
}

bool ReadFileBytes(const FString& Path, std::vector<uint8>& OutBytes)
{
	std::ifstream File(*Path, std::ios::binary);
	if (!File)
	{
		return false;
	}
	OutBytes.assign(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	return !File.bad();
}
} // namespace

bool FWaveData::Parse(const uint8* Data, int64 Size, FWaveData& OutWave, FString& OutError)
{
	// The size test stands before the compares so that they stay inside the buffer. The RIFF
	// length in bytes 4 to 7 is not checked.
	if (!Data || Size < 12 || std::memcmp(Data, "RIFF", 4) != 0 || std::memcmp(Data + 8, "WAVE", 4) != 0)
	{
		OutError = TEXT("RIFF: not a RIFF/WAVE file");
		return false;
	}
	const uint8* FormatChunk = nullptr;
	uint32 FormatSize = 0;
	const uint8* DataChunk = nullptr;
	uint32 DataSize = 0;
	int64 Pos = 12;
	// Each chunk is an 8-byte header (tag, length) and a body. Unknown tags are stepped over, and
	// a tail of fewer than 8 bytes is ignored.
	while (Pos + 8 <= Size)
	{
		const uint8* Header = Data + Pos;
		uint32 ChunkSize = ReadU32(Header + 4);
		const int64 Body = Pos + 8;
		// Added in 64 bits, so a length near 4 GiB cannot wrap round and pass as fitting.
		if (Body + int64(ChunkSize) > Size)
		{
			if (std::memcmp(Header, "data", 4) == 0)
			{
				// Some writers leave a placeholder length in the data chunk: take what is there.
				ChunkSize = uint32(Size - Body);
			}
			else
			{
				OutError = FString::Printf(TEXT("%.4s: the chunk runs past the end of the file"), reinterpret_cast<const char*>(Header));
				return false;
			}
		}
		// The first chunk of each kind counts; later duplicates are skipped.
		if (std::memcmp(Header, "fmt ", 4) == 0 && !FormatChunk)
		{
			FormatChunk = Data + Body;
			FormatSize = ChunkSize;
		}
		else if (std::memcmp(Header, "data", 4) == 0 && !DataChunk)
		{
			DataChunk = Data + Body;
			DataSize = ChunkSize;
		}
		Pos = Body + int64(ChunkSize) + (ChunkSize & 1); // chunks are padded to even sizes
	}
	if (!FormatChunk || FormatSize < 16)
	{
		OutError = TEXT("fmt : missing or shorter than 16 bytes");
		return false;
	}
	if (!DataChunk)
	{
		OutError = TEXT("data: missing");
		return false;
	}
	uint16 Format = ReadU16(FormatChunk);
	const int32 Channels = ReadU16(FormatChunk + 2);
	const int32 Rate = int32(ReadU32(FormatChunk + 4));
	const int32 BlockAlign = ReadU16(FormatChunk + 12);
	const int32 Bits = ReadU16(FormatChunk + 14);
	// The sub-format sits at offsets 24 and 25, hence the need for 26 bytes. A shorter chunk keeps
	// 0xFFFE and is refused below.
	if (Format == 0xFFFE && FormatSize >= 26)
	{
		Format = ReadU16(FormatChunk + 24); // WAVE_FORMAT_EXTENSIBLE: the sub-format's first two bytes
	}
	if (Format != 1 && Format != 3)
	{
		OutError = FString::Printf(TEXT("fmt : audio format %d is not supported (PCM or 32-bit float only)"), int32(Format));
		return false;
	}
	if (Channels < 1 || Channels > 8)
	{
		OutError = FString::Printf(TEXT("fmt : channel count %d is not supported (1 to 8)"), Channels);
		return false;
	}
	if (Rate < 1000 || Rate > 384000)
	{
		OutError = FString::Printf(TEXT("fmt : sample rate %d is not supported"), Rate);
		return false;
	}
	if ((Format == 1 && Bits != 8 && Bits != 16 && Bits != 24 && Bits != 32) || (Format == 3 && Bits != 32))
	{
		OutError = FString::Printf(TEXT("fmt : bits per sample: %d is not supported"), Bits);
		return false;
	}
	const int32 BytesPerSample = Bits / 8;
	// The conversion loop steps by BytesPerSample alone, so frames must be packed without padding:
	// 16-bit stereo needs a block align of 4.
	if (BlockAlign != BytesPerSample * Channels)
	{
		OutError = FString::Printf(TEXT("fmt : block align %d does not match %d channels of %d bits"), BlockAlign, Channels, Bits);
		return false;
	}

	// The integer divisions drop an incomplete last frame: 10 bytes of 16-bit stereo are 5
	// samples, which make 2 whole frames, so 4 samples are kept.
	const int64 NumSamples = int64(DataSize) / BytesPerSample / Channels * Channels;
	FWaveData Wave;
	Wave.NumChannels = Channels;
	Wave.SampleRate = Rate;
	Wave.Samples.SetNumUninitialized(int32(NumSamples));
	for (int64 Index = 0; Index < NumSamples; ++Index)
	{
		const uint8* S = DataChunk + Index * BytesPerSample;
		int32 Value = 0;
		if (Format == 3)
		{
			float F = 0.f;
			std::memcpy(&F, S, 4);
			// Clipped as a float: a loud sample beyond 65536 would overflow the int and flip its sign. NaN is silence.
			Value = F == F ? int32(FMath::Clamp(F, -1.f, 1.f) * 32767.f) : 0;
		}
		else if (Bits == 8)
		{
			Value = (int32(S[0]) - 128) << 8; // 8-bit PCM is unsigned
		}
		else if (Bits == 16)
		{
			Value = int16(ReadU16(S));
		}
		else if (Bits == 24)
		{
			// The three bytes fill the top of the 32-bit value, which puts their sign bit in
			// place; the shift then drops the low 8 bits of precision. 00 00 80 becomes -32768.
			Value = int32(uint32(S[0]) << 8 | uint32(S[1]) << 16 | uint32(S[2]) << 24) >> 16;
		}
		else
		{
			Value = int32(ReadU32(S)) >> 16;
		}
		Wave.Samples[int32(Index)] = int16(Value);
	}
	OutWave = MoveTemp(Wave);
	return true;
}

USoundWave::USoundWave() = default;

void USoundWave::SetWaveData(const FWaveData& Wave)
{
	NumChannels = Wave.NumChannels;
	SampleRate = Wave.SampleRate;
	RawPCMData = Wave.Samples;
	// Counts frames, not samples: 88200 stereo samples at 44100 Hz are 44100 frames, so 1 second.
	Duration = SampleRate > 0 ? float(Wave.GetNumFrames()) / float(SampleRate) : 0.f;
	++DataRevision;
}

bool USoundWave::LoadFromWavFile(const FString& Path, FString* OutError)
{
	std::vector<uint8> Bytes;
	FString Error;
	FWaveData Wave;
	// The path is put in front of the parser's message here, since Parse sees only bytes and
	// cannot name the file.
	if (!ReadFileBytes(Path, Bytes))
	{
		Error = FString::Printf(TEXT("%s: cannot read the file"), *Path);
	}
	else if (!FWaveData::Parse(Bytes.data(), int64(Bytes.size()), Wave, Error))
	{
		Error = FString::Printf(TEXT("%s: %s"), *Path, *Error);
	}
	else
	{
		SetWaveData(Wave);
		return true;
	}
	if (OutError)
	{
		*OutError = Error;
	}
	return false;
}

bool USoundWave::ResolveSourcePath(FString& OutPath, FString& OutError) const
{
	const UPackage* Package = GetOutermost();
	FString FileBase;
	if (!Package || !FPackageName::TryConvertPackageNameToFileBase(Package->GetName(), FileBase, OutError))
	{
		// Without a package the converter never runs, so the message may still be empty and gets a
		// general text here.
		if (OutError.IsEmpty())
		{
			OutError = TEXT("the sound is not inside a content package");
		}
		return false;
	}
	if (SourceFile.IsEmpty())
	{
		OutPath = FileBase + TEXT(".wav");
		return true;
	}
	if (SourceFile.StartsWith(TEXT("/")) || SourceFile.Contains(TEXT("\\")) || SourceFile.Contains(TEXT(":")))
	{
		OutError = FString::Printf(TEXT("SourceFile: '%s' must be a path relative to the asset's folder"), *SourceFile);
		return false;
	}
	TArray<FString> Segments;
	// Passing false keeps empty parts, so 'a//b' reaches the check below and is refused instead of
	// being quietly shortened.
	SourceFile.ParseIntoArray(Segments, TEXT("/"), false);
	for (const FString& Segment : Segments)
	{
		if (Segment.IsEmpty() || Segment == TEXT(".") || Segment == TEXT(".."))
		{
			OutError = FString::Printf(TEXT("SourceFile: '%s' may not have empty, '.' or '..' parts"), *SourceFile);
			return false;
		}
	}
	FString Folder;
	FString Name;
	// Cuts at the last '/': for Content/Sounds/Shot and a SourceFile of Alt/Shot1.wav the result
	// is Content/Sounds/Alt/Shot1.wav.
	if (!FileBase.Split(TEXT("/"), &Folder, &Name, ESearchCase::CaseSensitive, ESearchDir::FromEnd))
	{
		Folder = TEXT(".");
	}
	OutPath = Folder + TEXT("/") + SourceFile;
	return FPackageName::CheckStaysInContentFolder(Package->GetName(), OutPath, OutError);
}

void USoundWave::Serialize(FArchive& Ar)
{
	// Has to come first: SourceFile must be in place before the path is resolved from it.
	Super::Serialize(Ar);
	// Saving adds no samples to the archive, as they stay in the WAV. Templates, such as the class
	// default object, look for no file.
	if (!Ar.IsLoading() || IsTemplate())
	{
		return;
	}
	FString Path;
	FString Error;
	if (ResolveSourcePath(Path, Error) && LoadFromWavFile(Path, &Error))
	{
		return;
	}
	if (FAssetArchive* AssetArchive = dynamic_cast<FAssetArchive*>(&Ar))
	{
		AssetArchive->ReportError(Error);
	}
	else
	{
		Ar.SetError();
	}
}
