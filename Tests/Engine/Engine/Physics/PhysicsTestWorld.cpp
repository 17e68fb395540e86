/*
 * Builds a playing world for physics tests and puts blocks, characters and recording projectiles
 * into it. Spawning passes only a place and a rotation, so two static fields carry speed and
 * bounce into the projectile's constructor. The projectile's movement events then append to its
 * own lists, which a test reads once the world has advanced. Collision profiles are shared state:
 * they are swapped for the built-in ones before the world exists and reloaded after it is gone.
 */
#include "PhysicsTestWorld.h"

#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

REGISTER_CLASS(ATestProjectile, "/Script/EngineTests", CLASS_None)
{
	Builder.Property("Sphere", &ATestProjectile::Sphere);
	Builder.Property("Movement", &ATestProjectile::Movement);
	Builder.Function("OnBounce", &ATestProjectile::OnBounce, FUNC_Native | FUNC_Public, {"ImpactResult", "ImpactVelocity"});
	Builder.Function("OnStop", &ATestProjectile::OnStop, FUNC_Native | FUNC_Public, {"ImpactResult"});
}

float ATestProjectile::NextInitialSpeed = 0.f;
bool ATestProjectile::bNextShouldBounce = false;

ATestProjectile::ATestProjectile()
{
	Sphere = CreateDefaultSubobject<USphereComponent>(TEXT("Sphere"));
	Sphere->InitSphereRadius(5.f);
	Sphere->SetCollisionProfileName(FName(TEXT("Projectile")));
	SetRootComponent(Sphere);
	Movement = CreateDefaultSubobject<UProjectileMovementComponent>(TEXT("Movement"));
	Movement->ProjectileGravityScale = 0.f;
	Movement->InitialSpeed = NextInitialSpeed;
	Movement->bShouldBounce = bNextShouldBounce;
	Movement->OnProjectileBounce.AddDynamic(this, &ATestProjectile::OnBounce);
	Movement->OnProjectileStop.AddDynamic(this, &ATestProjectile::OnStop);
}

void ATestProjectile::OnBounce(const FHitResult& ImpactResult, const FVector& ImpactVelocity)
{
	// The velocity is copied at the moment of the event, because later frames can change
	// Movement->Velocity.
	Bounces.push_back({ImpactResult, ImpactVelocity, Movement->Velocity});
	if (bStopBouncingAfterFirst)
	{
		Movement->bShouldBounce = false;
	}
}

void ATestProjectile::OnStop(const FHitResult& ImpactResult)
{
	Stops.push_back(ImpactResult);
}

void FPhysicsTestWorld::SetUp()
{
	FCollisionProfiles::Get().ResetToBuiltIn();
	FWorldFixture::SetUp();
	World = GetWorld();
}

void FPhysicsTestWorld::TearDown()
{
	FWorldFixture::TearDown();
	FCollisionProfiles::Get().LoadProjectConfig();
}

void FPhysicsTestWorld::Advance(float Seconds)
{
	// Rounding keeps float error from losing a frame: with a step of 1/60, a quotient of 29.9999
	// still gives 30 frames.
	Tick(FMath::RoundToInt(Seconds / FixedStep));
}

ATestBlockActor* FPhysicsTestWorld::AddBlock(const FVector& Centre, const FVector& Extent, const char* Profile)
{
	ATestBlockActor* Block = World->SpawnActor<ATestBlockActor>(Centre, FRotator(0.f, 0.f, 0.f));
	Block->Box->SetBoxExtent(Extent);
	Block->Box->SetCollisionProfileName(FName(Profile));
	return Block;
}

ACharacter* FPhysicsTestWorld::AddCharacter(const FVector& Location)
{
	ACharacter* Character = World->SpawnActor<ACharacter>(Location, FRotator(0.f, 0.f, 0.f));
	Character->GetCapsuleComponent()->SetCapsuleSize(34.f, 88.f);
	return Character;
}

ATestProjectile* FPhysicsTestWorld::AddProjectile(const FVector& Location, const FRotator& Rotation, float Speed, bool bBounce)
{
	// Both must be set before the spawn, since the constructor reads them. They keep their values
	// afterwards, so a projectile spawned without this method takes the last ones.
	ATestProjectile::NextInitialSpeed = Speed;
	ATestProjectile::bNextShouldBounce = bBounce;
	return World->SpawnActor<ATestProjectile>(Location, Rotation);
}
