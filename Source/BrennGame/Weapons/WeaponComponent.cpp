/*
 * Turns trigger calls and ticks into shots. StartShooting opens a burst and fires its first shot
 * itself; the tick sends the later ones as ShotTimer runs out, both by way of Fire. ChangeWeapon
 * wipes the trigger and burst state they share, so code that keeps shooting across a switch reads
 * bIsShooting first and calls StartShooting afterwards. Event handlers can call back into the
 * component in the middle of a shot, which is why Fire tests the trigger and the weapon again
 * after a broadcast.
 */
#include "Weapons/WeaponComponent.h"

#include "Camera/CameraShake.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Kismet/GameplayStatics.h"
#include "Math/RotationMatrix.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundBase.h"
#include "UObject/Reflection.h"
#include "Weapons/BaseBullet.h"
#include "Weapons/WeaponDefinition.h"

REGISTER_CLASS(UWeaponComponent, "/Script/BrennGame", CLASS_RequiredAPI)
{
	const EPropertyFlags EditReadOnly = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	const EPropertyFlags ReadOnly = CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	const EPropertyFlags ReadWrite = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property(TEXT("BasicWeapon"), &UWeaponComponent::BasicWeapon, EditReadOnly);
	Builder.Property(TEXT("CurrentWeapon"), &UWeaponComponent::CurrentWeapon, EditReadOnly);
	// Scripts can read the two power-up times but not write them; EquipPowerupWeapon sets both
	// together.
	Builder.Property(TEXT("PowerupTotalTime"), &UWeaponComponent::PowerupTotalTime, ReadOnly);
	Builder.Property(TEXT("PowerupTimeRemaining"), &UWeaponComponent::PowerupTimeRemaining, ReadOnly);
	Builder.Property(TEXT("OnRecoilEvent"), &UWeaponComponent::OnRecoilEvent, CPF_BlueprintAssignable);
	Builder.Property(TEXT("OnUpgradedWeaponEquipped"), &UWeaponComponent::OnUpgradedWeaponEquipped, CPF_BlueprintAssignable);
	Builder.Property(TEXT("OnBasicWeaponEquipped"), &UWeaponComponent::OnBasicWeaponEquipped, CPF_BlueprintAssignable);
	Builder.Property(TEXT("OnPreFire"), &UWeaponComponent::OnPreFire, CPF_BlueprintAssignable);
	Builder.Property(TEXT("OnWeaponFired"), &UWeaponComponent::OnWeaponFired, CPF_BlueprintAssignable);
	Builder.Property(TEXT("MuzzleFX"), &UWeaponComponent::MuzzleFX, ReadWrite);
	Builder.Property(TEXT("Ammo"), &UWeaponComponent::Ammo, ReadWrite);
	Builder.Property(TEXT("MaxAmmo"), &UWeaponComponent::MaxAmmo, ReadWrite);
	Builder.Property(TEXT("NoAmmoSound"), &UWeaponComponent::NoAmmoSound, ReadWrite);

	const EFunctionFlags Callable = FUNC_Native | FUNC_Public | FUNC_BlueprintCallable;
	Builder.Function(TEXT("ChangeWeapon"), &UWeaponComponent::ChangeWeapon, Callable, {TEXT("NewWeapon")});
	Builder.Function(
		TEXT("EquipPowerupWeapon"), &UWeaponComponent::EquipPowerupWeapon, Callable, {TEXT("PowerupWeapon"), TEXT("PowerupTime")});
	Builder.Function(TEXT("HaveAmmo"), &UWeaponComponent::HaveAmmo, Callable | FUNC_BlueprintPure);
	Builder.Function(TEXT("RefilAmmo"), &UWeaponComponent::RefilAmmo, Callable);
	Builder.Function(TEXT("StartShooting"), &UWeaponComponent::StartShooting, Callable);
	Builder.Function(TEXT("StopShooting"), &UWeaponComponent::StopShooting, Callable);
}

UWeaponComponent::UWeaponComponent()
{
	// Without ticking, no timer would move: bursts would stop after their first shot and a
	// power-up would never end.
	PrimaryComponentTick.bCanEverTick = true;
	Ammo = 50;
	MaxAmmo = 50;
}

void UWeaponComponent::BeginPlay()
{
	Super::BeginPlay();
}

// A weapon other than the basic one, set here without power-up time left, lasts until the next
// tick, which puts the basic weapon back.
void UWeaponComponent::ChangeWeapon(UWeaponDefinition* NewWeapon)
{
	CurrentWeapon = NewWeapon;
	// The state is cleared before the broadcasts, so a handler sees the new weapon at rest.
	// Clearing BurstCooldown also lets a StartShooting right after the switch go through.
	bIsShooting = false;
	ShotsRemainingInBurst = 0;
	ShotTimer = 0.f;
	BurstCooldown = 0.f;
	if (NewWeapon == BasicWeapon)
	{
		OnBasicWeaponEquipped.Broadcast();
	}
	else if (NewWeapon)
	{
		OnUpgradedWeaponEquipped.Broadcast();
	}
}

void UWeaponComponent::EquipPowerupWeapon(UWeaponDefinition* PowerupWeapon, float PowerupTime)
{
	// Read before ChangeWeapon, which releases the trigger.
	const bool bWasShooting = bIsShooting;
	ChangeWeapon(PowerupWeapon);
	// Set after the switch, so handlers of the equip events still see the times of the previous
	// power-up.
	PowerupTotalTime = PowerupTime;
	PowerupTimeRemaining = PowerupTime;
	if (bWasShooting)
	{
		StartShooting();
	}
}

void UWeaponComponent::StartShooting()
{
	if (BurstCooldown > 0.f || !CurrentWeapon)
	{
		return;
	}
	// Trigger, burst count and cool-down are set before Fire, so a pre-fire handler that stops
	// shooting or changes the weapon has the last word.
	bIsShooting = true;
	ShotsRemainingInBurst = CurrentWeapon->ShotsPerBurst;
	// The cool-down runs from the start of the burst, alongside it.
	BurstCooldown = CurrentWeapon->CooldownBetweenBursts;
	Fire();
}

void UWeaponComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// The timers are not held at 0, as they are compared with 0 and not tested for equality. At
	// most one shot leaves per timer check and lateness is not carried over: with 0.1 s between
	// shots and 0.04 s ticks the timer reads 0.06, 0.02, -0.02, so the next shot leaves after 0.12
	// s.
	ShotTimer -= DeltaTime;
	BurstCooldown -= DeltaTime;
	PowerupTimeRemaining -= DeltaTime;

	// PowerupTimeRemaining starts at 0, so the first tick equips the basic weapon.
	if (PowerupTimeRemaining <= 0.f && CurrentWeapon != BasicWeapon)
	{
		// The switch comes before the shot check, so an expired power-up weapon fires nothing
		// more. When StartShooting fires here, it refills ShotTimer, which keeps the check below
		// from firing again in this tick if TimeBetweenShots is above 0.
		const bool bWasShooting = bIsShooting;
		ChangeWeapon(BasicWeapon);
		if (bWasShooting && BasicWeapon)
		{
			StartShooting();
		}
	}

	// A released trigger fires nothing more of its burst, so Fire is not asked for it.
	if (bIsShooting && ShotTimer <= 0.f && CurrentWeapon &&
		(ShotsRemainingInBurst > 0 || CurrentWeapon->ActionMode == EActionMode::Continous))
	{
		Fire();
	}
}

void UWeaponComponent::Fire()
{
	if (!CurrentWeapon)
	{
		return;
	}
	OnPreFire.Broadcast();
	// A pre-fire handler can cancel the shot by releasing the trigger; no ammunition, burst count
	// or timer has been touched yet.
	if (!bIsShooting)
	{
		return;
	}
	if (Ammo < 1)
	{
		const AActor* Owner = GetOwner();
		const FVector OwnerLocation = Owner ? Owner->GetActorLocation() : FVector::ZeroVector;
		UGameplayStatics::PlaySoundAtLocation(this, NoAmmoSound, OwnerLocation, 1.f, 1.f, 0.f, nullptr, nullptr);
		return;
	}
	// A pre-fire handler may have taken the weapon away while keeping the trigger held.
	UWeaponDefinition* Weapon = CurrentWeapon;
	UWorld* World = GetWorld();
	if (!Weapon || !World)
	{
		return;
	}

	// Taken after OnPreFire, so a handler that moves or turns the owner still affects this shot.
	const FTransform Muzzle = GetComponentTransform();
	const FVector Forward = GetForwardVector();
	// Spread axes: for a level muzzle A is horizontal and B vertical.
	FVector AxisA = Forward ^ FVector(0.f, 0.f, 1.f);
	AxisA.Normalize();
	FVector AxisB = Forward ^ AxisA;
	AxisB.Normalize();

	AActor* Shooter = GetOwner();
	ABaseBullet* ShotBullet = nullptr;
	for (int32 Index = 0; Index < Weapon->BulletsPerShot; ++Index)
	{
		// Each bullet draws its own two angles. With a SpreadStrength of 3 each lies between -3
		// and 3 degrees; AngleB tilts the direction about AxisA, then AngleA swings it about
		// AxisB.
		const float Spread = Weapon->SpreadStrength;
		const float AngleA = -Spread + FMath::FRand() * (2.f * Spread);
		const float AngleB = -Spread + FMath::FRand() * (2.f * Spread);
		const FVector Direction = Forward.RotateAngleAxis(AngleB, AxisA).RotateAngleAxis(AngleA, AxisB);

		// Bullets keep the muzzle's location and scale; the rotation alone is replaced, so that X
		// points along the spread direction.
		FTransform SpawnTransform = Muzzle;
		SpawnTransform.SetRotation(FRotationMatrix::MakeFromX(Direction).ToQuat());
		UClass* BulletClass = Weapon->BulletClass.Get();
		if (!BulletClass)
		{
			continue;
		}
		// The bullet's BeginPlay runs inside the spawn, before it knows its shooter.
		ABaseBullet* Bullet = Cast<ABaseBullet>(World->SpawnActor(BulletClass, &SpawnTransform));
		if (!Bullet)
		{
			continue;
		}
		Bullet->SetOwner(Shooter);
		Bullet->AddActorToIgnore(Shooter);
		Bullet->Definition = Weapon;
		Bullet->ShooterConflictSide = ConflictSide;
		// The first bullet that spawned stands for the whole shot in OnWeaponFired; it stays null
		// when none did.
		if (!ShotBullet)
		{
			ShotBullet = Bullet;
		}
	}

	// Counted once per shot, however many bullets spawned. A continuous weapon goes on below 0,
	// since the tick does not ask for its burst count.
	--ShotsRemainingInBurst;
	ShotTimer = Weapon->TimeBetweenShots;
	OnWeaponFired.Broadcast(ShotBullet);
	// Paid after OnWeaponFired, so handlers see the count before this shot, and a refill made in
	// one is charged too: 50 becomes 49.
	Ammo = FMath::Clamp(Ammo - 1, 0, MaxAmmo);
	// A fired-event handler may have changed the weapon.
	if (CurrentWeapon)
	{
		OnRecoilEvent.Broadcast(CurrentWeapon->CameraShake);
	}
}
