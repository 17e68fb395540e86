// Traces and sweeps through the engine's physics scene against the same query made directly on its
// Bullet world, in a scene of 500 bodies: a floor, 400 static boxes and 100 standing capsules.

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "Physics/BodyInstance.h"
#include "Physics/CharacterMovementComponent.h"
#include "Physics/CollisionProfiles.h"
#include "Physics/PhysScene.h"
#include "Physics/Private/PhysSceneImpl.h"
#include "TestObjectSystem.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <random>
#include <vector>

namespace
{
constexpr float CapsuleRadius = 34.f;
// Measured to the tip of the cap, so the straight part reaches 88 - 34 = 54 cm either side of the
// centre.
constexpr float CapsuleHalfHeight = 88.f;

struct FBenchScene
{
	FPhysScene Scene;
	// A deque does not move its elements as it grows, so a body keeps its address after InitBody
	// has been given the scene. Declared after Scene, the bodies are also destroyed before it.
	std::deque<FBodyInstance> Bodies;

	struct FQuery
	{
		FVector Start;
		FVector End;
	};
	std::vector<FQuery> Rays;          // 10 m, horizontal
	std::vector<FQuery> BulletSweeps;  // 50 cm, a frame of a fast bullet
	std::vector<FQuery> CapsuleSweeps; // 10 cm, a frame of a walking character

	// The seed is fixed, so the bodies and queries are the same for each benchmark in a run. The
	// bodies go in first because the overlap test that picks the queries needs them.
	FBenchScene()
	{
		std::mt19937 Random(1234);
		std::uniform_real_distribution<float> Coord(-5000.f, 5000.f);
		std::uniform_real_distribution<float> Size(25.f, 100.f);
		std::uniform_real_distribution<float> Angle(0.f, 2.f * PI);

		auto Add = [this](const FCollisionShape& Shape, const FVector& Location, const char* Profile)
		{
			FBodyInstance& Body = Bodies.emplace_back();
			Body.SetCollisionProfileName(FName(Profile));
			Body.InitBody(Shape, FTransform(Location), nullptr, &Scene);
		};
		// The top face lies at Z = 0, where the boxes stand. The floor reaches 5500, so a box
		// centred at 5000 with a half size of 100 still lies fully on it.
		Add(FCollisionShape::MakeBox(FVector(5500.f, 5500.f, 50.f)), FVector(0.f, 0.f, -50.f), "BlockAll");
		for (int32 i = 0; i < 400; ++i)
		{
			const FVector Half(Size(Random), Size(Random), Size(Random));
			Add(FCollisionShape::MakeBox(Half), FVector(Coord(Random), Coord(Random), Half.Z), "BlockAll");
		}
		for (int32 i = 0; i < 100; ++i)
		{
			Add(FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight),
				FVector(Coord(Random), Coord(Random), CapsuleHalfHeight + 2.f), "Pawn");
		}

		// Queries start in free space, as bullets and characters do; one that starts inside a body
		// costs an extra contact test for its depth (see FPhysScene), which is not what is measured here.
		const FCollisionShape CharacterShape = FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight);
		// The three lists grow together, so one index gives the same spot and direction in each.
		// They stop at 1024 entries, which the & 1023 in the timed loops depends on.
		while (Rays.size() < 1024)
		{
			const float A = Angle(Random);
			const FVector Dir(FMath::Cos(A), FMath::Sin(A), 0.f);
			const FVector Start(Coord(Random), Coord(Random), 60.f);
			// This capsule spans Z from 2.15 to 178.15, clear of the floor. The ray starts on its
			// axis at Z = 60, so one overlap test also clears the space around the ray and the 5
			// cm sphere.
			const FVector CapsuleStart(Start.X, Start.Y, CapsuleHalfHeight + 2.15f);
			if (Scene.OverlapAnyTestByChannel(CapsuleStart, FQuat::Identity, ECC_Pawn, CharacterShape))
			{
				continue;
			}
			Rays.push_back({Start, Start + Dir * 1000.f});
			BulletSweeps.push_back({Start, Start + Dir * 50.f});
			CapsuleSweeps.push_back({CapsuleStart, CapsuleStart + Dir * 10.f});
		}
	}

	btCollisionWorld& World() { return *Scene.GetImpl().World; }
};

// Built once, on first use. The benchmarks call it before their timed loop, so building the scene
// is not measured.
FBenchScene& GetScene()
{
	static FBenchScene Scene;
	return Scene;
}

void BM_LineTrace_Engine(benchmark::State& State)
{
	FBenchScene& S = GetScene();
	size_t i = 0;
	int64 Hits = 0;
	for (auto _ : State)
	{
		// The mask wraps like % 1024: after query 1023 comes query 0.
		const FBenchScene::FQuery& Q = S.Rays[i++ & 1023];
		FHitResult Hit;
		Hits += S.Scene.LineTraceSingleByChannel(Hit, Q.Start, Q.End, ECC_Camera); // every body blocks the camera, as in the raw query
		benchmark::DoNotOptimize(Hit);
	}
	// The share of queries that hit, from 0 to 1. Comparing it with the raw benchmark shows
	// whether both sides find the same amount of geometry.
	State.counters["hits"] = benchmark::Counter(double(Hits) / double(State.iterations()));
}

void BM_LineTrace_RawBullet(benchmark::State& State)
{
	FBenchScene& S = GetScene();
	size_t i = 0;
	int64 Hits = 0;
	for (auto _ : State)
	{
		const FBenchScene::FQuery& Q = S.Rays[i++ & 1023];
		// The conversion to Bullet's units is inside the timed loop, as a direct caller would have
		// to pay for it too.
		const btVector3 From = ToBtPosition(Q.Start);
		const btVector3 To = ToBtPosition(Q.End);
		btCollisionWorld::ClosestRayResultCallback Callback(From, To);
		S.World().rayTest(From, To, Callback);
		Hits += Callback.hasHit();
		benchmark::DoNotOptimize(Callback.m_hitPointWorld);
	}
	State.counters["hits"] = benchmark::Counter(double(Hits) / double(State.iterations()));
}

// Timed loop shared by the sphere and capsule benchmarks. Queries must hold at least 1024 entries
// because of the mask.
void SweepEngine(
	benchmark::State& State, const std::vector<FBenchScene::FQuery>& Queries, const FCollisionShape& Shape, ECollisionChannel Channel)
{
	FBenchScene& S = GetScene();
	size_t i = 0;
	int64 Hits = 0;
	for (auto _ : State)
	{
		const FBenchScene::FQuery& Q = Queries[i++ & 1023];
		FHitResult Hit;
		Hits += S.Scene.SweepSingleByChannel(Hit, Q.Start, Q.End, FQuat::Identity, Channel, Shape);
		benchmark::DoNotOptimize(Hit);
	}
	State.counters["hits"] = benchmark::Counter(double(Hits) / double(State.iterations()));
}

// The Bullet counterpart of SweepEngine. The caller makes Shape once, outside the timed loop, and
// both transforms have the same rotation, so the shape moves without turning.
void SweepRaw(benchmark::State& State, const std::vector<FBenchScene::FQuery>& Queries, const btConvexShape& Shape)
{
	FBenchScene& S = GetScene();
	size_t i = 0;
	int64 Hits = 0;
	for (auto _ : State)
	{
		const FBenchScene::FQuery& Q = Queries[i++ & 1023];
		const btTransform From(btQuaternion::getIdentity(), ToBtPosition(Q.Start));
		const btTransform To(btQuaternion::getIdentity(), ToBtPosition(Q.End));
		btCollisionWorld::ClosestConvexResultCallback Callback(From.getOrigin(), To.getOrigin());
		S.World().convexSweepTest(&Shape, From, To, Callback);
		Hits += Callback.hasHit();
		benchmark::DoNotOptimize(Callback.m_hitPointWorld);
	}
	State.counters["hits"] = benchmark::Counter(double(Hits) / double(State.iterations()));
}

void BM_SphereSweep_Engine(benchmark::State& State)
{
	SweepEngine(State, GetScene().BulletSweeps, FCollisionShape::MakeSphere(5.f), ECC_WorldDynamic);
}

void BM_SphereSweep_RawBullet(benchmark::State& State)
{
	// Bullet works in metres here, so this is the 5 cm sphere of the engine benchmark.
	const btSphereShape Sphere(0.05f);
	SweepRaw(State, GetScene().BulletSweeps, Sphere);
}

void BM_CapsuleSweep_Engine(benchmark::State& State)
{
	SweepEngine(State, GetScene().CapsuleSweeps, FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight), ECC_Pawn);
}

void BM_CapsuleSweep_RawBullet(benchmark::State& State)
{
	// Bullet's capsule height runs between the cap centres and is a full length: (88 - 34) * 0.02
	// = 1.08 m. With two caps of 0.34 m that makes 1.76 m, twice the half height of 88 cm.
	const btCapsuleShapeZ Capsule(CapsuleRadius * 0.01f, (CapsuleHalfHeight - CapsuleRadius) * 0.02f);
	SweepRaw(State, GetScene().CapsuleSweeps, Capsule);
}
}

namespace
{
// A world with a floor, 400 boxes and 150 characters, each walking in its own direction.
struct FCharacterWorld
{
	UWorld* World = nullptr;
	std::vector<ACharacter*> Characters;
	std::vector<float> Headings;

	FCharacterWorld()
	{
		// The object system has to run before the world is created, and the world is already in
		// play when the actors are spawned.
		StartObjectSystem();
		World = UWorld::CreateWorld(EWorldType::Game, FName(TEXT("CharacterBenchmark")));
		World->InitWorld();
		World->InitializeActorsForPlay();
		World->BeginPlay();

		std::mt19937 Random(99);
		std::uniform_real_distribution<float> Coord(-5000.f, 5000.f);
		std::uniform_real_distribution<float> Size(25.f, 100.f);
		std::uniform_real_distribution<float> Angle(0.f, 2.f * PI);
		auto AddBox = [this](const FVector& Centre, const FVector& Extent)
		{
			AActor* Block = World->SpawnActor<AActor>(Centre, FRotator(0.f, 0.f, 0.f));
			UBoxComponent* Box = NewObject<UBoxComponent>(Block);
			Box->InitBoxExtent(Extent);
			Box->SetCollisionProfileName(FName(TEXT("BlockAll")));
			Block->SetRootComponent(Box);
			// The box becomes the root first and is then given its place. Registering comes last,
			// so the component is registered with its final size, profile and position.
			Box->SetWorldLocation(Centre);
			Box->RegisterComponent();
		};
		AddBox(FVector(0.f, 0.f, -50.f), FVector(5500.f, 5500.f, 50.f));
		for (int32 i = 0; i < 400; ++i)
		{
			const FVector Half(Size(Random), Size(Random), Size(Random));
			AddBox(FVector(Coord(Random), Coord(Random), Half.Z), Half);
		}
		for (int32 i = 0; i < 150; ++i)
		{
			// A grid with 13 characters to a row, 500 cm apart: number 149 has column 6 and row
			// 11, which puts it at (0, 2500).
			const FVector At(-3000.f + 500.f * float(i % 13), -3000.f + 500.f * float(i / 13), 88.f + 2.15f);
			ACharacter* Character = World->SpawnActor<ACharacter>(At, FRotator(0.f, 0.f, 0.f));
			Characters.push_back(Character);
			Headings.push_back(Angle(Random));
		}
		// Ten untimed frames, a sixth of a second of simulated time, get the characters moving
		// before the measurement.
		for (int32 Frame = 0; Frame < 10; ++Frame)
		{
			Step(0.f);
		}
	}

	// Advances the world by one frame. The input is added before the tick so that the movement in
	// this frame can use it.
	void Step(float Turn)
	{
		for (size_t i = 0; i < Characters.size(); ++i)
		{
			Headings[i] += Turn;
			// Back towards the middle before the floor ends, so that every one keeps walking.
			const FVector At = Characters[i]->GetActorLocation();
			if (At.Size2D() > 4000.f)
			{
				// Points the heading at the origin: from (3000, -3000), which is 4243 out, it
				// becomes 135 degrees, towards -X and +Y. The limit of 4000 leaves 1500 to the
				// floor's edge for the turn.
				Headings[i] = FMath::Atan2(-At.Y, -At.X);
			}
			Characters[i]->AddMovementInput(FVector(FMath::Cos(Headings[i]), FMath::Sin(Headings[i]), 0.f));
		}
		// The step is fixed, so the simulated motion does not depend on how long a frame takes to
		// compute.
		World->Tick(LEVELTICK_All, 1.f / 60.f);
	}
};

void BM_Characters150_OneFrame(benchmark::State& State)
{
	// The library may call this function several times while it looks for an iteration count. The
	// static keeps one world, which carries on from where the last call left it.
	static FCharacterWorld Scene;
	int64 Walking = 0;
	for (auto _ : State)
	{
		Scene.Step(0.01f);
	}
	for (ACharacter* Character : Scene.Characters)
	{
		// Counted after timing, out of 150. A low number would mean that the frames measured
		// something other than walking.
		Walking += Character->GetCharacterMovement()->IsMovingOnGround();
	}
	State.counters["walking"] = double(Walking);
}
}

BENCHMARK(BM_LineTrace_Engine);
BENCHMARK(BM_LineTrace_RawBullet);
BENCHMARK(BM_SphereSweep_Engine);
BENCHMARK(BM_SphereSweep_RawBullet);
BENCHMARK(BM_CapsuleSweep_Engine);
BENCHMARK(BM_CapsuleSweep_RawBullet);
BENCHMARK(BM_Characters150_OneFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
