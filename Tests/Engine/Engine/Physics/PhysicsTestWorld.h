#pragma once

// A headless world with a fixed time step, and the few actors the collision and movement tests need.

#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "Physics/CharacterMovementComponent.h"
#include "Physics/CollisionProfiles.h"
#include "Physics/ProjectileMovementComponent.h"
#include "TestBlockActor.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <vector>

// A bullet: a 5 cm sphere moved by projectile movement, recording its events.
UCLASS()
class ATestProjectile : public AActor
{
	GENERATED_CLASS(ATestProjectile, AActor)
public:
	ATestProjectile();
	UPROPERTY() USphereComponent* Sphere = nullptr;
	UPROPERTY() UProjectileMovementComponent* Movement = nullptr;

	struct FBounce
	{
		FHitResult Hit;
		FVector ImpactVelocity;
		FVector VelocityAfter;
	};
	std::vector<FBounce> Bounces;
	std::vector<FHitResult> Stops;
	bool bStopBouncingAfterFirst = false;

	// What the next one is made with, as a script subclass would set its defaults.
	static float NextInitialSpeed;
	static bool bNextShouldBounce;

	UFUNCTION() void OnBounce(const FHitResult& ImpactResult, const FVector& ImpactVelocity);
	UFUNCTION() void OnStop(const FHitResult& ImpactResult);
};

// The project's fixture, with the engine's own collision profiles only.
struct FPhysicsTestWorld : public FWorldFixture
{
	UWorld* World = nullptr;

	void SetUp() override;
	void TearDown() override;

	// Whole frames of FixedStep for about Seconds.
	void Advance(float Seconds);
	ATestBlockActor* AddBlock(const FVector& Centre, const FVector& Extent, const char* Profile = "BlockAll");
	// A character (its capsule of radius 34 and half height 88 centred at Location).
	ACharacter* AddCharacter(const FVector& Location);
	ATestProjectile* AddProjectile(const FVector& Location, const FRotator& Rotation, float Speed, bool bBounce);
};

inline float FeetGap(const ACharacter* Character, float FloorZ)
{
	return Character->GetActorLocation().Z - Character->GetCapsuleComponent()->GetScaledCapsuleHalfHeight() - FloorZ;
}

inline void ExpectNearVector(const FVector& Actual, const FVector& Expected, float Tolerance = 0.5f)
{
	EXPECT_NEAR(Actual.X, Expected.X, Tolerance);
	EXPECT_NEAR(Actual.Y, Expected.Y, Tolerance);
	EXPECT_NEAR(Actual.Z, Expected.Z, Tolerance);
}
