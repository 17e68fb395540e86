#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "Components/SceneComponent.h"

class UParticleSystem;
class USoundBase;
class UWeaponDefinition;

// A character's weapon; its world transform is the muzzle. It holds a basic weapon and, for a while, a
// power-up weapon, counts ammunition, and on its tick runs the shot timer, the burst count and the burst
// cool-down. Each shot raises OnPreFire, spawns the definition's bullet class once per bullet with a
// random spread, then raises OnWeaponFired (first bullet) and OnRecoilEvent. Handlers run inside the
// broadcast, so what they change (weapon, trigger) the rest of the shot sees.
UCLASS()
class BRENNGAME_API UWeaponComponent : public USceneComponent
{
	GENERATED_CLASS(UWeaponComponent, USceneComponent)

public:
	UWeaponComponent();

	void BeginPlay() override;
	void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	// Makes NewWeapon current and releases the trigger with a clean burst state; raises
	// OnBasicWeaponEquipped when it is the basic weapon (none included), else OnUpgradedWeaponEquipped
	// unless it is none.
	void ChangeWeapon(UWeaponDefinition* NewWeapon);
	// Equips PowerupWeapon for PowerupTime seconds; a held trigger starts a burst of it at once.
	void EquipPowerupWeapon(UWeaponDefinition* PowerupWeapon, float PowerupTime);
	// NOTE: true only above 1, while Fire still fires the last unit.
	bool HaveAmmo() { return Ammo > 1; }
	void RefilAmmo() { Ammo = MaxAmmo; }
	// Presses the trigger and fires at once, unless a burst cool-down runs or no weapon is current.
	void StartShooting();
	void StopShooting() { bIsShooting = false; }

	// One shot of the current weapon.
	void Fire();

	bool IsShooting() const { return bIsShooting; }

	UPROPERTY() UWeaponDefinition* BasicWeapon = nullptr;
	UPROPERTY() UWeaponDefinition* CurrentWeapon = nullptr;
	UPROPERTY() float PowerupTotalTime = 0.f;     // seconds
	UPROPERTY() float PowerupTimeRemaining = 0.f; // seconds; keeps falling below 0 after the power-up ends
	UPROPERTY() FRecoilEvent OnRecoilEvent;
	UPROPERTY() FWeaponChangeEvent OnUpgradedWeaponEquipped;
	UPROPERTY() FWeaponChangeEvent OnBasicWeaponEquipped;
	UPROPERTY() FWeaponPreFireEvent OnPreFire;
	UPROPERTY() FWeaponFiredEvent OnWeaponFired;
	// The owning character's side, set by its constructor and copied into every bullet.
	EConflictSide ConflictSide = EConflictSide::Player;
	UPROPERTY() UParticleSystem* MuzzleFX = nullptr; // data for scripts
	UPROPERTY() int32 Ammo = 50;
	UPROPERTY() int32 MaxAmmo = 50;
	UPROPERTY() USoundBase* NoAmmoSound = nullptr;

private:
	bool bIsShooting = false; // the trigger is held
	int32 ShotsRemainingInBurst = 0;
	float ShotTimer = 0.f;     // seconds; the next shot may leave at 0 or below
	float BurstCooldown = 0.f; // seconds; a new burst may start at 0 or below
};
