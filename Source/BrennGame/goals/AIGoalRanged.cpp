/*
 * Each Tick with a live target runs shooting, movement and closing in, in that order, and
 * RangedState decides what each step does. UpdateMovement makes the switch from ClosingIn to
 * Following, and because UpdateClosingIn comes after it, no new path request follows the stop in
 * that same Tick. Start must set the state and draw the range values before these steps use them.
 */
#include "goals/AIGoalRanged.h"

#include "AICharacter.h"
#include "AIController.h"
#include "Physics/CharacterMovementComponent.h"
#include "UObject/Reflection.h"
#include "Weapons/WeaponComponent.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalRanged, "/Script/BrennGame")
{
	const EPropertyFlags Tunable = CPF_Config | CPF_Protected;
	Builder.Property(TEXT("Range"), &UAIGoalRanged::Range, Tunable);
	Builder.Property(TEXT("MaxRangeError"), &UAIGoalRanged::MaxRangeError, Tunable);
	Builder.Property(TEXT("ShootingTime"), &UAIGoalRanged::ShootingTime, Tunable);
	Builder.Property(TEXT("RestingTime"), &UAIGoalRanged::RestingTime, Tunable);
}

UAIGoalRanged::UAIGoalRanged()
{
	TickRate = 0.1f;
}

void UAIGoalRanged::Start()
{
	Super::Start();
	RangedState = ERangedState::ClosingIn;
	PickRangeParams();
	ResetTickAccumulator();
}

void UAIGoalRanged::PickRangeParams()
{
	// An owner orbit speed of 300 gives an OrbitSpeed between 255 and 300. The value only scales
	// the steering in UpdateMovement; nothing here applies it as a walking speed.
	const float SpeedFactor = RandomInRange(FVector2D(0.85f, 1.f));
	OrbitSpeed = GetOwner()->GetOrbitMovementSpeed() * SpeedFactor;
	DesiredRange = RandomInRange(Range);
	bOrbitClockwise = RandomIndex(2) == 1;
}

void UAIGoalRanged::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	// Without a target there is nothing to aim at, circle or close in on.
	if (!GetLiveTarget(GetOwner()))
	{
		return;
	}
	UpdateShooting(DeltaTime);
	UpdateMovement(DeltaTime);
	UpdateClosingIn(DeltaTime);
}

void UAIGoalRanged::UpdateShooting(float DeltaTime)
{
	// The timer also runs down while the target is out of sight. It may then be below 0 for some
	// time, and the next phase begins on the first Tick that sees the target.
	ShootTimer -= DeltaTime;
	AAICharacter* Owner = GetOwner();
	ABNBaseCharacter* Target = GetLiveTarget(Owner);
	// Out of sight while closing in, the current phase is simply held: neither bShooting nor the
	// trigger changes.
	if (!Target || (RangedState != ERangedState::Following && !Owner->CanSeeActor(Target)))
	{
		return;
	}
	AdvanceBurst(Owner, bShooting, ShootTimer, ShootingTime, RestingTime);
}

void UAIGoalRanged::UpdateMovement(float DeltaTime)
{
	AAICharacter* Owner = GetOwner();
	const ABNBaseCharacter* Target = GetLiveTarget(Owner);
	if (!Target)
	{
		return;
	}
	const FVector TargetLocation = Target->GetActorLocation();
	if (RangedState == ERangedState::ClosingIn)
	{
		if (FVector::Dist(Owner->GetActorLocation(), TargetLocation) < DesiredRange)
		{
			// The path request has to end before circling starts, or path following would go on
			// walking the character at the target against the sideways input. Circling itself
			// begins on the next Tick.
			StopCharacter(Owner);
			RangedState = ERangedState::Following;
		}
		return;
	}
	if (RangedState != ERangedState::Following)
	{
		return;
	}
	const FVector ToTarget = TargetLocation - Owner->GetActorLocation();
	// Positive when too near: a desired range of 600 and a distance of 450 give 150.
	const float RangeError = DesiredRange - ToTarget.Size();
	const FVector Right = Owner->GetActorRightVector();
	const float Side = bOrbitClockwise ? 1.f : -1.f;
	TurnTowards(Owner, TargetLocation, DeltaTime);

	FVector Input = Right * Side;
	if (FMath::Abs(RangeError) > MaxRangeError)
	{
		// Only the part beyond the tolerance counts, with the sign of the error. At 710 cm with a
		// desired range of 600 and a tolerance of 100, the error is -110 and Excess is -10. An
		// OrbitSpeed of 300 and a frame of 0.1 s then give a Radial of 10 / 30 = 0.33, towards the
		// target; a positive Excess steers away from it.
		const float Excess = (FMath::Abs(RangeError) - MaxRangeError) * FMath::Sign(RangeError);
		const float Denominator = OrbitSpeed * DeltaTime;
		// A standing orbit (no speed, or no time) steers back at full strength instead of dividing by 0.
		const float Radial = Denominator != 0.f ? FMath::Clamp(-Excess / Denominator, -1.f, 1.f) : -FMath::Sign(Excess);
		Input = ToTarget * Radial * 0.2f + Right * Side * 0.8f;
	}
	Owner->AddMovementInput(Input, 1.f, false);
}

void UAIGoalRanged::UpdateClosingIn(float DeltaTime)
{
	if (RangedState != ERangedState::ClosingIn)
	{
		return;
	}
	const ABNBaseCharacter* Target = GetLiveTarget(GetOwner());
	if (!Target)
	{
		return;
	}
	// The target moves, so the path is renewed at the goal's tick rate, while turning below
	// happens on each call to stay smooth.
	if (IsTickDue())
	{
		MoveTo(Target->GetActorLocation());
	}
	TurnTowards(GetOwner(), Target->GetActorLocation(), DeltaTime);
}

bool UAIGoalRanged::MoveTo(const FVector& destination)
{
	AAIController* Controller = Cast<AAIController>(GetOwner()->GetController());
	if (!Controller)
	{
		return false;
	}
	// An acceptance of 70 cm lies far below the default Range of 400 to 900, so the character is
	// still on its path when UpdateMovement finds it near enough.
	return Controller->MoveToLocation(destination, 70.f, true, true, true, false, nullptr, true) != EPathFollowingRequestResult::Failed;
}

EAnimation UAIGoalRanged::GetAnimation()
{
	return GetOwner()->GetMovementAnimation(bShooting);
}

void UAIGoalRanged::GetDebugString(FString& Out)
{
	Super::GetDebugString(Out);
	const UEnum* States = FindObject<UEnum>(ANY_PACKAGE, TEXT("ERangedState"));
	Out += TEXT("State: ");
	Out += States ? States->GetNameStringByValue(int64(RangedState)) : FString(TEXT("Invalid"));
}

void UAIGoalRanged::EmptyHook()
{
	Super::EmptyHook();
}
