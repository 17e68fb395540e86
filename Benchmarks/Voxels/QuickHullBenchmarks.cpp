#include "QuickHull3D.h"

#include <benchmark/benchmark.h>

extern "C"
{
#include <libqhull_r/qhull_ra.h>
}

#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace
{
// Count points uniformly in a cube, or on a sphere (every point then lies on the hull), in centimetres.
std::vector<QuickHullVector> MakePoints(int64 Count, bool bSphere)
{
	std::mt19937 Random(42);
	std::normal_distribution<float> Normal;
	std::uniform_real_distribution<float> Uniform(-100.f, 100.f);
	std::vector<QuickHullVector> Points;
	while (int64(Points.size()) < Count)
	{
		if (!bSphere)
		{
			Points.push_back({Uniform(Random), Uniform(Random), Uniform(Random)});
			continue;
		}
		const float X = Normal(Random), Y = Normal(Random), Z = Normal(Random);
		const float Length = std::sqrt(X * X + Y * Y + Z * Z);
		if (Length > 1e-3f)
		{
			Points.push_back({X / Length * 100.f, Y / Length * 100.f, Z / Length * 100.f});
		}
	}
	return Points;
}

// One qhull run over the same points, triangulated output ("Qt") to match QuickHull3D's triangles.
int RunQhull(std::vector<coordT>& Coordinates, int NumPoints)
{
	qhT Context;
	qhT* qh = &Context;
	qh_zero(qh, stderr);
	char Flags[] = "qhull Qt";
	const int ExitCode = qh_new_qhull(qh, 3, NumPoints, Coordinates.data(), False, Flags, nullptr, stderr);
	const int Facets = ExitCode == 0 ? qh->num_facets : -1;
	qh_freeqhull(qh, !qh_ALL);
	int CurLong = 0, TotLong = 0;
	qh_memfreeshort(qh, &CurLong, &TotLong);
	return Facets;
}

// Times QuickHull3D (the reported time) and qhull on the same points, alternating call by call, and
// reports both and their ratio (QuickHull3D / qhull).
void QuickHullAgainstQhull(benchmark::State& State)
{
	const std::vector<QuickHullVector> Points = MakePoints(State.range(0), State.range(1) != 0);
	std::vector<coordT> Coordinates;
	for (const QuickHullVector& P : Points)
	{
		Coordinates.insert(Coordinates.end(), {coordT(P.X), coordT(P.Y), coordT(P.Z)});
	}
	using FClock = std::chrono::steady_clock;
	double Ours = 0.0;
	double Theirs = 0.0;
	uint32 Triangles = 0;
	int Facets = 0;
	for (auto _ : State)
	{
		const auto T0 = FClock::now();
		QuickHullMesh Hull = QuickHull3D(Points.data(), int32(Points.size()));
		Triangles = Hull.NumNormals;
		QuickHullFree(Hull);
		const auto T1 = FClock::now();
		Facets = RunQhull(Coordinates, int(Points.size()));
		const auto T2 = FClock::now();
		const double OursSeconds = std::chrono::duration<double>(T1 - T0).count();
		Ours += OursSeconds;
		Theirs += std::chrono::duration<double>(T2 - T1).count();
		State.SetIterationTime(OursSeconds);
	}
	const double Iterations = double(State.iterations());
	State.counters["QuickHull3D_us"] = Ours / Iterations * 1e6;
	State.counters["qhull_us"] = Theirs / Iterations * 1e6;
	State.counters["ratio"] = Ours / Theirs;
	State.counters["triangles"] = double(Triangles);
	State.counters["qhull_facets"] = double(Facets);
	State.SetLabel(State.range(1) ? "sphere" : "cube");
}
} // namespace

// Arguments: point count; 0 in a cube, 1 on a sphere.
BENCHMARK(QuickHullAgainstQhull)->ArgsProduct({{64, 256, 1024, 4096}, {0, 1}})->UseManualTime()->Unit(benchmark::kMicrosecond);
