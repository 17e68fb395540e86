// Map files: the map reader, actors of the engine's and the plug-in's classes with their property and
// component overrides, then begin play and two frames of the world that results.

#include "FuzzProject.h"
#include "FuzzTargets.h"

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "Logging/LogCapture.h"

namespace
{
// One engine for every input, as a player's session changes maps: starting one per input would
// take most of the time.
UEngine* GetEngine()
{
	static UEngine* Engine = nullptr;
	if (!Engine)
	{
		Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
		FString Error;
		FuzzCheck(Engine->Init(Error), "the engine starts");
	}
	return Engine;
}
} // namespace

BRENN_FUZZ_TARGET(Map)
{
	FFuzzProject& Project = FFuzzProject::Get();
	const std::string Path = Project.Write("Fuzz/Input.json", Data, Size);
	{
		FLogCapture Quiet;
		UEngine* Engine = GetEngine();
		FString Error;
		FuzzCheck(Engine->LoadMap(FString(), Error), "an empty world loads");
		UWorld* Before = Engine->GetWorld();
		const bool bLoaded = Engine->LoadMap(FString(Path.c_str()), Error);
		FuzzCheck(bLoaded || !Error.IsEmpty(), "a refused map says why");
		FuzzCheck(bLoaded || Engine->GetWorld() == Before, "a refused map keeps the world that ran");
		for (int32 Frame = 0; Frame < 2; ++Frame)
		{
			Engine->Tick(1.f / 60.f);
		}
		FuzzCheck(Engine->LoadMap(FString(), Error), "the map's world gives way to an empty one");
	}
	FFuzzProject::Reset(false);
	return 0;
}
