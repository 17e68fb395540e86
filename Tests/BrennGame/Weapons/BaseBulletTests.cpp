/*
 * Checks what a bullet does when it stops, bounces, loses its shooter or runs out of life. One
 * test fires through the weapon component and ticks the world. The others build a bullet by hand
 * and, for impacts, broadcast the movement component's stop or bounce delegate with a made-up hit,
 * so the handlers run inside the broadcast. The outcome is then read from the target's damage or
 * health, the effects and sounds counted, and whether the bullet is still valid.
 */
#include "AITestTypes.h"
#include "GameTestWorld.h"
#include "WeaponTestTypes.h"

#include "Components/SphereComponent.h"
#include "Particles/ParticleSystem.h"
#include "Physics/ProjectileMovementComponent.h"
#include "Sound/SoundWave.h"
#include "UObject/Class.h"
#include "Weapons/WeaponComponent.h"
#include "Weapons/WeaponDefinition.h"

namespace
{
class Bullets : public FGameTestWorld
{
protected:
	void SetUp() override
	{
		FGameTestWorld::SetUp();
		Rifle = Load<UWeaponDefinition>(TEXT("/Game/Weapons/DA_TestRifle.DA_TestRifle"));
		ASSERT_NE(Rifle, nullptr);
		// Rooting keeps the definition alive through garbage collection, which one test forces;
		// the fixture's raw pointer would not. The effects and sounds below need the same.
		Rifle->AddToRoot();
		for (UParticleSystem** Effect : {&Sparks, &Blood})
		{
			*Effect = NewObject<UParticleSystem>(GetTransientPackage());
			(*Effect)->AddToRoot();
		}
		for (USoundWave** Sound : {&Ping, &Splat})
		{
			*Sound = NewObject<USoundWave>(GetTransientPackage());
			(*Sound)->AddToRoot();
		}
		Shooter = AddFighter(EConflictSide::Player, FVector::ZeroVector);
	}

	void TearDown() override
	{
		for (UObject* Object : std::initializer_list<UObject*>{Rifle, Sparks, Blood, Ping, Splat})
		{
			Object->RemoveFromRoot();
		}
		FGameTestWorld::TearDown();
	}

	// A bullet of the rifle's data class as the rifle leaves it: the shooter's, with the shooter's side.
	ABaseBullet* AddBullet(UClass* Class = nullptr)
	{
		ABaseBullet* Bullet = Spawn<ABaseBullet>(Class ? Class : Rifle->BulletClass.Get(), FVector(0.f, 0.f, 0.f));
		Bullet->SetOwner(Shooter);
		// The bullet starts at the origin, where the shooter stands, so without this entry it
		// could hit its own shooter.
		Bullet->AddActorToIgnore(Shooter);
		Bullet->Definition = Rifle;
		Bullet->ShooterConflictSide = Shooter->GetConflictSide();
		Bullet->HitFX = Sparks;
		Bullet->EnemyHitFX = Blood;
		Bullet->HitSound = Ping;
		Bullet->HitEnemySound = Splat;
		return Bullet;
	}

	// A blocking hit on Actor, made by hand. Location and ImpactPoint lie 5 cm apart, at x 300 and
	// 305, so a test can tell which of the two a handler used.
	static FHitResult HitOn(AActor* Actor)
	{
		FHitResult Hit(FVector(0.f, 0.f, 0.f), FVector(1000.f, 0.f, 0.f));
		Hit.bBlockingHit = true;
		Hit.Location = FVector(300.f, 0.f, 0.f);
		Hit.ImpactPoint = FVector(305.f, 0.f, 0.f);
		Hit.Actor = Actor;
		return Hit;
	}

	int32 Played(const USoundBase* Sound) const { return Audio->CountPlayed(Sound); }
	// Reads the health through reflection, so one base-class pointer serves AI characters and
	// fighters alike. The property has to be registered under exactly this name and as a float.
	static float HealthOf(ABNBaseCharacter* Character)
	{
		return *Character->GetClass()->FindPropertyByName(FName(TEXT("CurrentHealth")))->ContainerPtrToValuePtr<float>(Character);
	}

	UWeaponDefinition* Rifle = nullptr;
	UParticleSystem* Sparks = nullptr;
	UParticleSystem* Blood = nullptr;
	USoundWave* Ping = nullptr;
	USoundWave* Splat = nullptr;
	ATestFighter* Shooter = nullptr;
};
} // namespace

TEST_F(Bullets, ABulletFiredAtAnEnemyStopsOnItAndDealsTheWeaponsDamageCausedByTheShooter)
{
	AddWall(FVector(0.f, 0.f, -138.f), FVector(2000.f, 2000.f, 50.f)); // the floor under their feet
	ATestFighter* Enemy = AddFighter(EConflictSide::Enemy, FVector(600.f, 0.f, 0.f));
	Shooter->Weapon->BasicWeapon = Rifle;
	Tick();
	Shooter->Weapon->StartShooting();
	// The first bullet leaves inside StartShooting, so releasing right after it keeps the rest of
	// the burst from following and the enemy takes one hit.
	Shooter->Weapon->StopShooting(); // one bullet of the burst
	// Weak, because the bullet is destroyed during the ticks below and the last check must see it
	// as gone.
	TWeakObjectPtr<ABaseBullet> Bullet = GetActorsOf<ABaseBullet>()[0];
	EXPECT_EQ(Bullet->GetCollisionMeshComponent()->GetCollisionResponseToChannel(ECC_Pawn), ECR_Block)
		<< "the data class gives the sphere a blocking profile";
	Tick(20);
	ASSERT_EQ(Enemy->Damage.size(), 1u);
	// Damage is recorded as a change of health: 25 points read as -25 and leave 75 of 100.
	EXPECT_EQ(Enemy->Damage[0].Amount, -25.f);
	EXPECT_EQ(Enemy->Damage[0].Causer, Shooter);
	EXPECT_EQ(Enemy->Damage[0].Instigator, Shooter->GetController());
	EXPECT_TRUE(Enemy->Damage[0].ShotDirection.Equals(Shooter->GetActorForwardVector()));
	EXPECT_EQ(Enemy->GetHealth(), 75.f);
	EXPECT_FALSE(Bullet.IsValid()) << "destroyed on its stop";
	EXPECT_TRUE(Shooter->Damage.empty()) << "it passed through its shooter";
}

TEST_F(Bullets, AStopDamagesOnlyCharactersOfAnotherSideAndEndsAsItsSettingsSay)
{
	const struct
	{
		const char* Name;
		EConflictSide TargetSide; // Num: a wall
		bool bDestroyAfter;
		float Damage;
	} Cases[] = {
		{"an enemy", EConflictSide::Enemy, true, -25.f},
		{"a neutral character is everybody's enemy", EConflictSide::Neutral, true, -25.f},
		{"a friend", EConflictSide::Player, true, 0.f},
		{"a wall", EConflictSide(255), true, 0.f},
		{"an enemy, the bullet kept", EConflictSide::Enemy, false, -25.f},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		AActor* Target = Case.TargetSide == EConflictSide(255) ? static_cast<AActor*>(AddWall(FVector(400.f, 0.f, 0.f), FVector(50.f)))
															   : AddFighter(Case.TargetSide, FVector(400.f, 0.f, 0.f));
		ABaseBullet* Bullet = AddBullet();
		Bullet->ShouldBeDestroyedAfterCollision = Case.bDestroyAfter;
		// If the factor were applied, the rows that deal damage would read -50 instead of -25.
		Bullet->DamageMultiplierFromScaling = 2.f; // never scales the damage
		Audio->ClearPlayedSounds();
		// Effects of earlier cases may still be in the world, so the checks compare with the count
		// before the broadcast.
		const int32 SparksBefore = CountEffects(Sparks);

		Bullet->GetProjectileMovement()->OnProjectileStop.Broadcast(HitOn(Target));
		ATestFighter* Fighter = Cast<ATestFighter>(Target);
		EXPECT_EQ(Fighter && !Fighter->Damage.empty() ? Fighter->Damage[0].Amount : 0.f, Case.Damage);
		EXPECT_EQ(Played(Ping), 1);
		ASSERT_EQ(Audio->GetPlayedSounds().Num(), 1);
		EXPECT_EQ(Audio->GetPlayedSounds()[0].Location, FVector(300.f, 0.f, 0.f)) << "at the sphere's centre, not the surface";
		ASSERT_EQ(CountEffects(Sparks) - SparksBefore, 1);
		EXPECT_EQ(FindEffects(Sparks).Last()->GetComponentLocation(), FVector(300.f, 0.f, 0.f));
		EXPECT_EQ(IsValid(Bullet), !Case.bDestroyAfter);
		Target->Destroy();
		if (IsValid(Bullet))
		{
			Bullet->Destroy();
		}
	}
}

TEST_F(Bullets, ABounceDamagesEnemiesShowsFastHitsAndEndsOnComputerControlledCharacters)
{
	// The rows separate two rules. Sparks and the hit sound need a speed above 500: 500 shows
	// nothing, 501 does. The enemy effects and the bullet's end depend on hitting an AI character,
	// not on its side: the friendly one takes no damage yet ends the bullet, while the enemy
	// fighter is damaged and the bullet goes on.
	const struct
	{
		const char* Name;
		EConflictSide TargetSide; // 255: a wall
		bool bAI;                 // an AI character, else a character of the tests
		float Speed;
		float Damage;
		bool bHitEffects;
		bool bEnemyEffects;
		bool bDestroyed;
	} Cases[] = {
		{"a wall at exactly the threshold", EConflictSide(255), false, 500.f, 0.f, false, false, false},
		{"a wall above it", EConflictSide(255), false, 501.f, 0.f, true, false, false},
		{"an AI character of the shooter's side", EConflictSide::Player, true, 900.f, 0.f, true, true, true},
		{"an AI enemy", EConflictSide::Enemy, true, 400.f, -25.f, false, true, true},
		{"an enemy the player controls", EConflictSide::Enemy, false, 900.f, -25.f, true, false, false},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FVector Where(400.f, 0.f, 0.f);
		ABNBaseCharacter* Character = nullptr;
		if (Case.bAI)
		{
			ATestAICharacter* AI = Spawn<ATestAICharacter>(Where);
			AI->SpawnDefaultController();
			AI->SetSide(Case.TargetSide);
			Character = AI;
		}
		else if (Case.TargetSide != EConflictSide(255))
		{
			Character = AddFighter(Case.TargetSide, Where);
		}
		AActor* Target = Character ? static_cast<AActor*>(Character) : AddWall(Where, FVector(50.f));
		ABaseBullet* Bullet = AddBullet();
		Audio->ClearPlayedSounds();
		const int32 SparksBefore = CountEffects(Sparks);
		const int32 BloodBefore = CountEffects(Blood);

		// The speed lies on the Y axis, so a handler that looked at the X part alone would miss
		// the fast hits.
		Bullet->GetProjectileMovement()->OnProjectileBounce.Broadcast(HitOn(Target), FVector(0.f, Case.Speed, 0.f));
		EXPECT_EQ(Character ? HealthOf(Character) - 100.f : 0.f, Case.Damage);
		EXPECT_EQ(CountEffects(Sparks) - SparksBefore, Case.bHitEffects ? 1 : 0);
		EXPECT_EQ(Played(Ping), Case.bHitEffects ? 1 : 0);
		EXPECT_EQ(CountEffects(Blood) - BloodBefore, Case.bEnemyEffects ? 1 : 0);
		EXPECT_EQ(Played(Splat), Case.bEnemyEffects ? 1 : 0);
		EXPECT_EQ(IsValid(Bullet), !Case.bDestroyed);
		Target->Destroy();
		if (IsValid(Bullet))
		{
			Bullet->Destroy();
		}
	}
}

TEST_F(Bullets, AnEnemyHitByABulletThatLostItsShooterEndsTheHandlerWithNothing)
{
	const struct
	{
		const char* Name;
		bool bShooterGone;
		bool bShooterUncontrolled;
		bool bDefinitionGone;
	} Cases[] = {
		{"the shooter is gone", true, false, false},
		{"the shooter has no controller", false, true, false},
		{"no definition", false, false, true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// A fresh shooter for the case, since the one before may be destroyed or without its
		// controller; AddBullet takes owner and side from this member.
		Shooter = AddFighter(EConflictSide::Player, FVector::ZeroVector);
		ATestFighter* Enemy = AddFighter(EConflictSide::Enemy, FVector(400.f, 0.f, 0.f));
		ABaseBullet* Bullet = AddBullet();
		if (Case.bShooterGone)
		{
			Shooter->Destroy();
			// The collection clears the bullet's reference to the destroyed shooter, so the
			// handlers meet a null owner.
			CollectGarbageNow();
			EXPECT_EQ(Bullet->GetOwner(), nullptr);
		}
		if (Case.bShooterUncontrolled)
		{
			Shooter->GetController()->UnPossess();
		}
		if (Case.bDefinitionGone)
		{
			Bullet->Definition = nullptr;
		}
		Audio->ClearPlayedSounds();
		Bullet->GetProjectileMovement()->OnProjectileStop.Broadcast(HitOn(Enemy));
		// The stop must leave the bullet alive for this second broadcast to reach it. At 900,
		// above the threshold of 500, a handler that went on would show sparks and play a sound.
		Bullet->GetProjectileMovement()->OnProjectileBounce.Broadcast(HitOn(Enemy), FVector(900.f, 0.f, 0.f));
		EXPECT_TRUE(Enemy->Damage.empty());
		EXPECT_TRUE(Audio->GetPlayedSounds().IsEmpty());
		EXPECT_EQ(CountEffects(Sparks), 0);
		EXPECT_TRUE(IsValid(Bullet)) << "a stopped bullet stays where it stopped";
		EXPECT_EQ(Bullet->GetActorLocation(), FVector::ZeroVector);
		Bullet->Destroy();
		Enemy->Destroy();
	}
}

TEST_F(Bullets, AScriptSubclassReceivesEveryStopThatGetsPastTheDamageRule)
{
	FHitResult Seen;
	int32 Calls = 0;
	UClass* Script = UClass::CreateRuntimeSubclass(Rifle->BulletClass.Get(), TEXT("BP_TestBullet_Scripted_C"));
	Script->AddFunctionOverride(TEXT("BlueprintOnProjectileStop"),
		[&](UObject* Self, void* Parms)
		{
			++Calls;
			UFunction* Event = Self->FindFunctionChecked(FName(TEXT("BlueprintOnProjectileStop")));
			// Parms is the raw parameter block of the call. Looking the parameter up by name finds
			// its place in the block, and the copy lets the hit be checked after the broadcast.
			Seen = *Event->FindPropertyByName(FName(TEXT("ImpactResult")))->ContainerPtrToValuePtr<FHitResult>(Parms);
		});
	ATestBlockActor* Wall = AddWall(FVector(400.f, 0.f, 0.f), FVector(50.f));
	ABaseBullet* Bullet = AddBullet(Script);
	Bullet->GetProjectileMovement()->OnProjectileStop.Broadcast(HitOn(Wall));
	EXPECT_EQ(Calls, 1);
	EXPECT_EQ(Seen.GetActor(), Wall);
	EXPECT_EQ(Seen.Location, FVector(300.f, 0.f, 0.f));
}

TEST_F(Bullets, ABulletThatHitsNothingEndsWithTheLifeSpanItsDataClassGives)
{
	TWeakObjectPtr<ABaseBullet> Bullet = AddBullet();
	EXPECT_FLOAT_EQ(Bullet->InitialLifeSpan, 3.f);
	// At 60 frames a second, 170 frames are about 2.83 seconds and 190 about 3.17, one on each
	// side of the 3-second life span.
	Tick(170);
	EXPECT_TRUE(Bullet.IsValid());
	Tick(20);
	EXPECT_FALSE(Bullet.IsValid());
}
