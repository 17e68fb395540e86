/*
 * Spawns particle emitters in a player's world and steps frames to check their burst, motion,
 * fading and removal, then checks the asset's own validation without a world. The expected times
 * and distances assume frames of one sixtieth of a second, so a different test step would
 * invalidate them. MakeSparks supplies the assets for the world tests, which then override the
 * fields they need to make the motion predictable.
 */
#include "InputTestFixture.h"

#include "Kismet/GameplayStatics.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemComponent.h"

namespace
{
class Particles : public FPlayerWorldFixture
{
protected:
	// Lifetimes span half of the given value up to the full value, so 0.2 gives sparks living 0.1
	// to 0.2 seconds. Fields not set here keep the class defaults.
	UParticleSystem* MakeSparks(int32 Count, float Lifetime)
	{
		UParticleSystem* System = NewObject<UParticleSystem>(GetTransientPackage(), UParticleSystem::StaticClass());
		System->Count = Count;
		System->MinLifetime = Lifetime * 0.5f;
		System->MaxLifetime = Lifetime;
		return System;
	}
};
} // namespace

TEST_F(Particles, AnEmitterBurstsOnceAndRemovesItselfWhenItsSparksAreGone)
{
	UParticleSystem* Sparks = MakeSparks(8, 0.2f);
	// Spawning gives null when either the system or the world context is missing.
	EXPECT_EQ(UGameplayStatics::SpawnEmitterAtLocation(Pawn, nullptr, FVector::ZeroVector), nullptr);
	EXPECT_EQ(UGameplayStatics::SpawnEmitterAtLocation(nullptr, Sparks, FVector::ZeroVector), nullptr);

	const FVector Where(100.f, 0.f, 50.f);
	// Held weakly because the component destroys itself during the test, after which a raw pointer
	// would dangle.
	TWeakObjectPtr<UParticleSystemComponent> Emitter = UGameplayStatics::SpawnEmitterAtLocation(Pawn, Sparks, Where);
	ASSERT_NE(Emitter.Get(), nullptr);
	EXPECT_TRUE(Emitter->IsRegistered());
	EXPECT_TRUE(Emitter->GetComponentLocation().Equals(Where));
	EXPECT_TRUE(Emitter->bAutoDestroy);
	Tick(1);
	ASSERT_EQ(Emitter->GetNumActiveParticles(), 8);
	for (const FParticle& Spark : Emitter->GetParticles())
	{
		// 450 units a second over one frame is 7.5 units, with 1 unit of slack.
		EXPECT_LT(FVector::Dist(Spark.Location, Where), 450.f / 60.f + 1.f) << "one frame of flight from the emitter";
	}
	TArray<UParticleSystemComponent*> Drawn;
	UParticleSystemComponent::GetActiveComponents(GetWorld(), Drawn);
	EXPECT_EQ(Drawn, TArray<UParticleSystemComponent*>{Emitter.Get()});

	Tick(6); // 0.117 s: the shortest-lived sparks (at least 0.1 s) may be gone, not all
	EXPECT_NE(Emitter.Get(), nullptr);
	// That makes 15 frames, or 0.25 seconds, since the spawn.
	Tick(8); // past 0.2 s
	EXPECT_EQ(Emitter.Get(), nullptr) << "the component destroyed itself";
	// The array still holds the emitter from the first call, so the empty result also shows that
	// the call replaces old contents.
	UParticleSystemComponent::GetActiveComponents(GetWorld(), Drawn);
	EXPECT_TRUE(Drawn.IsEmpty());

	// The last argument turns auto-destroy off, so a raw pointer stays usable here.
	UParticleSystemComponent* Kept = UGameplayStatics::SpawnEmitterAtLocation(Pawn, Sparks, Where, FRotator::ZeroRotator, false);
	Tick(20);
	ASSERT_TRUE(IsValid(Kept)) << "without auto-destroy the component stays";
	EXPECT_TRUE(Kept->HasCompleted());
	EXPECT_FALSE(Kept->IsActive());
	EXPECT_EQ(Kept->GetNumActiveParticles(), 0);
}

TEST_F(Particles, SparksLeaveInsideTheirConeAtTheirSpeedAndFade)
{
	UParticleSystem* Sparks = MakeSparks(64, 1.f);
	Sparks->SpreadAngle = 10.f;
	// Equal limits fix the speed at 300, and with no gravity or drag it stays there, so exact
	// distances can be checked.
	Sparks->MinSpeed = 300.f;
	Sparks->MaxSpeed = 300.f;
	Sparks->Gravity = 0.f;
	Sparks->Drag = 0.f;
	Sparks->Size = 4.f;
	Sparks->EndSize = 0.f;
	// A yaw of 90 degrees turns the forward axis from X to Y, the direction the cone is tested
	// against.
	UParticleSystemComponent* Emitter = UGameplayStatics::SpawnEmitterAtLocation(
		Pawn, Sparks, FVector::ZeroVector, FRotator(0.f, 90.f, 0.f));
	Tick(1);
	ASSERT_EQ(Emitter->GetNumActiveParticles(), 64);
	// The dot product of two unit vectors is the cosine of their angle, so staying within 10
	// degrees means at least about 0.985.
	const float MinCos = FMath::Cos(FMath::DegreesToRadians(10.f)) - 1e-4f;
	for (const FParticle& Spark : Emitter->GetParticles())
	{
		EXPECT_NEAR(Spark.Velocity.Size(), 300.f, 1e-2f);
		EXPECT_GE(Spark.Velocity.GetSafeNormal() | FVector(0.f, 1.f, 0.f), MinCos) << "along the emitter's forward axis";
		EXPECT_NEAR(Spark.Location.Size(), 300.f / 60.f, 1e-3f);
		EXPECT_LT(Spark.Size, 4.f) << "shrinking over its life";
		EXPECT_TRUE(Emitter->Bounds.GetBox().IsInside(Spark.Location)) << "the bounds the renderer culls with cover every spark";
	}

	Sparks->Gravity = 980.f;
	// Restarts the burst, so the sparks checked below are launched under the new gravity.
	Emitter->Activate(true);
	Tick(2);
	for (const FParticle& Spark : Emitter->GetParticles())
	{
		// The steepest launch rises at about 52.1 units a second, and one frame of gravity takes
		// off 16.3, leaving a limit near 35.8.
		EXPECT_LT(Spark.Velocity.Z, 300.f * FMath::Sin(FMath::DegreesToRadians(10.f)) - 980.f / 60.f + 1e-2f) << "falling";
	}
}

TEST(ParticleSystemAsset, RefusesValuesThatMakeNoBurst)
{
	// Objects are created below without a fixture, so the object system must be started first.
	FHeadlessEngine::StartupObjectSystem();
	struct FCase
	{
		const char* Name;
		void (*Change)(UParticleSystem&);
		// The complete expected text; an empty one means the asset is valid.
		const TCHAR* Message;
	};
	const FCase Cases[] = {
		{"defaults", [](UParticleSystem&) {}, TEXT("")},
		{"negative count", [](UParticleSystem& S) { S.Count = -1; }, TEXT("Count: -1 is below 0")},
		{"speeds crossed",
			[](UParticleSystem& S)
			{
				S.MinSpeed = 500.f;
				S.MaxSpeed = 100.f;
			},
			TEXT("MinSpeed: 500.0 is above MaxSpeed 100.0")},
		{"negative life", [](UParticleSystem& S) { S.MinLifetime = -1.f; }, TEXT("MinLifetime: -1.0 is below 0")},
		{"lives crossed",
			[](UParticleSystem& S)
			{
				S.MinLifetime = 2.f;
				S.MaxLifetime = 1.f;
			},
			TEXT("MinLifetime: 2.0 is above MaxLifetime 1.0")},
		{"negative size", [](UParticleSystem& S) { S.EndSize = -2.f; }, TEXT("EndSize: below 0")},
		{"spread", [](UParticleSystem& S) { S.SpreadAngle = 200.f; }, TEXT("SpreadAngle: 200.0 is outside 0 to 180 degrees")},
	};
	for (const FCase& Case : Cases)
	{
		// A new object for each case keeps one case's change from leaking into the next.
		UParticleSystem* System = NewObject<UParticleSystem>(GetTransientPackage(), UParticleSystem::StaticClass());
		Case.Change(*System);
		EXPECT_EQ(System->Validate(), FString(Case.Message)) << Case.Name;
	}
}
