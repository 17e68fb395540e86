/*
 * Implements a fighter that records what happens to it. Damage and deaths are noted and then
 * handed to the base class, while heard noises are only noted. The weapon's fired event leads to
 * MakeShotNoise, which sounds the shot if the fighter is set to be noisy.
 */
#include "GameTestTypes.h"

#include "Engine/DamageEvents.h"
#include "UObject/Reflection.h"
#include "VoxelMeshComponent.h"
#include "Weapons/BaseBullet.h"
#include "Weapons/WeaponComponent.h"

REGISTER_CLASS(ATestFighter, "/Script/BrennGameTests")
{
	Builder.Property(TEXT("Weapon"), &ATestFighter::Weapon);
	Builder.Property(TEXT("Side"), &ATestFighter::Side, CPF_Edit);
	Builder.Property(TEXT("bActsAsPlayer"), &ATestFighter::bActsAsPlayer, CPF_Edit);
	Builder.Property(TEXT("bNoisyWeapon"), &ATestFighter::bNoisyWeapon, CPF_Edit);
	Builder.Function(TEXT("MakeShotNoise"), &ATestFighter::MakeShotNoise, FUNC_Native | FUNC_Protected, {TEXT("ShotBullet")});
}

ATestFighter::ATestFighter()
{
	Weapon = CreateDefaultSubobject<UWeaponComponent>(TEXT("Weapon"));
	Weapon->SetupAttachment(CharacterVoxelMesh);
	// A dynamic delegate binds by function name, so this relies on MakeShotNoise being registered
	// above.
	Weapon->OnWeaponFired.AddDynamic(this, &ATestFighter::MakeShotNoise);
}

void ATestFighter::BeginPlay()
{
	Super::BeginPlay();
	SetSide(Side);
}

void ATestFighter::SetSide(EConflictSide NewSide)
{
	Side = NewSide;
	ConflictSide = NewSide;
	// The weapon holds a side of its own, so all three copies are changed together.
	Weapon->ConflictSide = NewSide;
}

void ATestFighter::SetSenses(float InSightRange, float InHearingRange)
{
	SightRange = InSightRange;
	HearingRange = InHearingRange;
}

void ATestFighter::OnNoiseHeard(ABNBaseCharacter* NoiseMaker, const FVector& Location)
{
	Heard.push_back({NoiseMaker, Location});
}

void ATestFighter::Die_Implementation()
{
	++DieCalls;
	Super::Die_Implementation();
}

float ATestFighter::TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	FVector Direction = FVector::ZeroVector;
	// Only point damage carries a shot direction. The check makes the downcast valid; other kinds
	// are recorded with a zero vector.
	if (DamageEvent.IsOfType(FPointDamageEvent::ClassID))
	{
		Direction = static_cast<const FPointDamageEvent&>(DamageEvent).ShotDirection;
	}
	Damage.push_back({DamageAmount, EventInstigator, DamageCauser, Direction});
	return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
}

void ATestFighter::MakeShotNoise(ABaseBullet* ShotBullet)
{
	(void)ShotBullet;
	if (bNoisyWeapon)
	{
		MakeNoise(GetActorLocation());
	}
}
