#include "GreedyMeshingAlgorithm.h"
#include "OutsideFacesMeshingAlgorithm.h"
#include "TestObjectSystem.h"
#include "VoxelMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace
{
constexpr int32 Size = 64;

// Rolling hills: stone below, then earth, then a grass top, up to about three quarters of the height.
UVoxelMesh* MakeTerrain()
{
	TArray<uint8> Voxels;
	Voxels.SetNumZeroed(Size * Size * Size);
	for (int32 Y = 0; Y < Size; ++Y)
	{
		for (int32 X = 0; X < Size; ++X)
		{
			const float Height = 30.f + 12.f * std::sin(X / 7.f) * std::cos(Y / 9.f) + 6.f * std::sin((X + Y) / 5.f);
			const int32 Top = FMath::Clamp(int32(Height), 1, Size);
			for (int32 Z = 0; Z < Top; ++Z)
			{
				Voxels[(Z * Size + Y) * Size + X] = Z == Top - 1 ? 3 : (Z > Top - 5 ? 2 : 1);
			}
		}
	}
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>();
	Mesh->SetGrid(Size, Size, Size, MoveTemp(Voxels));
	Mesh->AddToRoot();
	return Mesh;
}

UVoxelMesh* MakeRandom()
{
	std::mt19937 Random(5);
	TArray<uint8> Voxels;
	for (int32 I = 0; I < Size * Size * Size; ++I)
	{
		Voxels.Add(Random() % 2 ? uint8(1 + Random() % 8) : uint8(0));
	}
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>();
	Mesh->SetGrid(Size, Size, Size, MoveTemp(Voxels));
	Mesh->AddToRoot();
	return Mesh;
}

UVoxelMesh* Model(int64 Kind)
{
	StartObjectSystem();
	static UVoxelMesh* Terrain = MakeTerrain();
	static UVoxelMesh* Noise = MakeRandom();
	return Kind == 0 ? Terrain : Noise;
}

const FVoxelColor Opaque(FColor(255, 255, 255, 255), 0.f, 0.f, 0.f, 0.f);

// Meshes into a new output each time (State.range(1) == 0: the allocator's first touch of every page
// included) or into one output emptied with Reset (1: the mesher's own work); returns the quads made.
int64 Run(benchmark::State& State, UMeshingAlgorithm* Algorithm, UVoxelMesh* Mesh)
{
	const bool bReuse = State.range(1) != 0;
	FMeshData Reused;
	int64 Quads = 0;
	for (auto _ : State)
	{
		FMeshData Fresh;
		FMeshData& Out = bReuse ? Reused : Fresh;
		Out.VertexBuffer.Reset();
		Out.IndexBuffer.Reset();
		Algorithm->GenerateMesh(Mesh, Opaque, Out);
		Quads = Out.VertexBuffer.Num() / 4;
		benchmark::DoNotOptimize(Out.VertexBuffer.GetData());
	}
	State.SetLabel(*FString::Printf(
		TEXT("%s, %s output"), State.range(0) == 0 ? TEXT("terrain") : TEXT("random"), bReuse ? TEXT("reused") : TEXT("new")));
	return Quads;
}

void Greedy(benchmark::State& State)
{
	UVoxelMesh* Mesh = Model(State.range(0));
	UGreedyMeshingAlgorithm* Algorithm = NewObject<UGreedyMeshingAlgorithm>();
	Algorithm->AddToRoot();
	Algorithm->SetGrid(FVector(0.f, 0.f, 0.f), 10.f);
	State.counters["quads"] = double(Run(State, Algorithm, Mesh));
}

void OutsideFaces(benchmark::State& State)
{
	UVoxelMesh* Mesh = Model(State.range(0));
	UOutsideFacesMeshingAlgorithm* Algorithm = NewObject<UOutsideFacesMeshingAlgorithm>();
	Algorithm->AddToRoot();
	Algorithm->SetVoxelSize(10.f);
	State.counters["quads"] = double(Run(State, Algorithm, Mesh));
}
} // namespace

// Arguments: 0 terrain-like, 1 random (half the cells filled); 0 new output, 1 reused output.
BENCHMARK(Greedy)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(OutsideFaces)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);
