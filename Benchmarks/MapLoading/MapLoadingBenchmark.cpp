// Loads a map of N placed player starts (each with a capsule and its collision body) into a new world
// and begins play; spawns N actors into an empty world and destroys them again. Both are timed without
// the world's start-up and teardown, and must grow linearly in N: Google Benchmark fits the times and
// prints the complexity it finds (run with --benchmark_filter to pick one).

#include "Engine/Engine.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/PlayerStart.h"
#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
void StartObjectSystem()
{
	static bool bStarted = false;
	if (!bStarted)
	{
		bStarted = true;
		GConfig->InitializeConfigSystem();
		FModuleManager::Get().LoadAllStaticallyLinkedModules();
		ProcessNewlyLoadedUObjects();
	}
}

// The map files written, removed when the program ends.
struct FWrittenMaps
{
	std::vector<std::filesystem::path> Paths;
	~FWrittenMaps()
	{
		for (const std::filesystem::path& Path : Paths)
		{
			std::error_code Error;
			std::filesystem::remove(Path, Error);
		}
	}
};
FWrittenMaps GWrittenMaps;

// A map of Count player starts on a grid 100 units apart, named Start0, Start1 ...
std::string WriteMap(int64 Count)
{
	const std::filesystem::path Path = std::filesystem::temp_directory_path() / ("brenn-bench-map-" + std::to_string(Count) + ".json");
	if (!std::filesystem::exists(Path))
	{
		GWrittenMaps.Paths.push_back(Path);
		std::ofstream Stream(Path.string() + ".writing");
		Stream << "{\"Actors\": [\n";
		for (int64 Index = 0; Index < Count; ++Index)
		{
			Stream << (Index ? ",\n" : "") << "{\"Class\": \"/Script/Engine.PlayerStart\", \"Name\": \"Start" << Index
				   << "\", \"Location\": [" << (Index % 1000) * 100 << ", " << (Index / 1000) * 100 << ", 0]}";
		}
		Stream << "\n]}\n";
		Stream.close();
		std::filesystem::rename(Path.string() + ".writing", Path);
	}
	return Path.string();
}

UEngine* StartEngine()
{
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
	FString Error;
	if (!Engine->Init(Error) || !Engine->LoadMap(FString(), Error))
	{
		std::fprintf(stderr, "MapLoadingBenchmark: %s\n", *Error);
		return nullptr;
	}
	return Engine;
}

void StopEngine(UEngine* Engine)
{
	Engine->Shutdown();
	CollectGarbage(RF_NoFlags, true);
}
} // namespace

static void BM_LoadMapOfPlacedActors(benchmark::State& State)
{
	StartObjectSystem();
	const FString Map(WriteMap(State.range(0)).c_str());
	for (auto _ : State)
	{
		State.PauseTiming();
		UEngine* Engine = StartEngine();
		State.ResumeTiming();
		FString Error;
		if (!Engine || !Engine->LoadMap(Map, Error) || Engine->GetWorld()->GetNumActors() < State.range(0))
		{
			State.SkipWithError("the map did not load");
			break;
		}
		State.PauseTiming();
		StopEngine(Engine);
		State.ResumeTiming();
	}
	State.SetComplexityN(State.range(0));
	State.SetItemsProcessed(State.iterations() * State.range(0));
}

static void BM_SpawnAndDestroyActors(benchmark::State& State)
{
	StartObjectSystem();
	for (auto _ : State)
	{
		State.PauseTiming();
		UEngine* Engine = StartEngine();
		if (!Engine)
		{
			State.SkipWithError("no engine");
			break;
		}
		UWorld* World = Engine->GetWorld();
		TArray<AActor*> Spawned;
		Spawned.Reserve(int32(State.range(0)));
		State.ResumeTiming();
		for (int64 Index = 0; Index < State.range(0); ++Index)
		{
			const FVector Location(float(Index % 1000) * 100.f, float(Index / 1000) * 100.f, 0.f);
			Spawned.Add(World->SpawnActor<APlayerStart>(APlayerStart::StaticClass(), Location, FRotator::ZeroRotator));
		}
		// Oldest first: the order in which a long game's bullets and fighters go.
		for (AActor* Actor : Spawned)
		{
			World->DestroyActor(Actor);
		}
		State.PauseTiming();
		StopEngine(Engine);
		State.ResumeTiming();
	}
	State.SetComplexityN(State.range(0));
	State.SetItemsProcessed(State.iterations() * State.range(0));
}

BENCHMARK(BM_LoadMapOfPlacedActors)
	->Arg(10000)
	->Arg(100000)
	->Arg(1000000)
	->Iterations(1)
	->Unit(benchmark::kSecond)
	->Complexity(benchmark::oAuto);
BENCHMARK(BM_SpawnAndDestroyActors)
	->Arg(10000)
	->Arg(100000)
	->Arg(1000000)
	->Iterations(1)
	->Unit(benchmark::kSecond)
	->Complexity(benchmark::oAuto);

BENCHMARK_MAIN();
