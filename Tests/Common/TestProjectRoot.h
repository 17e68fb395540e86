#pragma once

// A throw-away project root for tests that read or write config and content files: FProjectPaths points
// at it for the object's life.
//   ETestRootConfig::Empty (the default): empty Config/ and Engine/ folders and an empty config cache,
//   so that the ini files a test writes are all there is.
//   ETestRootConfig::Project: the project's own Config/ and Engine/ (linked), so that an engine starts
//   as it always does.
// Content/ is empty, or, when a content folder is named, that folder of the project linked in (a test's
// content beside it, such as "Tests/BrennGame/Content"): "/Game/..." paths then find its files. A
// linked Content/ is the tests' source; write files elsewhere below the root.
// When it goes, every content package loaded meanwhile is unloaded and collected, so the next test reads
// its own files; as a fixture member it outlives the fixture's TearDown (and an engine stopped there).

#include "Assets/AssetLoader.h"
#include "Config/ProjectPaths.h"
#include "Misc/ConfigCacheIni.h"
#include "TestTempFolder.h"
#include "UObject/UObjectGlobals.h"

enum class ETestRootConfig : uint8
{
	Empty,
	Project,
};

class FTestProjectRoot : public FTestTempFolder
{
public:
	explicit FTestProjectRoot(ETestRootConfig InConfig = ETestRootConfig::Empty, const std::string& ContentFolder = std::string())
		: FTestTempFolder("brenn-project"), Config(InConfig)
	{
		namespace fs = std::filesystem;
		PreviousRoot = FProjectPaths::RootDir();
		const fs::path Project = fs::absolute(fs::path(*PreviousRoot));
		if (ContentFolder.empty())
		{
			fs::create_directories(Root / "Content");
		}
		else
		{
			fs::create_directory_symlink(Project / ContentFolder, Root / "Content");
		}
		if (Config == ETestRootConfig::Project)
		{
			fs::create_directory_symlink(Project / "Config", Root / "Config");
			fs::create_directory_symlink(Project / "Engine", Root / "Engine");
		}
		else
		{
			fs::create_directories(Root / "Config");
			fs::create_directories(Root / "Engine" / "Config");
			fs::create_directories(Root / "Engine" / "Content");
		}
		FProjectPaths::SetRootDir(Path());
		if (Config == ETestRootConfig::Empty)
		{
			GConfig->Empty();
		}
	}

	~FTestProjectRoot()
	{
		UnloadContent();
		CollectGarbage();
		FProjectPaths::SetRootDir(PreviousRoot);
		if (Config == ETestRootConfig::Empty)
		{
			GConfig->Empty();
		}
	}

	// Forgets every loaded content package, so the next load reads the files again.
	static void UnloadContent() { FAssetLoader::UnloadAllContentPackages(); }

	// The root in use before this one: the project's own.
	const FString& GetProjectDir() const { return PreviousRoot; }

private:
	ETestRootConfig Config;
	FString PreviousRoot;
};
