#pragma once

// A throw-away project root for tests that read or write config and asset files.

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "Misc/ConfigCacheIni.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Builds the registered types (idempotent).
inline void StartObjectSystem()
{
	ProcessNewlyLoadedUObjects();
}

class FTestProjectRoot
{
public:
	FTestProjectRoot()
	{
		PreviousRoot = FProjectPaths::RootDir();
		std::string Template = (std::filesystem::temp_directory_path() / "brenn-test-XXXXXX").string();
		Root = mkdtemp(Template.data());
		std::filesystem::create_directories(Root / "Engine" / "Config");
		std::filesystem::create_directories(Root / "Engine" / "Content");
		std::filesystem::create_directories(Root / "Config");
		std::filesystem::create_directories(Root / "Content");
		FProjectPaths::SetRootDir(FString(Root.string().c_str()));
		GConfig->Empty();
	}

	~FTestProjectRoot()
	{
		// Assets loaded from this root go with it, so the next test reads its own files.
		FAssetLoader::UnloadAllContentPackages();
		CollectGarbage();
		FProjectPaths::SetRootDir(PreviousRoot);
		GConfig->Empty();
		std::error_code Error;
		std::filesystem::remove_all(Root, Error);
	}

	// Writes Text to a file below the root (folders are made as needed).
	void Write(const std::string& RelativePath, const std::string& Text) const
	{
		const std::filesystem::path Path = Root / RelativePath;
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary) << Text;
	}

	std::string Read(const std::string& RelativePath) const
	{
		std::ifstream Stream(Root / RelativePath, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	bool Exists(const std::string& RelativePath) const { return std::filesystem::exists(Root / RelativePath); }

	FString Path(const std::string& RelativePath) const { return FString((Root / RelativePath).string().c_str()); }

	std::filesystem::path Root;

private:
	FString PreviousRoot;
};
