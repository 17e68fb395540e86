#pragma once

// A folder of its own for a test's files (or a benchmark's), removed with everything in it when the
// object goes. Each object makes a new folder, so tests that run side by side never share one.

#include "Containers/String.h"
#include "Misc/AssertionMacros.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class FTestTempFolder
{
public:
	explicit FTestTempFolder(const char* Prefix = "brenn-test")
	{
		std::string Template = (std::filesystem::temp_directory_path() / (std::string(Prefix) + "-XXXXXX")).string();
		const char* Made = mkdtemp(Template.data());
		checkf(Made, TEXT("cannot make a temporary folder %s"), Template.c_str());
		Root = Made;
	}
	~FTestTempFolder()
	{
		std::error_code Ignored;
		std::filesystem::remove_all(Root, Ignored);
	}
	FTestTempFolder(const FTestTempFolder&) = delete;
	FTestTempFolder& operator=(const FTestTempFolder&) = delete;

	// Writes Text (any bytes) to a file below the folder, making folders as needed; returns its path.
	FString Write(const std::string& RelativePath, const std::string& Text) const
	{
		const std::filesystem::path File = Root / RelativePath;
		std::filesystem::create_directories(File.parent_path());
		std::ofstream(File, std::ios::binary) << Text;
		return FString(File.string().c_str());
	}

	std::string Read(const std::string& RelativePath) const
	{
		std::ifstream Stream(Root / RelativePath, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	bool Exists(const std::string& RelativePath) const { return std::filesystem::exists(Root / RelativePath); }

	// The path of a file or folder below the folder (the folder itself for an empty path).
	FString Path(const std::string& RelativePath = std::string()) const
	{
		return FString((RelativePath.empty() ? Root : Root / RelativePath).string().c_str());
	}

	std::filesystem::path Root;
};
