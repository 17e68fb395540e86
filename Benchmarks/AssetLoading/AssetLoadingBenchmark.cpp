// Loads a mesh asset of 10,000 vertices (position, normal, colour, UV) from JSON and from CBOR: reading
// the file, parsing it and filling the object's properties. The target is under 20 ms for CBOR in the
// release build.

#include "Assets/AssetLoader.h"
#include "Assets/AssetSaver.h"
#include "Config/ProjectPaths.h"
#include "Math/Color.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "Serialization/AssetDocument.h"
#include "UObject/Object.h"
#include "UObject/Reflection.h"
#include "TestObjectSystem.h"
#include "TestTempFolder.h"
#include "UObject/UObjectGlobals.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// Registers a small vertex struct and a mesh class with reflection, fills one mesh with computed
// values and saves it once as JSON and once as CBOR. The timed functions come in two kinds:
// LoadMesh goes through the asset loader and unloads the package after each pass, while ParseOnly
// reads the bytes once and times the parser alone. Both call Project() before their timing loop,
// because the first call sets the project root, starts the object system and writes the files they
// open.
struct FBenchVertex
{
	GENERATED_STRUCT(FBenchVertex)

	UPROPERTY() FVector Position;
	UPROPERTY() FVector Normal = FVector(0.f, 0.f, 1.f);
	UPROPERTY() FColor Color = FColor(255, 255, 255, 255);
	UPROPERTY() FVector2D UV;
};

REGISTER_STRUCT(FBenchVertex, "/Script/AssetLoadingBenchmark")
{
	Builder.Property("Position", &FBenchVertex::Position);
	Builder.Property("Normal", &FBenchVertex::Normal);
	Builder.Property("Color", &FBenchVertex::Color);
	Builder.Property("UV", &FBenchVertex::UV);
}

class UBenchMesh : public UObject
{
	GENERATED_CLASS(UBenchMesh, UObject)
public:
	UPROPERTY() TArray<FBenchVertex> Vertices;
};

REGISTER_CLASS(UBenchMesh, "/Script/AssetLoadingBenchmark")
{
	Builder.Property("Vertices", &UBenchMesh::Vertices);
}

namespace
{
constexpr int32 NumVertices = 10000;

// A project root of the benchmark's own for the life of the process, holding the two saved meshes.
struct FBenchProject
{
	FBenchProject()
	{
		// Folder is a member with its own initialiser, so it exists before this body runs. The
		// root is set before the saves, which puts their /Game paths under Content in this folder,
		// where ParseOnly looks for them.
		std::filesystem::create_directories(Folder.Root / "Content");
		FProjectPaths::SetRootDir(Folder.Path());
		StartObjectSystem();

		UBenchMesh* Mesh = NewObject<UBenchMesh>();
		Mesh->Vertices.SetNum(NumVertices);
		for (int32 Index = 0; Index < NumVertices; ++Index)
		{
			FBenchVertex& Vertex = Mesh->Vertices[Index];
			const float T = float(Index);
			// Every field follows from Index, so each run saves the same mesh. Index 1000 gives
			// position (500, -150, 125), normal (0, 1, 0), colour (232, 3, 88, 255), since the
			// casts keep the low 8 bits, and UV (0.91, 0.028).
			Vertex.Position = FVector(T * 0.5f, 100.f - T * 0.25f, T * 0.125f);
			Vertex.Normal = FVector(float(Index % 3 == 0), float(Index % 3 == 1), float(Index % 3 == 2));
			Vertex.Color = FColor(uint8(Index), uint8(Index >> 8), uint8(Index * 7), 255);
			Vertex.UV = FVector2D(float(Index % 101) / 100.f, float(Index % 37) / 36.f);
		}
		FAssetSaver::SaveObject(Mesh, TEXT("/Game/Bench/MeshJson.MeshJson"), EAssetFileFormat::Json);
		FAssetSaver::SaveObject(Mesh, TEXT("/Game/Bench/MeshCbor.MeshCbor"), EAssetFileFormat::Cbor);
	}
	FTestTempFolder Folder{"brenn-bench"};
};

FBenchProject& Project()
{
	// Built on the first call and kept until the process exits, so the meshes are saved once
	// however many benchmarks run.
	static FBenchProject Instance;
	return Instance;
}

void LoadMesh(benchmark::State& State, const TCHAR* Path, const TCHAR* PackageName)
{
	Project();
	int32 Loads = 0;
	for (auto _ : State)
	{
		UObject* Mesh = FAssetLoader::LoadObject(UBenchMesh::StaticClass(), Path);
		// The count check turns a partly filled mesh into an error instead of a fast time.
		if (!Mesh || static_cast<UBenchMesh*>(Mesh)->Vertices.Num() != NumVertices)
		{
			State.SkipWithError("the mesh did not load");
			break;
		}
		// Unloading stays outside the timed part, and without it the next pass could find the mesh
		// already in memory. Garbage is collected after passes 16, 32 and so on, which limits what
		// unloaded meshes leave behind.
		State.PauseTiming();
		FAssetLoader::UnloadPackage(PackageName);
		if (++Loads % 16 == 0)
		{
			CollectGarbage();
		}
		State.ResumeTiming();
	}
	State.SetItemsProcessed(State.iterations() * NumVertices);
}

void ParseOnly(benchmark::State& State, const char* File)
{
	Project();
	const std::filesystem::path Path = Project().Folder.Root / "Content" / "Bench" / File;
	std::ifstream Stream(Path, std::ios::binary);
	// The extra parentheses round the first iterator keep this from being parsed as a function
	// declaration.
	const std::vector<uint8> Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
	for (auto _ : State)
	{
		// A new document for each pass, so building and freeing the tree are part of the measured
		// time.
		FAssetJson Document;
		FString Error;
		benchmark::DoNotOptimize(
			FAssetDocument::Parse(Bytes, FAssetDocument::FormatForFilename(FString(File)), FString(File), Document, Error));
	}
	State.SetBytesProcessed(State.iterations() * int64(Bytes.size()));
}
}

static void BM_LoadMesh10kVerticesJson(benchmark::State& State)
{
	// The second path is the first without the object name after the dot; the two must name the
	// same package, or the loaded mesh is not the one unloaded.
	LoadMesh(State, TEXT("/Game/Bench/MeshJson.MeshJson"), TEXT("/Game/Bench/MeshJson"));
}
static void BM_LoadMesh10kVerticesCbor(benchmark::State& State)
{
	LoadMesh(State, TEXT("/Game/Bench/MeshCbor.MeshCbor"), TEXT("/Game/Bench/MeshCbor"));
}
static void BM_ParseOnlyJson(benchmark::State& State)
{
	ParseOnly(State, "MeshJson.json");
}
static void BM_ParseOnlyCbor(benchmark::State& State)
{
	ParseOnly(State, "MeshCbor.cbor");
}

BENCHMARK(BM_LoadMesh10kVerticesJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMesh10kVerticesCbor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnlyJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnlyCbor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
