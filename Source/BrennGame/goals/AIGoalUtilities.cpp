/*
 * Supplies the goals with random draws, target lookup, turning, stopping and burst timing. The
 * random helpers all build on RandomUnit, so they share its 15-bit steps and its inclusive upper
 * end. Nothing is stored here: AdvanceBurst works on a flag and a timer that belong to its caller.
 */
#include "goals/AIGoalUtilities.h"

#include "AICharacter.h"
#include "AIController.h"
#include "Weapons/WeaponComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Character.h"
#include "Physics/CharacterMovementComponent.h"

namespace
{
float RandomUnit()
{
	return float(FMath::Rand()) * (1.f / 32767.f);
}
} // namespace

bool RandomChance(float Probability)
{
	const float Draw = RandomUnit();
	// Without the first test a draw of 0 would let a probability of 0 succeed.
	return Draw > 0.f && Probability >= Draw;
}

int32 RandomIndex(int32 Count)
{
	// With a Count of 3, r = 0.5 gives 1, and r = 1 gives 3, which is capped to 2. A Count of 0
	// gives -1, so callers check for an empty list first.
	return FMath::Min(Count - 1, int32(RandomUnit() * float(Count)));
}

float RandomInRange(const FVector2D& Range)
{
	return Range.X + RandomUnit() * (Range.Y - Range.X);
}

void TurnTowards(AActor* Actor, const FVector& Location, float DeltaTime)
{
	if (!Actor)
	{
		return;
	}
	const FRotator Current = Actor->GetActorRotation();
	// A frame of 0.05 s covers 0.05 * 6 = 30% of the remaining angle.
	const FRotator Towards = FMath::RInterpTo(Current, (Location - Actor->GetActorLocation()).Rotation(), DeltaTime, 6.f);
	Actor->SetActorRotation(FRotator(Current.Pitch, Towards.Yaw, Current.Roll));
}

ABNBaseCharacter* GetLiveTarget(const AAICharacter* Character)
{
	ABNBaseCharacter* Target = Character ? Character->GetTarget() : nullptr;
	return IsValid(Target) ? Target : nullptr;
}

FString FloatToTextWithDecimals(const float& Value, int32 Decimals)
{
	const FString Text = FString::SanitizeFloat(double(Value));
	int32 Point = INDEX_NONE;
	if (Text.IsEmpty() || !Text.FindChar(TEXT('.'), Point))
	{
		return Text;
	}
	// For "12.3456" with 2 decimals Point is 2, so 5 characters stay. The minimum covers texts
	// with fewer digits.
	return Text.Left(FMath::Min(Text.Len(), Point + Decimals + 1));
}

void StopCharacter(ACharacter* Character)
{
	if (!Character)
	{
		return;
	}
	if (UCharacterMovementComponent* Movement = Character->GetCharacterMovement())
	{
		Movement->StopMovementImmediately();
	}
	if (AAIController* Controller = Cast<AAIController>(Character->GetController()))
	{
		Controller->StopMovement();
	}
}

void AdvanceBurst(AAICharacter* Character, bool& bShooting, float& ShootTimer, const FVector2D& ShootingTime, const FVector2D& RestingTime)
{
	if (ShootTimer > 0.f)
	{
		return;
	}
	bShooting = !bShooting;
	// The caller counts the timer down. A new phase replaces what is left, so an overshoot such as
	// -0.03 is not carried over.
	ShootTimer = RandomInRange(bShooting ? ShootingTime : RestingTime);
	if (UWeaponComponent* Weapon = Character->GetWeaponComponent())
	{
		if (bShooting)
		{
			Weapon->StartShooting();
		}
		else
		{
			Weapon->StopShooting();
		}
	}
}
