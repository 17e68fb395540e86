/*
 * Settles on one project root and builds the config and content folders from it. The root sits in
 * a function-local static that is worked out at first use and can be replaced through SetRootDir;
 * the folder getters read it on each call, so they follow a change at once.
 */
#include "Config/ProjectPaths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace
{
FString FindDefaultRoot()
{
	namespace fs = std::filesystem;
	if (const char* Env = std::getenv("BRENN_ROOT"); Env && *Env)
	{
		return FString(Env);
	}
	std::error_code Error;
	fs::path Exe = fs::read_symlink("/proc/self/exe", Error);
	if (!Error)
	{
		// Climbs from the executable's folder, so the nearest match wins.
		for (fs::path Dir = Exe.parent_path(); !Dir.empty(); Dir = Dir.parent_path())
		{
			if (fs::is_directory(Dir / "Engine" / "Config", Error))
			{
				return FString(Dir.string().c_str());
			}
			// The parent of "/" is "/" itself, so without this stop the loop would not end.
			if (Dir == Dir.root_path())
			{
				break;
			}
		}
	}
	return FString(fs::current_path(Error).string().c_str());
}

FString& RootStorage()
{
	static FString Root = FindDefaultRoot();
	return Root;
}
}

const FString& FProjectPaths::RootDir()
{
	return RootStorage();
}

void FProjectPaths::SetRootDir(const FString& NewRoot)
{
	FString Root = NewRoot;
	// Length 1 is left alone so that "/" does not become empty.
	while (Root.Len() > 1 && Root.EndsWith(TEXT("/")))
	{
		Root = Root.LeftChop(1);
	}
	RootStorage() = Root;
}

FString FProjectPaths::EngineConfigDir()
{
	return RootDir() + TEXT("/Engine/Config");
}

FString FProjectPaths::ProjectConfigDir()
{
	return RootDir() + TEXT("/Config");
}

FString FProjectPaths::ProjectContentDir()
{
	return RootDir() + TEXT("/Content");
}

FString FProjectPaths::EngineContentDir()
{
	return RootDir() + TEXT("/Engine/Content");
}

FString FProjectPaths::MakeRelativeToRoot(const FString& Path)
{
	// The slash in the prefix keeps /proj2/a.ini from counting as below /proj.
	const FString Prefix = RootDir() + TEXT("/");
	if (Path.StartsWith(Prefix, ESearchCase::CaseSensitive))
	{
		return Path.RightChop(Prefix.Len());
	}
	return Path;
}
