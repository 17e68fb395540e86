/*
 * Registers a weapon's numbers for the editor and scripts and gives a new definition its starting
 * values. UWeaponComponent reads them at each shot or burst start, so an edit takes effect from
 * the next one.
 */
#include "Weapons/WeaponDefinition.h"

#include "Camera/CameraShake.h"
#include "UObject/Reflection.h"
#include "Weapons/BaseBullet.h"

REGISTER_CLASS(UWeaponDefinition, "/Script/BrennGame", CLASS_RequiredAPI)
{
	const EPropertyFlags ReadWrite = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(TEXT("Damage"), &UWeaponDefinition::Damage, ReadWrite);
	Builder.Property(TEXT("ActionMode"), &UWeaponDefinition::ActionMode, ReadWrite);
	Builder.Property(TEXT("ShotsPerBurst"), &UWeaponDefinition::ShotsPerBurst, ReadWrite);
	Builder.Property(TEXT("BulletsPerShot"), &UWeaponDefinition::BulletsPerShot, ReadWrite);
	Builder.Property(TEXT("AmmoPerShot"), &UWeaponDefinition::AmmoPerShot, ReadWrite);
	Builder.Property(TEXT("MinAmmoToShoot"), &UWeaponDefinition::MinAmmoToShoot, ReadWrite);
	Builder.Property(TEXT("BulletClass"), &UWeaponDefinition::BulletClass, ReadWrite);
	Builder.Property(TEXT("TimeBetweenShots"), &UWeaponDefinition::TimeBetweenShots, ReadWrite);
	Builder.Property(TEXT("CooldownBetweenBursts"), &UWeaponDefinition::CooldownBetweenBursts, ReadWrite);
	Builder.Property(TEXT("SpreadStrength"), &UWeaponDefinition::SpreadStrength, ReadWrite);
	Builder.Property(TEXT("RecoilStrength"), &UWeaponDefinition::RecoilStrength, ReadWrite);
	// Scripts can read the shake but not replace it, unlike the other values here.
	Builder.Property(TEXT("CameraShake"), &UWeaponDefinition::CameraShake, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property(TEXT("MeltingRadius"), &UWeaponDefinition::MeltingRadius, ReadWrite);
	Builder.Property(TEXT("MeltingRadiusParam"), &UWeaponDefinition::MeltingRadiusParam, ReadWrite);
	Builder.Property(TEXT("MeltingStrength"), &UWeaponDefinition::MeltingStrength, ReadWrite);
}

// The values not set here keep the zeros of their declarations. With TimeBetweenShots at 0 a held
// continuous weapon with ammunition fires on every tick, and until BulletClass is set a shot
// spawns nothing but still costs its unit of Ammo.
UWeaponDefinition::UWeaponDefinition()
{
	ShotsPerBurst = 1;
	BulletsPerShot = 1;
	AmmoPerShot = 1;
	MinAmmoToShoot = 1;
	BulletClass = nullptr;
	CameraShake = nullptr;
	MeltingRadiusParam = 1.f;
}
