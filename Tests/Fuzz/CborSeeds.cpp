// Seeds for the CBOR asset target: the project's JSON assets re-encoded as CBOR.
//   CborSeeds OUT_DIR IN.json...

#include "Serialization/AssetDocument.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

int main(int ArgC, char** ArgV)
{
	if (ArgC < 2)
	{
		std::fprintf(stderr, "usage: CborSeeds OUT_DIR IN.json...\n");
		return 2;
	}
	const std::filesystem::path OutDir(ArgV[1]);
	std::filesystem::create_directories(OutDir);
	int Written = 0;
	for (int Index = 2; Index < ArgC; ++Index)
	{
		std::ifstream Stream(ArgV[Index], std::ios::binary);
		const std::vector<uint8> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		FAssetJson Document;
		FString Error;
		if (!FAssetDocument::Parse(Bytes, EAssetFileFormat::Json, FString(ArgV[Index]), Document, Error))
		{
			continue; // not an asset document: no seed
		}
		const std::vector<uint8> Cbor = FAssetDocument::Encode(Document, EAssetFileFormat::Cbor);
		// The path in the name: many assets share a file name.
		std::string Name = std::filesystem::path(ArgV[Index]).replace_extension(".cbor").string();
		std::replace(Name.begin(), Name.end(), '/', '_');
		const std::filesystem::path Out = OutDir / Name;
		std::ofstream(Out, std::ios::binary).write(reinterpret_cast<const char*>(Cbor.data()), std::streamsize(Cbor.size()));
		++Written;
	}
	std::printf("CborSeeds: %d seeds in %s\n", Written, OutDir.string().c_str());
	return 0;
}
