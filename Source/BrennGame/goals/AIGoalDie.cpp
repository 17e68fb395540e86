/*
 * Handles dying in two parts: Start does the one-time work and the tick shrinks the model at the
 * very end. They are linked by the actor's own life span, which Start sets and the shrink reads
 * back, so the goal needs no timer of its own.
 */
#include "goals/AIGoalDie.h"

#include "AICharacter.h"
#include "Components/CapsuleComponent.h"
#include "UObject/Reflection.h"
#include "Weapons/WeaponComponent.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalDie, "/Script/BrennGame", CLASS_Config)
{
	Builder.Config(TEXT("Game"));
	Builder.Property(TEXT("LifeSpan"), &UAIGoalDie::LifeSpan, CPF_Config | CPF_Protected);
	Builder.Property(TEXT("ScaleInterpTime"), &UAIGoalDie::ScaleInterpTime, CPF_Config | CPF_Protected);
}

void UAIGoalDie::Start()
{
	Super::Start();
	AAICharacter* Character = GetOwner();
	if (UCapsuleComponent* Capsule = Character->GetCapsuleComponent())
	{
		Capsule->SetCollisionResponseToChannel(ECC_Pawn, ECR_Ignore);
		Capsule->SetCollisionResponseToChannel(ECC_GameTraceChannel2, ECR_Ignore);
		Capsule->SetCollisionResponseToChannel(ECC_GameTraceChannel3, ECR_Ignore);
	}
	StopCharacter(Character);
	if (UWeaponComponent* Weapon = Character->GetWeaponComponent())
	{
		// A trigger still held would let the weapon component go on firing from its own tick.
		Weapon->StopShooting();
	}
	Character->SetLifeSpan(LifeSpan);
}

void UAIGoalDie::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	UpdateDeathShrink(DeltaTime);
}

void UAIGoalDie::UpdateDeathShrink(float DeltaTime)
{
	(void)DeltaTime;
	AAICharacter* Character = GetOwner();
	if (!Character || !Character->IsValidLowLevel())
	{
		return;
	}
	const float Remaining = Character->GetLifeSpan();
	if (Remaining < 0.1f)
	{
		// Maps the last 0.1 s to 1 down to 0, so the scale starts near 1 without a jump: 0.05 s
		// left give 0.5 and a scale of about 0.25.
		const float Tenths = Remaining * 10.f;
		// NOTE: the factor is the float nearest 0.9999999 (0.99999988); the addend keeps the scale above 0.
		const float Scale = Tenths * Tenths * 0.9999999f + 0.0000001f;
		if (USceneComponent* Pivot = Character->GetMeshRotationPivot())
		{
			Pivot->SetRelativeScale3D(FVector(Scale, Scale, Scale));
		}
	}
}
