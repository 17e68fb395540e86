/*
 * Turns the movement component's stop and bounce events into damage, effects and removal. Both
 * handlers first pass the hit to ApplyHitDamage and end at once if it returns false. Owner,
 * Definition and ShooterConflictSide are read at the moment of impact, so the spawner must set
 * them before the first hit. A stop then raises the script event and may destroy the bullet, while
 * a bounce destroys it only on an AI character.
 */
#include "Weapons/BaseBullet.h"

#include "AICharacter.h"
#include "BNBaseCharacter.h"
#include "Components/SphereComponent.h"
#include "GameFramework/Controller.h"
#include "GameFramework/DamageType.h"
#include "Kismet/GameplayStatics.h"
#include "Particles/ParticleSystem.h"
#include "Physics/HitResult.h"
#include "Physics/ProjectileMovementComponent.h"
#include "Sound/SoundBase.h"
#include "UObject/Reflection.h"
#include "Weapons/WeaponDefinition.h"

REGISTER_CLASS(ABaseBullet, "/Script/BrennGame", CLASS_RequiredAPI)
{
	const EPropertyFlags OnSpawn = CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_ExposeOnSpawn;
	const EPropertyFlags ReadWrite = CPF_Edit | CPF_BlueprintVisible;
	const EPropertyFlags Visible = CPF_Edit | CPF_EditConst | CPF_Private;
	Builder.Property(TEXT("Definition"), &ABaseBullet::Definition, OnSpawn);
	Builder.Property(TEXT("DamageMultiplierFromScaling"), &ABaseBullet::DamageMultiplierFromScaling, OnSpawn);
	Builder.Property(TEXT("ShouldBeDestroyedAfterCollision"), &ABaseBullet::ShouldBeDestroyedAfterCollision, ReadWrite);
	Builder.Property(TEXT("ShooterConflictSide"), &ABaseBullet::ShooterConflictSide, ReadWrite);
	Builder.Property(TEXT("HitFX"), &ABaseBullet::HitFX, ReadWrite);
	Builder.Property(TEXT("EnemyHitFX"), &ABaseBullet::EnemyHitFX, ReadWrite);
	Builder.Property(TEXT("HitSound"), &ABaseBullet::HitSound, ReadWrite);
	Builder.Property(TEXT("HitEnemySound"), &ABaseBullet::HitEnemySound, ReadWrite);
	Builder.Property(TEXT("DestroyOnContact"), &ABaseBullet::DestroyOnContact, ReadWrite);
	Builder.Property(TEXT("ProjectileMovement"), &ABaseBullet::ProjectileMovement, Visible);
	Builder.Property(TEXT("CollisionMeshComponent"), &ABaseBullet::CollisionMeshComponent, Visible);

	Builder.Function(TEXT("AddActorToIgnore"), &ABaseBullet::AddActorToIgnore, FUNC_Native | FUNC_Public, {TEXT("Actor")});
	Builder.ImplementableEvent<const FHitResult&>(TEXT("BlueprintOnProjectileStop"), FUNC_Protected, {TEXT("ImpactResult")});
	Builder.Function(TEXT("OnProjectileBounce"), &ABaseBullet::OnProjectileBounce, FUNC_Native | FUNC_Private,
		{TEXT("ImpactResult"), TEXT("ImpactVelocity")});
	Builder.Function(TEXT("OnProjectileStop"), &ABaseBullet::OnProjectileStop, FUNC_Native | FUNC_Private, {TEXT("ImpactResult")});
}

static const FName NAME_ABaseBullet_BlueprintOnProjectileStop(TEXT("BlueprintOnProjectileStop"));

ABaseBullet::ABaseBullet()
{
	PrimaryActorTick.bCanEverTick = true;
	DamageMultiplierFromScaling = 1.f;
	DestroyOnContact = true;
	ProjectileMovement = CreateDefaultSubobject<UProjectileMovementComponent>(TEXT("ProjectileMovement"));
	CollisionMeshComponent = CreateDefaultSubobject<USphereComponent>(TEXT("CollisionMeshComponent"));
	// AddDynamic binds by function name, so both handlers must stay registered above under these
	// exact names for the events to reach them.
	ProjectileMovement->OnProjectileStop.AddDynamic(this, &ABaseBullet::OnProjectileStop);
	ProjectileMovement->OnProjectileBounce.AddDynamic(this, &ABaseBullet::OnProjectileBounce);
	RootComponent = CollisionMeshComponent;
	ShouldBeDestroyedAfterCollision = true;
}

void ABaseBullet::BeginPlay()
{
	Super::BeginPlay();
	// NOTE: a weapon's bullets have no owner yet here; the weapon adds its shooter after the spawn.
	AddActorToIgnore(GetOwner());
}

void ABaseBullet::AddActorToIgnore(AActor* Actor)
{
	CollisionMeshComponent->MoveIgnoreActors.Add(Actor);
}

void ABaseBullet::BlueprintOnProjectileStop(const FHitResult& ImpactResult)
{
	TParmBlock<const FHitResult&> Parms(ImpactResult);
	// The lookup is checked: the event must stay registered under this name, or raising it halts
	// the program.
	ProcessEvent(FindFunctionChecked(NAME_ABaseBullet_BlueprintOnProjectileStop), Parms.GetData());
}

bool ABaseBullet::IsEnemyCharacter(AActor* Other)
{
	const ABNBaseCharacter* Character = Cast<ABNBaseCharacter>(Other);
	// Only equality of sides is tested, so a neutral character counts as an enemy of both other
	// sides. Null and actors that are not characters give false.
	return Character && Character->GetConflictSide() != ShooterConflictSide;
}

// Passes the definition's Damage on with its sign flipped: a stored -25 reaches the target as 25.
bool ABaseBullet::ApplyHitDamage(const FHitResult& ImpactResult)
{
	AActor* HitActor = ImpactResult.GetActor();
	if (!IsEnemyCharacter(HitActor))
	{
		// Scenery and characters of the shooter's own side take no damage, but the handler carries
		// on with its effects and removal.
		return true;
	}
	AActor* Shooter = GetOwner();
	AController* ShooterController = Shooter ? Shooter->GetInstigatorController() : nullptr;
	if (!ShooterController || !Definition)
	{
		return false;
	}
	// The shooter's facing, not the flight direction, is the direction of the hit.
	UGameplayStatics::ApplyPointDamage(HitActor, -Definition->Damage, Shooter->GetActorForwardVector(), ImpactResult, ShooterController,
		Shooter, UDamageType::StaticClass());
	return true;
}

void ABaseBullet::PlayHitEffects(const FHitResult& ImpactResult, UParticleSystem* Effect, USoundBase* Sound)
{
	// At the sphere's centre when it hit, not on the surface.
	if (Effect)
	{
		// The final argument lets the emitter remove itself once the effect has finished.
		UGameplayStatics::SpawnEmitterAtLocation(this, Effect, ImpactResult.Location, FRotator::ZeroRotator, true);
	}
	if (Sound)
	{
		UGameplayStatics::PlaySoundAtLocation(this, Sound, ImpactResult.Location, 1.f, 1.f, 0.f, nullptr, nullptr);
	}
}

void ABaseBullet::OnProjectileStop(const FHitResult& ImpactResult)
{
	if (!ApplyHitDamage(ImpactResult))
	{
		return;
	}
	PlayHitEffects(ImpactResult, HitFX, HitSound);
	// Raised before Destroy so that the script still works with a live bullet.
	BlueprintOnProjectileStop(ImpactResult);
	if (ShouldBeDestroyedAfterCollision)
	{
		Destroy(false, true);
	}
}

void ABaseBullet::OnProjectileBounce(const FHitResult& ImpactResult, const FVector& ImpactVelocity)
{
	if (!ApplyHitDamage(ImpactResult))
	{
		return;
	}
	// ImpactVelocity is the velocity going into the bounce, in cm/s. An impact at 800 plays the
	// general effects; one at 300, or at exactly 500, stays silent, which keeps small final hops
	// quiet.
	if (ImpactVelocity.Size() > 500.f)
	{
		PlayHitEffects(ImpactResult, HitFX, HitSound);
	}
	// Computer-controlled characters of either side end a bouncing bullet.
	if (Cast<AAICharacter>(ImpactResult.GetActor()))
	{
		// A fast bounce on such a character plays both sets of effects, a slow one only this set.
		// The removal below does not consult ShouldBeDestroyedAfterCollision, which governs stops
		// alone.
		PlayHitEffects(ImpactResult, EnemyHitFX, HitEnemySound);
		Destroy(false, true);
	}
}
