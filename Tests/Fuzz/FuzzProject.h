#pragma once

// What the fuzz targets share: a throw-away project root holding a copy of the project's config and
// content with the fuzz targets' own content (Tests/Fuzz/Content: data classes of actors) on top, so
// that inputs can reference them and nothing is written into the tree; the object system started once
// (Tests/Common/TestObjectSystem.h); and a clean slate after every input.

#include "Assets/AssetLoader.h"
#include "Config/ProjectPaths.h"
#include "TestObjectSystem.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class FFuzzProject
{
public:
	// Starts everything on first use and returns the project.
	static FFuzzProject& Get()
	{
		static FFuzzProject Project;
		return Project;
	}

	// Writes an input below the throw-away root and returns its full path.
	std::string Write(const std::string& RelativePath, const uint8_t* Data, size_t Size) const
	{
		const std::filesystem::path Path = Root / RelativePath;
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(Data), std::streamsize(Size));
		return Path.string();
	}

	// Clears up after an input. Garbage is collected every few inputs (after every one it would take most
	// of the time), and loaded assets are unloaded then too, or after every input when bUnloadContent:
	// an asset input is read again only once its package is gone, while maps may keep what they loaded,
	// so that later inputs reference packages already in memory, as a session's maps do.
	static void Reset(bool bUnloadContent = true)
	{
		static int32 Inputs = 0;
		const bool bCollect = ++Inputs % 16 == 0;
		if (bUnloadContent || bCollect)
		{
			FAssetLoader::UnloadAllContentPackages();
		}
		if (bCollect)
		{
			CollectGarbage(RF_NoFlags, true);
		}
	}

	std::filesystem::path Root;

private:
	FFuzzProject()
	{
		namespace fs = std::filesystem;
		const fs::path Source(*FProjectPaths::RootDir());
		std::string Template = (fs::temp_directory_path() / "brenn-fuzz-XXXXXX").string();
		Root = mkdtemp(Template.data());
		for (const char* Folder : {"Config", "Engine/Config", "Content", "Engine/Content"})
		{
			if (fs::exists(Source / Folder))
			{
				fs::create_directories((Root / Folder).parent_path());
				fs::copy(Source / Folder, Root / Folder, fs::copy_options::recursive);
			}
		}
		fs::copy(
			Source / "Tests" / "Fuzz" / "Content", Root / "Content", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
		fs::create_directories(Root / "Engine" / "Config");
		FProjectPaths::SetRootDir(FString(Root.string().c_str()));
		// With the engine's start-up settings, as every test program: the project's name the game module's
		// classes, which the targets do not load.
		StartObjectSystem();
	}
	~FFuzzProject()
	{
		std::error_code Error;
		std::filesystem::remove_all(Root, Error);
	}
};
