/*
 * Records what a weapon component does, for tests to compare. A listener bound to five of its
 * events and a bullet class that reports its BeginPlay append lines to one shared log, which keeps
 * the order between events and spawns. The listener also stores the bullet and world time of every
 * fired event and can run a test's callback inside it.
 */
#include "WeaponTestTypes.h"

#include "Camera/CameraShake.h"
#include "Engine/World.h"
#include "UObject/Reflection.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

// Built on first use and alive until the program ends, so lines outlast a test unless the log is
// reset.
TArray<FString>& WeaponEventLog()
{
	static TArray<FString> Log;
	return Log;
}

REGISTER_CLASS(UTestWeaponListener, "/Script/BrennGameTests")
{
	Builder.Property(TEXT("Weapon"), &UTestWeaponListener::Weapon);
	Builder.Function(TEXT("OnPreFire"), &UTestWeaponListener::OnPreFire);
	Builder.Function(TEXT("OnWeaponFired"), &UTestWeaponListener::OnWeaponFired, FUNC_Native | FUNC_Public, {TEXT("ShotBullet")});
	Builder.Function(TEXT("OnRecoil"), &UTestWeaponListener::OnRecoil, FUNC_Native | FUNC_Public, {TEXT("CameraShake")});
	Builder.Function(TEXT("OnBasicEquipped"), &UTestWeaponListener::OnBasicEquipped);
	Builder.Function(TEXT("OnUpgradedEquipped"), &UTestWeaponListener::OnUpgradedEquipped);
}

void UTestWeaponListener::Listen(UWeaponComponent* InWeapon)
{
	// Set first, because OnWeaponFired reads the world time and the ammunition through it.
	Weapon = InWeapon;
	Weapon->OnPreFire.AddDynamic(this, &UTestWeaponListener::OnPreFire);
	Weapon->OnWeaponFired.AddDynamic(this, &UTestWeaponListener::OnWeaponFired);
	Weapon->OnRecoilEvent.AddDynamic(this, &UTestWeaponListener::OnRecoil);
	Weapon->OnBasicWeaponEquipped.AddDynamic(this, &UTestWeaponListener::OnBasicEquipped);
	Weapon->OnUpgradedWeaponEquipped.AddDynamic(this, &UTestWeaponListener::OnUpgradedEquipped);
}

void UTestWeaponListener::OnPreFire()
{
	WeaponEventLog().Add(TEXT("PreFire"));
}

void UTestWeaponListener::OnWeaponFired(ABaseBullet* ShotBullet)
{
	FiredBullets.Add(ShotBullet);
	FiredAt.Add(Weapon->GetWorld()->GetTimeSeconds());
	WeaponEventLog().Add(FString::Printf(TEXT("Fired %s ammo=%d"), ShotBullet ? *ShotBullet->GetName() : TEXT("none"), Weapon->Ammo));
	if (DuringFired)
	{
		// Emptied before the call, so a shot fired from inside the callback does not run it again.
		// The explicit null is needed because a moved-from function may still hold something.
		std::function<void()> Once = std::move(DuringFired);
		DuringFired = nullptr;
		Once();
	}
}

void UTestWeaponListener::OnRecoil(TSubclassOf<UCameraShake> CameraShake)
{
	WeaponEventLog().Add(FString::Printf(TEXT("Recoil %s"), CameraShake.Get() ? *CameraShake.Get()->GetName() : TEXT("none")));
}

void UTestWeaponListener::OnBasicEquipped()
{
	WeaponEventLog().Add(TEXT("BasicEquipped"));
}

void UTestWeaponListener::OnUpgradedEquipped()
{
	WeaponEventLog().Add(TEXT("UpgradedEquipped"));
}

REGISTER_CLASS(ATestLoggingBullet, "/Script/BrennGameTests")
{
}

void ATestLoggingBullet::BeginPlay()
{
	Super::BeginPlay();
	// Owner and definition are read during BeginPlay, so the line shows whether they were set
	// before it.
	WeaponEventLog().Add(FString::Printf(TEXT("BeginPlay %s owner=%s definition=%s"), *GetName(),
		GetOwner() ? *GetOwner()->GetName() : TEXT("none"), Definition ? *Definition->GetName() : TEXT("none")));
}
