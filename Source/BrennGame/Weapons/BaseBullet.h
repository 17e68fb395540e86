#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "GameFramework/Actor.h"

class UParticleSystem;
class UProjectileMovementComponent;
class USoundBase;
class USphereComponent;
class UWeaponDefinition;
struct FHitResult;

// The projectile a weapon spawns for each bullet: a collision sphere (the root) flown by projectile
// movement, whose speed, gravity, bounce and collision profile come from the class's data. When it stops
// or bounces on a character of another side it deals minus its weapon's Damage, caused by the shooter;
// it plays its hit effects and sounds, raises BlueprintOnProjectileStop on a stop, and removes itself as
// its settings say.
// NOTE: the sphere starts with the engine's overlap profile; only data that gives it a blocking profile
// ("Projectile", "BlockAllDynamic") makes bullets stop on characters.
UCLASS()
class BRENNGAME_API ABaseBullet : public AActor
{
	GENERATED_CLASS(ABaseBullet, AActor)

public:
	ABaseBullet();

	void BeginPlay() override;

	// Lets the sphere pass through Actor (no test for duplicates).
	void AddActorToIgnore(AActor* Actor);

	UProjectileMovementComponent* GetProjectileMovement() const { return ProjectileMovement; }
	USphereComponent* GetCollisionMeshComponent() const { return CollisionMeshComponent; }

	UPROPERTY() UWeaponDefinition* Definition = nullptr; // the shot's weapon; only its Damage is read
	UPROPERTY() float DamageMultiplierFromScaling = 1.f; // data for scripts: damage is never scaled
	UPROPERTY() bool ShouldBeDestroyedAfterCollision = true;
	UPROPERTY() EConflictSide ShooterConflictSide = EConflictSide::Player;
	UPROPERTY() UParticleSystem* HitFX = nullptr;
	UPROPERTY() UParticleSystem* EnemyHitFX = nullptr;
	UPROPERTY() USoundBase* HitSound = nullptr;
	UPROPERTY() USoundBase* HitEnemySound = nullptr;
	UPROPERTY() bool DestroyOnContact = true; // data for scripts

protected:
	// Script-implemented; raised by every stop that gets past the damage rule.
	void BlueprintOnProjectileStop(const FHitResult& ImpactResult);

private:
	// Bound by name to the projectile movement's events.
	void OnProjectileStop(const FHitResult& ImpactResult);
	void OnProjectileBounce(const FHitResult& ImpactResult, const FVector& ImpactVelocity);

	// A character whose side differs from the shooter's.
	bool IsEnemyCharacter(AActor* Other);
	// Deals the damage of a hit on an enemy. False when the hit must end its handler at once: an enemy
	// hit by a bullet whose shooter, shooter's controller or definition is gone.
	bool ApplyHitDamage(const FHitResult& ImpactResult);
	void PlayHitEffects(const FHitResult& ImpactResult, UParticleSystem* Effect, USoundBase* Sound);

	UPROPERTY() UProjectileMovementComponent* ProjectileMovement = nullptr;
	UPROPERTY() USphereComponent* CollisionMeshComponent = nullptr;
};
