// 150 voxel characters walking (Humanoid_Walk: four frames at 8 frames per second, each character
// started on another tick so that their frames change on different ticks) against 150 that each stand
// on one of the walk's frames (the four in turn) and never change it: the rendering thread's work per
// engine frame, on the null RHI and on OpenGL (EGL headless, llvmpipe), the GPU's part included.
//
// The rendering thread is held at the start of every frame until the game thread has queued the whole
// frame (world tick, proxy updates, the view), so the time measured is only what the rendering thread
// spends on it. Run: build/release/bin/VoxelRenderingBenchmark --benchmark_repetitions=7
// --benchmark_enable_random_interleaving=true (prints the medians over the repetitions of their mean
// and median frames, the ratios and the target).

#include "Assets/AssetLoader.h"
#include "BenchmarkVoxelCharacter.h"
#include "BenchmarkWalkAnimInstance.h"
#include "Engine/Engine.h"
#include "Engine/World.h"
#include "HAL/PlatformTime.h"
#include "OpenGL/EGLOffscreenContext.h"
#include "OpenGL/OpenGLDynamicRHI.h"
#include "RHI/NullRHI.h"
#include "Rendering/SceneView.h"
#include "RendererModule.h"
#include "RenderingThread.h"
#include "TestObjectSystem.h"
#include "UObject/Properties.h"
#include "UObject/UObjectGlobals.h"
#include "VoxelAnimation.h"
#include "VoxelAnimationComponent.h"
#include "VoxelMeshComponent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr int32 ViewWidth = 1280;
constexpr int32 ViewHeight = 720;
constexpr int32 NumCharacters = 150;
constexpr float FrameStep = 1.f / 60.f;
constexpr double Target = 1.2; // animated / static
const TCHAR* const WalkPath = TEXT("/Game/Meshes/Characters/Humanoid_Walk.Humanoid_Walk");

enum class ERHIKind
{
	Null,
	OpenGL
};

FSceneViewInitOptions MakeView()
{
	FSceneViewInitOptions View;
	View.ViewLocation = FVector(-900.f, 0.f, 900.f);
	View.ViewRotation = FRotator(-35.f, 0.f, 0.f);
	View.FOV = 90.f;
	View.ViewRectSize = FIntPoint(ViewWidth, ViewHeight);
	return View;
}

// Fifteen columns by ten rows, 120 units apart, all in view.
FVector CharacterLocation(int32 Index)
{
	return FVector((Index / 15) * 120.f, (Index % 15 - 7) * 120.f, 0.f);
}

template <typename T>
void SetReflected(UObject* Object, const TCHAR* Name, const T& Value)
{
	*Object->GetClass()->FindPropertyByName(FName(Name))->ContainerPtrToValuePtr<T>(Object) = Value;
}

double Now()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The RHI, the engine with an empty world and the characters of one benchmark run; everything goes
// again when the run ends, the loaded frames included, so that no GPU data outlives its RHI.
class FCharacterScene
{
public:
	FCharacterScene(ERHIKind Kind, bool bAnimated)
	{
		// With the engine's start-up settings: the project's name the game module, which is not linked here.
		StartObjectSystem();

		FlushRenderingCommands();
		RHIExit();
		if (Kind == ERHIKind::OpenGL)
		{
			FString Reason;
			std::unique_ptr<FEGLOffscreenContext> Context = FEGLOffscreenContext::Create(FIntPoint(ViewWidth, ViewHeight), Reason);
			if (!Context)
			{
				Error = std::string("no headless OpenGL: ") + *Reason;
				return;
			}
			FOpenGLDynamicRHI* RHI = new FOpenGLDynamicRHI(std::move(Context));
			RHIInit(RHI);
			if (!RHI->IsValid())
			{
				Error = "the OpenGL RHI did not start";
				return;
			}
		}
		else
		{
			RHIInit(new FNullDynamicRHI());
		}
		FRendererModule::Get().SetViewportSize(FIntPoint(ViewWidth, ViewHeight));
		StartRenderingThread();

		Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
		FString Reason;
		if (!Engine->Init(Reason) || !Engine->LoadMap(FString(), Reason))
		{
			Error = *Reason;
			return;
		}
		// No collection in the middle of a measured frame.
		Engine->TimeBetweenPurgingPendingKillObjects = 0.f;
		UVoxelAnimation* Walk = Cast<UVoxelAnimation>(FAssetLoader::LoadObject(UVoxelAnimation::StaticClass(), WalkPath, &Reason));
		if (!Walk || Walk->GetFrames().Num() == 0)
		{
			Error = std::string("Humanoid_Walk: ") + *Reason;
			return;
		}
		UBenchmarkWalkAnimInstance* WalkAsset = NewObject<UBenchmarkWalkAnimInstance>(GetTransientPackage());
		WalkAsset->Animation = Walk;
		WalkAsset->AddToRoot();
		AnimAsset = WalkAsset;

		// One character joins per tick, so the walkers' phases spread over 150 ticks (2.5 s, five passes).
		UWorld* World = Engine->GetWorld();
		for (int32 Index = 0; Index < NumCharacters; ++Index)
		{
			const FTransform Placement(FRotator(0.f, 180.f, 0.f), CharacterLocation(Index));
			ABenchmarkVoxelCharacter* Character = World->SpawnActorDeferred<ABenchmarkVoxelCharacter>(
				ABenchmarkVoxelCharacter::StaticClass(), Placement);
			// Standing characters show the walk's frames in turn, so both sets draw as many triangles.
			Character->Body->SetVoxelMesh(Walk->GetFrames()[Index % Walk->GetFrames().Num()]);
			if (bAnimated)
			{
				SetReflected<UVoxelAnimInstance*>(Character->VoxelAnimation, TEXT("AnimInstanceClass"), WalkAsset);
			}
			Character->FinishSpawning(Placement);
			Engine->Tick(FrameStep);
		}
		bValid = true;
	}

	~FCharacterScene()
	{
		FlushRenderingCommands();
		if (Engine)
		{
			Engine->Shutdown();
		}
		if (AnimAsset)
		{
			AnimAsset->RemoveFromRoot();
		}
		FAssetLoader::UnloadAllContentPackages();
		CollectGarbage(RF_NoFlags, true);
		FlushRenderingCommands();
		StopRenderingThread();
		FRendererModule::Get().ReleaseRHIResources();
		RHIExit();
	}

	// One engine frame; returns the seconds the rendering thread spent on it and adds the game
	// thread's seconds to GameSeconds.
	double Frame(double& GameSeconds)
	{
		std::atomic<bool> bQueued{false};
		double Start = 0.0;
		double End = 0.0;
		ENQUEUE_RENDER_COMMAND(HoldRenderingThread)
		(
			[&bQueued, &Start]()
			{
				// A busy wait: yielding would let the game thread run on this core and evict its caches.
				while (!bQueued.load(std::memory_order_acquire))
				{
				}
				Start = Now();
			});
		const double GameStart = Now();
		Engine->Tick(FrameStep);
		FRendererModule& Renderer = FRendererModule::Get();
		Renderer.BeginFrame();
		Renderer.RenderWorld(Engine->GetWorld(), View);
		Renderer.EndFrame();
		ENQUEUE_RENDER_COMMAND(FinishFrame)
		(
			[&End]()
			{
				GDynamicRHI->RHIBlockUntilGPUIdle();
				End = Now();
			});
		GameSeconds += Now() - GameStart;
		bQueued.store(true, std::memory_order_release);
		FlushRenderingCommands();
		return End - Start;
	}

	bool IsValid() const { return bValid; }
	const std::string& GetError() const { return Error; }

private:
	UEngine* Engine = nullptr;
	UObject* AnimAsset = nullptr;
	FSceneViewInitOptions View = MakeView();
	bool bValid = false;
	std::string Error;
};

void CharacterFrames(benchmark::State& State, ERHIKind Kind, bool bAnimated)
{
	FCharacterScene Scene(Kind, bAnimated);
	if (!Scene.IsValid())
	{
		State.SkipWithError(Scene.GetError().c_str());
		return;
	}
	double GameSeconds = 0.0;
	for (int32 Warmup = 0; Warmup < 30; ++Warmup)
	{
		Scene.Frame(GameSeconds);
	}
	GameSeconds = 0.0;
	std::vector<double> FrameSeconds;
	for (auto _ : State)
	{
		FrameSeconds.push_back(Scene.Frame(GameSeconds));
		State.SetIterationTime(FrameSeconds.back());
	}
	const FSceneRenderStats Stats = FRendererModule::Get().GetLastFrameStats();
	// The typical frame beside the mean, which the shared machine's stalls pull up.
	std::nth_element(FrameSeconds.begin(), FrameSeconds.begin() + FrameSeconds.size() / 2, FrameSeconds.end());
	State.counters["p50_ms"] = FrameSeconds[FrameSeconds.size() / 2] * 1e3;
	State.counters["game_ms"] = GameSeconds * 1e3 / double(std::max<int64_t>(State.iterations(), 1));
	State.counters["visible"] = double(Stats.NumVisiblePrimitives);
	State.counters["draws"] = double(Stats.NumDrawCalls);
	State.counters["triangles"] = double(Stats.NumTriangles);
}

void BM_StaticCharacters_NullRHI(benchmark::State& State)
{
	CharacterFrames(State, ERHIKind::Null, false);
}
void BM_AnimatedCharacters_NullRHI(benchmark::State& State)
{
	CharacterFrames(State, ERHIKind::Null, true);
}
void BM_StaticCharacters_OpenGL(benchmark::State& State)
{
	CharacterFrames(State, ERHIKind::OpenGL, false);
}
void BM_AnimatedCharacters_OpenGL(benchmark::State& State)
{
	CharacterFrames(State, ERHIKind::OpenGL, true);
}

// Keeps, per benchmark, every repetition's mean and median frame, to print medians and ratios at the end.
class FRatioReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		for (const Run& Result : Runs)
		{
			if (!Result.error_occurred && Result.run_type == Run::RT_Iteration)
			{
				FRuns& Kept = Found[Result.run_name.function_name];
				Kept.Means.push_back(Result.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(Result.time_unit));
				const auto Typical = Result.counters.find("p50_ms");
				Kept.Typicals.push_back(Typical == Result.counters.end() ? 0.0 : Typical->second.value * 1e-3);
			}
		}
		ConsoleReporter::ReportRuns(Runs);
	}

	// Seconds: the median over the repetitions of their mean (or, with bTypical, median) frame.
	double Median(const std::string& Name, bool bTypical) const
	{
		const auto Kept = Found.find(Name);
		if (Kept == Found.end() || Kept->second.Means.empty())
		{
			return 0.0;
		}
		std::vector<double> Sorted = bTypical ? Kept->second.Typicals : Kept->second.Means;
		std::sort(Sorted.begin(), Sorted.end());
		const size_t Middle = Sorted.size() / 2;
		return Sorted.size() % 2 ? Sorted[Middle] : 0.5 * (Sorted[Middle - 1] + Sorted[Middle]);
	}

	size_t Count(const std::string& Name) const
	{
		const auto Kept = Found.find(Name);
		return Kept == Found.end() ? 0 : Kept->second.Means.size();
	}

private:
	struct FRuns
	{
		std::vector<double> Means;
		std::vector<double> Typicals;
	};
	std::map<std::string, FRuns> Found;
};
} // namespace

// 3000 frames are 50 s of game time (100 passes of the walk); 300 frames, 5 s.
BENCHMARK(BM_StaticCharacters_NullRHI)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_AnimatedCharacters_NullRHI)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3000);
BENCHMARK(BM_StaticCharacters_OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);
BENCHMARK(BM_AnimatedCharacters_OpenGL)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

int main(int ArgC, char** ArgV)
{
	benchmark::Initialize(&ArgC, ArgV);
	FRatioReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	for (const char* RHI : {"NullRHI", "OpenGL"})
	{
		const std::string Static = std::string("BM_StaticCharacters_") + RHI;
		const std::string Animated = std::string("BM_AnimatedCharacters_") + RHI;
		for (const bool bTypical : {false, true})
		{
			const double StaticTime = Reporter.Median(Static, bTypical);
			const double AnimatedTime = Reporter.Median(Animated, bTypical);
			if (StaticTime > 0.0 && AnimatedTime > 0.0)
			{
				const double Ratio = AnimatedTime / StaticTime;
				std::printf("%-8s rendering thread, %s frame, medians of %zu and %zu runs: static %.3f ms, animated %.3f ms: "
							"ratio %.2f (target <= %.1f: %s)\n",
					RHI, bTypical ? "median" : "mean", Reporter.Count(Static), Reporter.Count(Animated), StaticTime * 1e3,
					AnimatedTime * 1e3, Ratio, Target, Ratio <= Target ? "met" : "NOT met");
			}
		}
	}
	benchmark::Shutdown();
	return 0;
}
