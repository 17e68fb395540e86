// The whole game loop at scale: a fight of N fighters (150, 500, 1,000) of the demo's kinds in their
// roles, with the director, the player firing, bullets flying and voxel animation playing, on the null
// RHI (FFightScene); beside it the same N characters only walking. One frame of 1/60 s is timed on the
// game thread after two seconds of warm-up; the game's own cost is the difference of the two.
//
// Run: build/release/bin/GameBenchmark --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// prints the medians over the repetitions beside the targets, the growth with N and the resident size.
// Resident size is the process's after the warm-up: run one N alone (--benchmark_filter=Fight/1000) for
// a figure that no larger scene run before it has raised.
//
// Also:
//   GameBenchmark --digest [FOLDER]   digests of two fixed-seed runs: the demo map with the shipped
//                                     timeline for 480 frames (the headless demo of scripts/play), and
//                                     the fight of 1,000 for 720 frames; FOLDER gets their full text
//   GameBenchmark --write_map N PATH  the fight map of N fighters, for the game itself:
//                                     BrennGame -map PATH

#include "FightScene.h"
#include "WorldDigest.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int32 WarmupFrames = 120;
constexpr int32 TimedFrames = 600;
constexpr double Target150 = 2.0;   // ms a frame, game thread
constexpr double Target1000 = 16.0; // ms a frame: the game thread alone at 60 frames a second
constexpr int32 DemoDigestFrames = 480;
constexpr int32 FightDigestFighters = 1000;
constexpr int32 FightDigestFrames = WarmupFrames + TimedFrames;

double Now()
{
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ResidentMegabytes()
{
	long Pages = 0;
	long Resident = 0;
	if (FILE* Statm = std::fopen("/proc/self/statm", "r"))
	{
		if (std::fscanf(Statm, "%ld %ld", &Pages, &Resident) != 2)
		{
			Resident = 0;
		}
		std::fclose(Statm);
	}
	return double(Resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void SceneFrames(benchmark::State& State, FFightScene::EMode Mode)
{
	const int32 NumFighters = int32(State.range(0));
	FFightScene Scene(NumFighters, Mode);
	if (!Scene.IsValid())
	{
		State.SkipWithError(Scene.GetError().c_str());
		return;
	}
	for (int32 Frame = 0; Frame < WarmupFrames; ++Frame)
	{
		Scene.Frame();
	}
	const double Resident = ResidentMegabytes();
	std::vector<double> FrameSeconds;
	FrameSeconds.reserve(TimedFrames);
	for (auto _ : State)
	{
		const double Start = Now();
		Scene.Frame();
		FrameSeconds.push_back(Now() - Start);
		State.SetIterationTime(FrameSeconds.back());
	}
	std::nth_element(FrameSeconds.begin(), FrameSeconds.begin() + FrameSeconds.size() / 2, FrameSeconds.end());
	State.counters["p50_ms"] = FrameSeconds[FrameSeconds.size() / 2] * 1e3;
	State.counters["rss_MB"] = Resident;
	if (Mode == FFightScene::EMode::Fight)
	{
		State.counters["fighters"] = double(Scene.CountLivingFighters());
		State.counters["bullets"] = double(Scene.CountBullets());
	}
	State.SetComplexityN(NumFighters);
}

void BM_Fight(benchmark::State& State)
{
	SceneFrames(State, FFightScene::EMode::Fight);
}

void BM_Walk(benchmark::State& State)
{
	SceneFrames(State, FFightScene::EMode::Walk);
}

// Keeps every repetition's mean frame, median frame and resident size per run name, for the summary.
class FSummaryReporter : public benchmark::ConsoleReporter
{
public:
	void ReportRuns(const std::vector<Run>& Runs) override
	{
		for (const Run& Result : Runs)
		{
			if (!Result.error_occurred && Result.run_type == Run::RT_Iteration)
			{
				FRuns& Kept = Found[Result.run_name.function_name + "/" + Result.run_name.args];
				Kept.Means.push_back(Result.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(Result.time_unit) * 1e3);
				Kept.Typicals.push_back(Counter(Result, "p50_ms"));
				Kept.Resident.push_back(Counter(Result, "rss_MB"));
			}
		}
		ConsoleReporter::ReportRuns(Runs);
	}

	void PrintSummary() const
	{
		std::printf("\nGame thread, one frame of 1/60 s (medians over repetitions of the mean and the median frame):\n");
		std::printf(
			"%6s  %22s  %22s  %16s  %10s  %8s\n", "N", "fight mean / median", "walk mean / median", "game's own", "target", "resident");
		for (const int32 N : {150, 500, 1000})
		{
			const std::string Fight = "BM_Fight/" + std::to_string(N);
			const std::string Walk = "BM_Walk/" + std::to_string(N);
			if (!Has(Fight))
			{
				continue;
			}
			const double FightMs = Median(Fight, &FRuns::Means);
			const double WalkMs = Has(Walk) ? Median(Walk, &FRuns::Means) : 0.0;
			const double Target = N == 150 ? Target150 : N == 1000 ? Target1000 : 0.0;
			char TargetText[32] = "-";
			if (Target > 0.0)
			{
				std::snprintf(TargetText, sizeof(TargetText), "<= %.0f ms %s", Target, FightMs <= Target ? "met" : "NOT met");
			}
			std::printf("%6d  %9.3f / %6.3f ms  %9.3f / %6.3f ms  %13.3f ms  %10s  %5.0f MB\n", N, FightMs, Median(Fight, &FRuns::Typicals),
				WalkMs, Has(Walk) ? Median(Walk, &FRuns::Typicals) : 0.0, FightMs - WalkMs, TargetText, Median(Fight, &FRuns::Resident));
		}
		for (const char* Name : {"BM_Fight", "BM_Walk"})
		{
			const std::string Small = std::string(Name) + "/150";
			const std::string Large = std::string(Name) + "/1000";
			if (Has(Small) && Has(Large))
			{
				const double Exponent = std::log(Median(Large, &FRuns::Means) / Median(Small, &FRuns::Means)) / std::log(1000.0 / 150.0);
				std::printf("%s growth from 150 to 1,000: exponent %.2f (target <= 1.00, linear: %s)\n", Name + 3, Exponent,
					Exponent <= 1.0 ? "met" : "NOT met");
			}
		}
	}

private:
	struct FRuns
	{
		std::vector<double> Means;    // ms
		std::vector<double> Typicals; // ms
		std::vector<double> Resident; // MB
	};

	static double Counter(const Run& Result, const char* Name)
	{
		const auto It = Result.counters.find(Name);
		return It == Result.counters.end() ? 0.0 : It->second.value;
	}

	bool Has(const std::string& Name) const { return Found.count(Name) && !Found.at(Name).Means.empty(); }

	double Median(const std::string& Name, std::vector<double> FRuns::*Which) const
	{
		std::vector<double> Sorted = Found.at(Name).*Which;
		std::sort(Sorted.begin(), Sorted.end());
		const size_t Middle = Sorted.size() / 2;
		return Sorted.size() % 2 ? Sorted[Middle] : 0.5 * (Sorted[Middle - 1] + Sorted[Middle]);
	}

	std::map<std::string, FRuns> Found;
};

// Plays a scene for Frames frames and prints the digest of what it left; the full text goes to Folder.
bool PrintDigest(const char* Title, int32 NumFighters, FFightScene::EMode Mode, int32 Frames, const char* Folder)
{
	FFightScene Scene(NumFighters, Mode);
	if (!Scene.IsValid())
	{
		std::fprintf(stderr, "GameBenchmark: %s: %s\n", Title, Scene.GetError().c_str());
		return false;
	}
	for (int32 Frame = 0; Frame < Frames; ++Frame)
	{
		Scene.Frame();
	}
	const FString Text = FWorldDigest::DescribeActors(Scene.GetWorld());
	std::printf("%-40s %016llx (%d actors)\n", Title, static_cast<unsigned long long>(FWorldDigest::Hash(Text)),
		int32(std::count(*Text, *Text + Text.Len(), '\n')));
	if (Folder)
	{
		std::ofstream(std::string(Folder) + "/" + Title + ".txt") << *Text;
	}
	return true;
}
} // namespace

// 600 frames are ten seconds of game time.
BENCHMARK(BM_Fight)->Arg(150)->Arg(500)->Arg(1000)->Iterations(TimedFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk)->Arg(150)->Arg(500)->Arg(1000)->Iterations(TimedFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int ArgC, char** ArgV)
{
	if (ArgC >= 2 && std::strcmp(ArgV[1], "--digest") == 0)
	{
		const char* Folder = ArgC >= 3 ? ArgV[2] : nullptr;
		const bool bDemo = PrintDigest("demo-timeline-480", 0, FFightScene::EMode::Demo, DemoDigestFrames, Folder);
		const bool bFight = PrintDigest("fight-1000-720", FightDigestFighters, FFightScene::EMode::Fight, FightDigestFrames, Folder);
		return bDemo && bFight ? 0 : 1;
	}
	if (ArgC == 4 && std::strcmp(ArgV[1], "--write_map") == 0)
	{
		FString Error;
		if (!FFightScene::WriteFightMap(std::atoi(ArgV[2]), ArgV[3], Error))
		{
			std::fprintf(stderr, "GameBenchmark: %s\n", *Error);
			return 1;
		}
		return 0;
	}
	benchmark::Initialize(&ArgC, ArgV);
	FSummaryReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	Reporter.PrintSummary();
	benchmark::Shutdown();
	return 0;
}
