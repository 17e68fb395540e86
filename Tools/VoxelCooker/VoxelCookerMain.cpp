// VoxelCooker: turns voxel model files into voxel mesh assets, and makes the demo's sounds.
//
//   VoxelCooker generate          writes the built-in models to Content/Models
//   VoxelCooker cook [MODEL...]   cooks model files into Content/Meshes (default: every model below Content/Models)
//   VoxelCooker sounds            synthesises the demo's sounds into Content/Sounds
//   VoxelCooker all               generate, cook every model, then the sounds
//
// The project root is $BRENN_ROOT, else the nearest folder above the program that holds Engine/Config.

#include "CoreMinimal.h"
#include "Config/ProjectPaths.h"
#include "DemoSounds.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"
#include "VoxelCooker.h"
#include "VoxelMesh.h"
#include "VoxelModelFile.h"
#include "VoxelModelGenerators.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const Usage = "usage: VoxelCooker generate | cook [MODEL.vmodel ...] | sounds | all\n"
						  "  generate  writes the built-in models to Content/Models\n"
						  "  cook      cooks model files below Content/Models into Content/Meshes (default: all of them)\n"
						  "  sounds    synthesises the demo's sounds into Content/Sounds (WAV files and sound assets)\n"
						  "  all       generate, cook every model, then the sounds\n";

// Generate writes here and AllModelFiles searches here; it has to stay the folder that
// FVoxelCooker::PackageNameForModelFile accepts.
FString ModelsDir()
{
	return FProjectPaths::ProjectContentDir() + TEXT("/Models");
}

// Carries on after a model that cannot be saved, so one run reports all failures. The false result
// then keeps main from cooking.
bool Generate()
{
	bool bOk = true;
	for (const FGeneratedVoxelModel& Generated : FVoxelModelGenerators::All())
	{
		const FString Filename = ModelsDir() + TEXT("/") + Generated.RelativePath + FVoxelModelFile::Extension;
		const FString Header = FString::Printf(
			TEXT("%s.\nWritten by 'VoxelCooker generate', which overwrites it; cook with 'VoxelCooker cook'."), *Generated.Description);
		FString Error;
		if (FVoxelModelFile::Save(Generated.Model, Header, Filename, Error))
		{
			std::printf("generated %s\n", *FProjectPaths::MakeRelativeToRoot(Filename));
		}
		else
		{
			std::fprintf(stderr, "VoxelCooker: %s\n", *Error);
			bOk = false;
		}
	}
	return bOk;
}

// Like Generate, tries each sound even after a failure and reports the failure at the end.
bool MakeSounds()
{
	bool bOk = true;
	for (const FGeneratedSound& Sound : FDemoSounds::All())
	{
		FString Error;
		if (FDemoSounds::Save(Sound, Error))
		{
			// The length is frames over sample rate: 11025 frames at 22050 Hz print as 0.50 s.
			std::printf("made Content/%s.wav and .json: %s, %.2f s\n", *Sound.RelativePath, *Sound.Description,
				double(Sound.Wave.GetNumFrames()) / double(Sound.Wave.SampleRate));
		}
		else
		{
			std::fprintf(stderr, "VoxelCooker: %s\n", *Error);
			bOk = false;
		}
	}
	return bOk;
}

// Uses the error-code forms of the directory iterator, so a missing folder gives an empty list,
// which Cook reports, instead of an exception. An error during the walk ends it and keeps the
// files found so far.
std::vector<std::string> AllModelFiles()
{
	namespace fs = std::filesystem;
	std::vector<std::string> Files;
	std::error_code Error;
	for (fs::recursive_directory_iterator It(fs::path(*ModelsDir()), Error), End; !Error && It != End; It.increment(Error))
	{
		if (It->is_regular_file() && It->path().extension() == FVoxelModelFile::Extension)
		{
			Files.push_back(It->path().string());
		}
	}
	// Directory order is unspecified; sorting makes the cooking order and the printed output
	// repeatable.
	std::sort(Files.begin(), Files.end());
	return Files;
}

// Cooks one model file and prints its totals and the files written. The path is checked before the
// file is loaded, so a model outside Content/Models is refused without being read.
bool CookFile(const FString& Filename)
{
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	FString Error;
	FString PackageName;
	FVoxelModel Model;
	FCookedVoxelModel Cooked;
	if (!FVoxelCooker::PackageNameForModelFile(Filename, PackageName, Error) || !FVoxelModelFile::Load(Filename, Model, Error))
	{
		std::fprintf(stderr, "VoxelCooker: %s\n", *Error);
		return false;
	}
	if (!FVoxelCooker::CookAndSave(Model, PackageName, Cooked, Error))
	{
		// CookAndSave's messages name packages, so the model file is added here.
		std::fprintf(stderr, "VoxelCooker: %s: %s\n", *Shown, *Error);
		return false;
	}
	int32 Vertices = 0;
	int32 Triangles = 0;
	// Cooked.Meshes holds distinct meshes, so a pose that an animation repeats is counted once.
	for (const UVoxelMesh* Mesh : Cooked.Meshes)
	{
		for (const FVoxelMeshSection& Section : Mesh->GetDefaultMeshSections())
		{
			Vertices += Section.VertexBuffer.Num();
			Triangles += Section.IndexBuffer.Num() / 3;
		}
	}
	std::printf("cooked %s: %d mesh(es), %d vertices, %d triangles%s\n", *Shown, Cooked.Meshes.Num(), Vertices, Triangles,
		Cooked.Animation ? ", one animation" : "");
	for (const FString& File : Cooked.SavedFiles)
	{
		std::printf("  wrote %s\n", *File);
	}
	return true;
}

// Having nothing to cook counts as a failure. A model listed twice fails the second time, because
// its mesh from the first pass is still in memory.
bool Cook(const std::vector<std::string>& Files)
{
	if (Files.empty())
	{
		std::fprintf(stderr, "VoxelCooker: no model files below %s\n", *FProjectPaths::MakeRelativeToRoot(ModelsDir()));
		return false;
	}
	bool bOk = true;
	for (const std::string& File : Files)
	{
		// The &= does not short-circuit, so the remaining files are cooked after one fails.
		bOk &= CookFile(FString(File.c_str()));
	}
	return bOk;
}
} // namespace

// Exit codes are 0 for success, 1 when a step fails and 2 for wrong usage. The arguments are
// checked before the engine is started, so a usage error costs no start-up.
int main(int ArgC, char** ArgV)
{
	if (ArgC < 2 || std::strcmp(ArgV[1], "-h") == 0 || std::strcmp(ArgV[1], "--help") == 0)
	{
		// Help that was asked for goes to stdout and succeeds; a call without a command is an
		// error on stderr.
		std::fputs(Usage, ArgC < 2 ? stderr : stdout);
		return ArgC < 2 ? 2 : 0;
	}
	const std::string Command = ArgV[1];
	// ArgC is at least 2 here, so the range is valid, and empty when just a command was given.
	std::vector<std::string> Files(ArgV + 2, ArgV + ArgC);
	if ((Command == "generate" || Command == "sounds" || Command == "all") && !Files.empty())
	{
		std::fprintf(stderr, "VoxelCooker: %s takes no files\n%s", Command.c_str(), Usage);
		return 2;
	}
	if (Command != "generate" && Command != "cook" && Command != "sounds" && Command != "all")
	{
		std::fprintf(stderr, "VoxelCooker: unknown command '%s'\n%s", Command.c_str(), Usage);
		return 2;
	}

	// Configuration comes first, then the modules, then the registration of their classes, which
	// must be done before the steps below create objects.
	GConfig->InitializeConfigSystem();
	FModuleManager::Get().LoadAllStaticallyLinkedModules();
	ProcessNewlyLoadedUObjects();

	bool bOk = true;
	if (Command == "generate" || Command == "all")
	{
		bOk = Generate();
	}
	// Each step of "all" runs only if the one before it succeeded, so models that were not written
	// properly are not cooked.
	if (bOk && (Command == "cook" || Command == "all"))
	{
		// The folder is searched at this point, after Generate, so "all" also cooks the models
		// just written.
		bOk = Cook(Files.empty() ? AllModelFiles() : Files);
	}
	if (bOk && (Command == "sounds" || Command == "all"))
	{
		bOk = MakeSounds();
	}
	return bOk ? 0 : 1;
}
