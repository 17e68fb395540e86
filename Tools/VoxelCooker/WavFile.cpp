/*
 * Turns 16-bit samples into the bytes of a WAVE file and puts them on disk. Encode builds the
 * whole file in memory, and Save writes that to a temporary file beside the target, then renames
 * it over the target.
 */
#include "WavFile.h"

#include "Config/ProjectPaths.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
void PutU16(std::vector<uint8>& Out, uint32 Value)
{
	// RIFF numbers are little-endian, so the low byte goes first.
	Out.push_back(uint8(Value));
	Out.push_back(uint8(Value >> 8));
}

void PutU32(std::vector<uint8>& Out, uint32 Value)
{
	PutU16(Out, Value & 0xFFFF);
	PutU16(Out, Value >> 16);
}

// The array reference accepts only four-letter literals; their terminating zero is not written.
void PutTag(std::vector<uint8>& Out, const char (&Tag)[5])
{
	Out.insert(Out.end(), Tag, Tag + 4);
}
} // namespace

std::vector<uint8> FWavFile::Encode(const FWaveData& Wave)
{
	const uint32 DataSize = uint32(Wave.Samples.Num()) * 2;
	const uint32 BlockAlign = uint32(Wave.NumChannels) * 2;
	std::vector<uint8> Out;
	Out.reserve(44 + DataSize);
	PutTag(Out, "RIFF");
	// Counts everything after this field: 100 samples give 200 data bytes, 236 here and a file of
	// 244.
	PutU32(Out, 36 + DataSize);
	PutTag(Out, "WAVE");
	PutTag(Out, "fmt ");
	PutU32(Out, 16);
	PutU16(Out, 1); // PCM
	PutU16(Out, uint32(Wave.NumChannels));
	PutU32(Out, uint32(Wave.SampleRate));
	PutU32(Out, uint32(Wave.SampleRate) * BlockAlign);
	PutU16(Out, BlockAlign);
	PutU16(Out, 16);
	PutTag(Out, "data");
	PutU32(Out, DataSize);
	for (const int16 Sample : Wave.Samples)
	{
		PutU16(Out, uint16(Sample));
	}
	return Out;
}

bool FWavFile::Save(const FWaveData& Wave, const FString& Filename, FString& OutError)
{
	namespace fs = std::filesystem;
	const fs::path Path(*Filename);
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	std::error_code Error;
	fs::create_directories(Path.parent_path(), Error);
	const fs::path Temporary = Path.string() + ".tmp";
	const std::vector<uint8> Bytes = Encode(Wave);
	{
		// The enclosing block closes the stream before the rename, which Windows can refuse for an
		// open file.
		std::ofstream File(Temporary, std::ios::binary | std::ios::trunc);
		File.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
		if (!File)
		{
			OutError = FString::Printf(TEXT("%s: cannot write the file"), *Shown);
			return false;
		}
	}
	fs::rename(Temporary, Path, Error);
	if (Error)
	{
		fs::remove(Temporary, Error);
		OutError = FString::Printf(TEXT("%s: cannot replace the file"), *Shown);
		return false;
	}
	return true;
}
