#pragma once

#include "BNBaseCharacter.h"
#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

class AAICharacter;
class ABaseBullet;
class UCameraComponent;
class UCameraShake;
class UInputComponent;
class USpringArmComponent;
class UWeaponComponent;
class UWeaponDefinition;

// The character the player steers, seen through a camera on a spring arm. It moves relative to the
// arm, turns its model towards the point where the cursor ray meets the horizontal plane at its height,
// fires its primary weapon on the primary action, and while the secondary action is held aims the
// finisher with a laser sight, firing it on release. Every shot of its three weapons makes a noise; a
// finisher release that will kill the AI character in its sights raises OnRangedKillCamTriggered with
// the next shot's bullet. Laser sight, kill cam and death are shown by the project's scripts.
UCLASS()
class BRENNGAME_API ABNPlayerPawn : public ABNBaseCharacter
{
	GENERATED_CLASS(ABNPlayerPawn, ABNBaseCharacter)

public:
	ABNPlayerPawn();

	void Tick(float DeltaSeconds) override;
	void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	bool IsPlayerCharacter() override { return true; }
	// Raises OnPlayerDeath, discards the pending movement input and releases all three triggers.
	void Die_Implementation() override;
	// Ignored (0 returned, health unchanged) while the kill cam shows; otherwise the base rule.
	float TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

	// Plays the recoil shake on player 0's camera, in camera space.
	virtual void OnRecoilEventReceived_Implementation(TSubclassOf<UCameraShake> CameraShake);
	// NOTE: the slot is not consulted: the weapon goes to the primary and the secondary component, and a
	// held primary trigger starts the secondary too. The finisher never changes.
	virtual void EquipWeapon_Implementation(EWeaponSlot WeaponSlot, UWeaponDefinition* Weapon, float PowerupTime);
	// The primary trigger is held.
	virtual bool IsShooting();

	// Raises EquipWeapon through the event dispatch, so a script subclass may replace the native body.
	void EquipWeapon(EWeaponSlot WeaponSlot, UWeaponDefinition* Weapon, float PowerupTime);

	UPROPERTY() UWeaponComponent* PrimaryWeaponComponent = nullptr;
	UPROPERTY() UWeaponComponent* FinisherWeaponComponent = nullptr;
	UPROPERTY() UWeaponComponent* SecondaryWeaponComponent = nullptr;
	UPROPERTY() USpringArmComponent* PlayerCameraSpringArm = nullptr;
	UPROPERTY() UCameraComponent* PlayerCamera = nullptr;
	UPROPERTY() FPlayerDeath OnPlayerDeath;
	UPROPERTY() FRangedKillCamTrigger OnRangedKillCamTriggered;

protected:
	// Axis handlers: movement along the arm's X (its pitch dropped while walking or falling) or Y axis.
	void MoveForward(float Val);
	void MoveRight(float Val);
	// Bound to the primary weapon's pre-fire event; does nothing.
	void OnPreFire();
	// Raises OnRecoilEventReceived through the event dispatch.
	void OnRecoilEventReceived(TSubclassOf<UCameraShake> CameraShake);
	// Every shot of the three weapons: the noise, a pending kill cam, and the finisher's release, so that
	// it fires one shot per release.
	void OnWeaponFired(ABaseBullet* shot_bullet);
	void StartShooting();
	// Starts aiming the finisher; it fires on release.
	void StartShootingSecondary();
	// Releases all three triggers.
	void StopShooting();
	// Judges the kill cam, then fires the finisher if it was aimed.
	void StopShootingSecondary();
	// Script-implemented; raised every frame with the aiming flag.
	void ToggleLaserSight(bool Show);
	// Script-implemented; raised every frame while aiming, with where the finisher's line ends.
	void UpdateLaserSight(FVector TargetLocation, bool EnemyInSights);

	void UpdateMouseTargetPoint();
	void UpdateMeshRotation();
	// The AI character the finisher's 3000 cm line first blocks on, with the impact point; otherwise
	// none, with the line's end.
	AAICharacter* TraceFinisherTarget(FVector& OutLocation);
	// The enemy in the finisher's sights is alive and the finisher's damage takes its health to 0 or
	// below; it is then remembered as KillCamEnemy.
	bool CanTriggerRangedKillCam();

	FVector MouseWorldOrigin = FVector(0.f, 0.f, 0.f);
	FVector MouseWorldDirection = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FVector MouseTargetPoint = FVector(0.f, 0.f, 0.f); // the model faces it
	bool bRangedKillCamPending = false;                            // the next fired event raises the kill cam
	// Weak: the enemy may be removed while the kill cam waits for a shot.
	TWeakObjectPtr<AAICharacter> KillCamEnemy;
	bool bAimingFinisher = false; // the secondary action is held and the laser sight is on
};
