#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "Engine/DataAsset.h"
#include "UObject/SubclassOf.h"

class ABaseBullet;
class UCameraShake;

// The numbers of one weapon, as a data asset. A shot costs one unit of the weapon component's Ammo
// whatever AmmoPerShot and MinAmmoToShoot say (those two, RecoilStrength and the melting values are data
// for scripts).
UCLASS()
class BRENNGAME_API UWeaponDefinition : public UDataAsset
{
	GENERATED_CLASS(UWeaponDefinition, UDataAsset)

public:
	UWeaponDefinition();

	UPROPERTY() float Damage = 0.f; // health taken by one bullet's hit
	UPROPERTY() EActionMode ActionMode = EActionMode::Burst;
	UPROPERTY() int32 ShotsPerBurst = 1;
	UPROPERTY() int32 BulletsPerShot = 1;
	UPROPERTY() int32 AmmoPerShot = 1;
	UPROPERTY() int32 MinAmmoToShoot = 1;
	UPROPERTY() TSubclassOf<ABaseBullet> BulletClass;
	UPROPERTY() float TimeBetweenShots = 0.f;      // seconds
	UPROPERTY() float CooldownBetweenBursts = 0.f; // seconds, counted from the start of a burst
	UPROPERTY() float SpreadStrength = 0.f;        // degrees, each way about both spread axes
	UPROPERTY() FVector2D RecoilStrength = FVector2D(0.f, 0.f);
	UPROPERTY() TSubclassOf<UCameraShake> CameraShake; // the recoil event's payload
	UPROPERTY() float MeltingRadius = 0.f;
	UPROPERTY() float MeltingRadiusParam = 1.f;
	UPROPERTY() float MeltingStrength = 0.f;
};
