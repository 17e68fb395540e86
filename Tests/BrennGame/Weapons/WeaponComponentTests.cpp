/*
 * Checks how a weapon component times its shots, spends ammunition, spreads bullets and changes
 * weapons. The fixture builds definitions in memory and hooks a listener to the component's
 * events; listener and logging bullets write into one shared log, so comparing it with a list of
 * lines checks order as well as content. A typical test equips a definition, presses the trigger
 * and reads the log, the firing times or the ammunition. The first shot of a burst leaves inside
 * StartShooting, so many checks need no tick.
 */
#include "GameTestWorld.h"
#include "WeaponTestTypes.h"

#include "Camera/CameraShake.h"
#include "Components/SphereComponent.h"
#include "Math/CrtRandom.h"
#include "Sound/SoundWave.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

namespace
{
class Weapons : public FGameTestWorld
{
protected:
	void SetUp() override
	{
		FGameTestWorld::SetUp();
		WeaponEventLog().Reset();
		Shooter = AddFighter(EConflictSide::Enemy, FVector::ZeroVector);
		Weapon = Shooter->Weapon;
		Listener = NewObject<UTestWeaponListener>();
		Listener->AddToRoot();
		Listener->Listen(Weapon);
	}

	void TearDown() override
	{
		Listener->RemoveFromRoot();
		// The queue outlives the fixture: draws that a failed test left unused would otherwise
		// steer the random numbers of the next.
		FCrtRandom::ClearQueuedValuesForTest();
		FGameTestWorld::TearDown();
	}

	// With the default times of zero a weapon can fire again at the next press without a tick
	// between, which the table tests rely on. The bullet class puts its spawns in the event log.
	UWeaponDefinition* MakeWeapon(int32 ShotsPerBurst = 1, float TimeBetweenShots = 0.f, float Cooldown = 0.f)
	{
		UWeaponDefinition* Definition = NewObject<UWeaponDefinition>(GetTransientPackage());
		Definition->ShotsPerBurst = ShotsPerBurst;
		Definition->TimeBetweenShots = TimeBetweenShots;
		Definition->CooldownBetweenBursts = Cooldown;
		Definition->BulletClass = ATestLoggingBullet::StaticClass();
		return Definition;
	}

	// Makes Definition the basic weapon and lets the first tick equip it.
	void Equip(UWeaponDefinition* Definition)
	{
		Weapon->BasicWeapon = Definition;
		Tick();
		// Drops the BasicEquipped line the tick has just added, so a test's log starts with its
		// own events.
		WeaponEventLog().Reset();
	}

	TArray<ABaseBullet*> Bullets() const { return GetActorsOf<ABaseBullet>(); }

	// Each shot leaves on the first frame at which TimeBetweenShots has run out since the one before
	// (the frame after, when the frames summed in single precision fall a hair short of it).
	void ExpectSpacedBy(float TimeBetweenShots) const
	{
		// With fewer than two shots the loop checks nothing, so the callers test the number of
		// shots themselves.
		for (int32 Index = 1; Index < Listener->FiredAt.Num(); ++Index)
		{
			const float Gap = Listener->FiredAt[Index] - Listener->FiredAt[Index - 1];
			EXPECT_GE(Gap, TimeBetweenShots - 1e-4f) << Index;
			EXPECT_LE(Gap, TimeBetweenShots + FixedStep + 1e-4f) << Index;
		}
	}

	ATestFighter* Shooter = nullptr;
	UWeaponComponent* Weapon = nullptr;
	UTestWeaponListener* Listener = nullptr;
};
} // namespace

TEST_F(Weapons, OneShotRaisesPreFireSpawnsItsBulletsThenRaisesFiredAndRecoil)
{
	UWeaponDefinition* Rifle = MakeWeapon();
	Rifle->BulletsPerShot = 2;
	Rifle->CameraShake = UCameraShake::StaticClass();
	Equip(Rifle);

	// Runs inside the fired event, before StartShooting returns. The log below shows the bullets
	// without owner and definition in BeginPlay; here they must have both, which pins the
	// assignment between spawn and event.
	Listener->DuringFired = [this]
	{
		for (ABaseBullet* Bullet : Bullets())
		{
			EXPECT_EQ(Bullet->GetOwner(), Shooter) << "owner, ignore entry, definition and side are set after the spawn";
			EXPECT_TRUE(Bullet->GetCollisionMeshComponent()->MoveIgnoreActors.Contains(Shooter));
			EXPECT_EQ(Bullet->Definition, Weapon->CurrentWeapon);
			EXPECT_EQ(Bullet->ShooterConflictSide, EConflictSide::Enemy);
		}
	};
	Weapon->StartShooting();
	const TArray<ABaseBullet*> Shot = Bullets();
	ASSERT_EQ(Shot.Num(), 2);
	EXPECT_EQ(WeaponEventLog(),
		(TArray<FString>{TEXT("PreFire"), TEXT("BeginPlay ") + Shot[0]->GetName() + TEXT(" owner=none definition=none"),
			TEXT("BeginPlay ") + Shot[1]->GetName() + TEXT(" owner=none definition=none"),
			TEXT("Fired ") + Shot[0]->GetName() + TEXT(" ammo=50"), TEXT("Recoil CameraShake")}))
		<< "the fired event carries the first bullet and sees the ammunition before the shot";
	EXPECT_EQ(Weapon->Ammo, 49);
}

TEST_F(Weapons, AShotThatCannotLeaveRaisesOnlyWhatComesBeforeItsCheck)
{
	USoundWave* Click = NewObject<USoundWave>(GetTransientPackage());
	// The rows follow the order of the checks: without a weapon not even PreFire is raised, while
	// a released trigger and an empty magazine are found after it. The empty magazine also clicks.
	const struct
	{
		const char* Name;
		bool bWeapon;
		bool bPress; // StartShooting, else Fire with the trigger released
		int32 Ammo;
		TArray<FString> Log;
		int32 Clicks;
	} Cases[] = {
		{"no current weapon", false, true, 50, {}, 0},
		{"the trigger is released", true, false, 50, {TEXT("PreFire")}, 0},
		{"no ammunition", true, true, 0, {TEXT("PreFire")}, 1},
	};
	Shooter->SetActorLocation(FVector(10.f, 20.f, 30.f));
	Weapon->NoAmmoSound = Click;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Changing the weapon releases the trigger, so the second row's direct Fire call meets a
		// released one. The reset below wipes the equip event this may raise.
		Weapon->ChangeWeapon(Case.bWeapon ? MakeWeapon() : nullptr);
		Weapon->Ammo = Case.Ammo;
		Audio->ClearPlayedSounds();
		WeaponEventLog().Reset();
		Case.bPress ? Weapon->StartShooting() : Weapon->Fire();
		EXPECT_EQ(WeaponEventLog(), Case.Log);
		EXPECT_EQ(Bullets().Num(), 0);
		EXPECT_EQ(Weapon->Ammo, Case.Ammo);
		ASSERT_EQ(Audio->CountPlayed(Click), Case.Clicks);
		if (Case.Clicks)
		{
			EXPECT_TRUE(Audio->GetPlayedSounds()[0].Location.Equals(FVector(10.f, 20.f, 30.f))) << "at the shooter";
		}
	}
}

TEST_F(Weapons, EveryShotCostsOneUnitClampedToTheMagazine)
{
	// A shot takes one unit and the result is cut to MaxAmmo: 80 - 1 = 79 becomes 50, while 50 - 1
	// = 49 stays.
	const struct
	{
		int32 Ammo;
		int32 MaxAmmo;
		bool bHaveAmmo;
		int32 After;
	} Cases[] = {
		{50, 50, true, 49},
		{2, 50, true, 1},
		{1, 50, false, 0}, // NOTE: the last unit still fires although HaveAmmo says no
		{80, 50, true, 50},
	};
	Equip(MakeWeapon());
	for (const auto& Case : Cases)
	{
		Weapon->Ammo = Case.Ammo;
		Weapon->MaxAmmo = Case.MaxAmmo;
		EXPECT_EQ(Weapon->HaveAmmo(), Case.bHaveAmmo) << Case.Ammo;
		Weapon->StartShooting();
		EXPECT_EQ(Weapon->Ammo, Case.After) << Case.Ammo;
	}
	Weapon->RefilAmmo();
	EXPECT_EQ(Weapon->Ammo, 50);
}

TEST_F(Weapons, ABurstOfThreeLeavesAtThePressAndAFifthAndTwoFifthsOfASecondLater)
{
	UWeaponDefinition* Rifle = MakeWeapon(3, 0.2f, 1.f);
	Rifle->BulletClass = nullptr;
	Equip(Rifle);
	const float Pressed = GetWorld()->GetTimeSeconds();
	Weapon->StartShooting();
	Tick(30); // half a second
	ASSERT_EQ(Listener->FiredAt.Num(), 3);
	EXPECT_EQ(Listener->FiredAt[0], Pressed);
	ExpectSpacedBy(0.2f);
	EXPECT_EQ(Listener->FiredBullets[0], nullptr) << "no bullet class: the shot goes on without a bullet";

	Weapon->StartShooting();
	Tick(12);
	EXPECT_EQ(Listener->FiredAt.Num(), 3) << "a press while the burst cool-down runs is ignored";
	// 30 + 12 + 24 = 66 frames make 1.1 seconds since the first press, so the cool-down must run
	// from the start of the burst; counted from the last shot at 0.4 seconds it would last until
	// 1.4. The ignored press must not restart it either.
	Tick(24);
	Weapon->StartShooting();
	EXPECT_EQ(Listener->FiredAt.Num(), 4) << "after the cool-down a press fires at once";
}

TEST_F(Weapons, AShotOfFiveBulletsRaisesOneFiredEventWithTheFirst)
{
	UWeaponDefinition* Shotgun = MakeWeapon();
	Shotgun->BulletsPerShot = 5;
	Equip(Shotgun);
	Weapon->StartShooting();
	const TArray<ABaseBullet*> Shot = Bullets();
	ASSERT_EQ(Shot.Num(), 5);
	ASSERT_EQ(Listener->FiredBullets.Num(), 1);
	EXPECT_EQ(Listener->FiredBullets[0], Shot[0]);
	EXPECT_EQ(WeaponEventLog().FilterByPredicate([](const FString& Line) { return Line.StartsWith(TEXT("Recoil")); }).Num(), 1);
	EXPECT_EQ(Weapon->Ammo, 49);
}

TEST_F(Weapons, SpreadTurnsEachBulletByTwoDrawsAboutTheVerticalThenTheHorizontalAxis)
{
	UWeaponDefinition* Rifle = MakeWeapon();
	Equip(Rifle);
	Shooter->SetActorRotation(FRotator(0.f, 30.f, 0.f));
	Weapon->StartShooting();
	ASSERT_EQ(Bullets().Num(), 1);
	EXPECT_TRUE(Bullets()[0]->GetActorForwardVector().Equals(Weapon->GetForwardVector(), 1e-5f)) << "no spread: along the muzzle";
	// Removed so that the next shot's bullet is again the sole one, at index 0.
	Bullets()[0]->Destroy();

	Shooter->SetActorRotation(FRotator(0.f, 0.f, 0.f));
	Rifle->SpreadStrength = 10.f;
	// Draws run from 0 to 32767 and spread over -10 to 10 degrees. The middle one gives 16384 /
	// 32767 * 20 - 10, about 0.0003 degrees, which the tolerance takes as zero.
	const struct
	{
		int32 First;
		int32 Second;
		float AbsYaw;
		float AbsPitch;
	} Cases[] = {
		{32767, 16384, 10.f, 0.f}, // the first draw turns about the vertical axis
		{0, 16384, 10.f, 0.f},
		{16384, 32767, 0.f, 10.f}, // the second about the horizontal one
		{16384, 0, 0.f, 10.f},
	};
	float Yaws[2] = {0.f, 0.f};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const auto& Case = Cases[Index];
		FCrtRandom::QueueValuesForTest({Case.First, Case.Second});
		Weapon->StartShooting();
		ASSERT_EQ(Bullets().Num(), 1);
		const FRotator Direction = Bullets()[0]->GetActorRotation();
		EXPECT_NEAR(FMath::Abs(Direction.Yaw), Case.AbsYaw, 1e-2f) << Index;
		EXPECT_NEAR(FMath::Abs(Direction.Pitch), Case.AbsPitch, 1e-2f) << Index;
		if (Index < 2)
		{
			Yaws[Index] = Direction.Yaw;
		}
		Bullets()[0]->Destroy();
	}
	EXPECT_NEAR(Yaws[0], -Yaws[1], 1e-3f) << "the two ends of the range turn opposite ways";
}

TEST_F(Weapons, AContinousWeaponFiresWhileTheTriggerIsHeld)
{
	UWeaponDefinition* Hose = Load<UWeaponDefinition>(TEXT("/Game/Weapons/DA_TestHose.DA_TestHose"));
	ASSERT_NE(Hose, nullptr);
	EXPECT_EQ(Hose->ActionMode, EActionMode::Continous) << "saved as \"Continous\"";
	EXPECT_EQ(Hose->ShotsPerBurst, 1);
	Equip(Hose);
	Weapon->StartShooting();
	Tick(60);
	// A shot is due after 6 frames, or 7 when rounding falls short. Even at 7 throughout, shots at
	// frames 0, 7 and so on up to 56 make 9.
	EXPECT_GE(Listener->FiredAt.Num(), 9);
	ExpectSpacedBy(0.1f);
	Weapon->StopShooting();
	const int32 Fired = Listener->FiredAt.Num();
	Tick(30);
	EXPECT_EQ(Listener->FiredAt.Num(), Fired);
}

TEST_F(Weapons, TheFirstTickEquipsTheBasicWeaponAndPowerUpsReturnToIt)
{
	// Both cool-downs of 5 seconds outlast the test, so a shot right after a change of weapon
	// shows that the change, not elapsed time, made it possible.
	UWeaponDefinition* Basic = MakeWeapon(1, 0.f, 5.f);
	UWeaponDefinition* Powerup = MakeWeapon(1, 0.1f, 5.f);
	Basic->BulletClass = Powerup->BulletClass = nullptr;
	Weapon->BasicWeapon = Basic;
	Weapon->StartShooting();
	EXPECT_TRUE(WeaponEventLog().IsEmpty()) << "no weapon before the first tick";
	Tick();
	EXPECT_EQ(WeaponEventLog(), TArray<FString>{TEXT("BasicEquipped")});
	EXPECT_EQ(Weapon->CurrentWeapon, Basic);

	// While the basic weapon's cool-down runs, a power-up starts its own burst at once.
	Weapon->StartShooting();
	WeaponEventLog().Reset();
	Weapon->EquipPowerupWeapon(Powerup, 0.5f);
	EXPECT_EQ(
		WeaponEventLog(), (TArray<FString>{TEXT("UpgradedEquipped"), TEXT("PreFire"), TEXT("Fired none ammo=49"), TEXT("Recoil none")}));
	EXPECT_EQ(Weapon->PowerupTotalTime, 0.5f);
	EXPECT_TRUE(Weapon->IsShooting());

	// Its time out, the basic weapon comes back with the trigger still held.
	WeaponEventLog().Reset();
	// 31 frames are just over the half second. The power-up's own cool-down holds it to one shot,
	// so the basic weapon's shot on return sees 48.
	Tick(31);
	EXPECT_EQ(Weapon->CurrentWeapon, Basic);
	EXPECT_EQ(WeaponEventLog(), (TArray<FString>{TEXT("BasicEquipped"), TEXT("PreFire"), TEXT("Fired none ammo=48"), TEXT("Recoil none")}));
	EXPECT_LT(Weapon->PowerupTimeRemaining, 0.f);

	Weapon->EquipPowerupWeapon(Powerup, 0.f);
	Tick();
	EXPECT_EQ(Weapon->CurrentWeapon, Basic) << "a power-up of no time lasts until the next tick";
}

TEST_F(Weapons, ChangingWeaponsReleasesTheTriggerAndTellsWhichKindCame)
{
	UWeaponDefinition* Basic = MakeWeapon();
	// The event is chosen by comparing the new weapon with BasicWeapon. So null counts as basic
	// when no basic weapon is set, and null with one set raises neither event.
	const struct
	{
		const char* Name;
		UWeaponDefinition* BasicWeapon;
		UWeaponDefinition* NewWeapon;
		TArray<FString> Log;
	} Cases[] = {
		{"the basic weapon", Basic, Basic, {TEXT("BasicEquipped")}},
		{"another weapon", Basic, MakeWeapon(), {TEXT("UpgradedEquipped")}},
		{"none while a basic weapon is set", Basic, nullptr, {}},
		{"none without a basic weapon", nullptr, nullptr, {TEXT("BasicEquipped")}},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Weapon->BasicWeapon = Case.BasicWeapon;
		// Starts the row with a weapon in hand and the trigger held, so the release checked below
		// comes from the second change.
		Weapon->ChangeWeapon(Basic);
		Weapon->StartShooting();
		WeaponEventLog().Reset();
		Weapon->ChangeWeapon(Case.NewWeapon);
		EXPECT_EQ(WeaponEventLog(), Case.Log);
		EXPECT_EQ(Weapon->CurrentWeapon, Case.NewWeapon);
		EXPECT_FALSE(Weapon->IsShooting());
	}
}
