#pragma once

// Test-only types of the weapon and bullet tests: a listener that writes every weapon event into one
// log, and a bullet that writes what it knows when it begins play.

#include "BrennGameTypes.h"
#include "Containers/Array.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"
#include "Weapons/BaseBullet.h"

#include <functional>

class UCameraShake;
class UWeaponComponent;

// The events of one test, in the order they happened.
TArray<FString>& WeaponEventLog();

UCLASS()
class UTestWeaponListener : public UObject
{
	GENERATED_CLASS(UTestWeaponListener, UObject)

public:
	UTestWeaponListener() = default;

	// Binds all five events of Weapon.
	void Listen(UWeaponComponent* InWeapon);

	UFUNCTION() void OnPreFire();
	UFUNCTION() void OnWeaponFired(ABaseBullet* ShotBullet);
	UFUNCTION() void OnRecoil(TSubclassOf<UCameraShake> CameraShake);
	UFUNCTION() void OnBasicEquipped();
	UFUNCTION() void OnUpgradedEquipped();

	UPROPERTY() UWeaponComponent* Weapon = nullptr;
	TArray<ABaseBullet*> FiredBullets;
	TArray<float> FiredAt; // world seconds
	// Runs inside OnWeaponFired, once, to see what a handler changes.
	std::function<void()> DuringFired;
};

// A bullet that logs its owner, definition and side as BeginPlay sees them.
UCLASS()
class ATestLoggingBullet : public ABaseBullet
{
	GENERATED_CLASS(ATestLoggingBullet, ABaseBullet)

public:
	ATestLoggingBullet() = default;
	void BeginPlay() override;
};
