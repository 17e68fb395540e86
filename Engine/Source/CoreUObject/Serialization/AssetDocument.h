#pragma once

// The file layer of assets: one document per file, JSON text (.json) or nlohmann's CBOR encoding of
// the same document (.cbor). Only the object model's own .cpp files include this header.

#include "CoreUObjectModule.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Documents keep their keys in file order, so saved assets read in declaration order.
using FAssetJson = nlohmann::ordered_json;

enum class EAssetFileFormat : uint8
{
	Json,
	Cbor,
};

class COREUOBJECT_API FAssetDocument
{
public:
	// By extension: ".cbor" is CBOR, anything else JSON.
	static EAssetFileFormat FormatForFilename(const FString& Filename);

	// Reads and parses a file. The error names the file (relative to the project root) and, for JSON,
	// the byte where parsing stopped.
	static bool ReadFile(const FString& Filename, FAssetJson& OutDocument, FString& OutError);
	static bool Parse(
		const std::vector<uint8>& Bytes, EAssetFileFormat Format, const FString& ShownName, FAssetJson& OutDocument, FString& OutError);

	// Writes through a temporary file and a rename, so a failed save leaves the old file as it was.
	// Creates missing folders.
	static bool WriteFile(const FString& Filename, const FAssetJson& Document, FString& OutError);
	static std::vector<uint8> Encode(const FAssetJson& Document, EAssetFileFormat Format);
	// The JSON text of a document as asset files hold it: tab-indented, with arrays and objects of
	// plain values on one line.
	static std::string ToText(const FAssetJson& Document);

	static std::string EncodeBase64(const uint8* Data, size_t Num);
	static bool DecodeBase64(const std::string& Text, std::vector<uint8>& OutBytes);

	// "a string", "a number", "an object" ... for messages.
	static const char* DescribeType(const FAssetJson& Value);
};
