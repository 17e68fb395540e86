/*
 * Drives a character from one cover marker to the next while it shoots at its target. PickCover is
 * the one place that claims a marker, and it is called on Start and whenever UpdateState finds a
 * reason to leave. The claim is the marker's bOccupied flag, shared with the other users of the
 * marker, so each change of TargetCover has to keep the flag in step. PickCover can also end this
 * goal by switching to the ranged one, so code after a call to it must not count on a cover being
 * held.
 */
#include "goals/AIGoalCover.h"

#include "AICharacter.h"
#include "AIController.h"
#include "CoverLocation.h"
#include "Engine/EngineUtils.h"
#include "Engine/World.h"
#include "Physics/CharacterMovementComponent.h"
#include "UObject/Reflection.h"
#include "Weapons/WeaponComponent.h"
#include "goals/AIGoalUtilities.h"

#include <cmath>

REGISTER_CLASS(UAIGoalCover, "/Script/BrennGame")
{
	const EPropertyFlags Tunable = CPF_Config | CPF_Protected;
	Builder.Property(TEXT("CoverEnterDistance"), &UAIGoalCover::CoverEnterDistance, Tunable);
	Builder.Property(TEXT("Range"), &UAIGoalCover::Range, Tunable);
	Builder.Property(TEXT("ShootingTime"), &UAIGoalCover::ShootingTime, Tunable);
	Builder.Property(TEXT("RestingTime"), &UAIGoalCover::RestingTime, Tunable);
	Builder.Property(TEXT("TimeInCover"), &UAIGoalCover::TimeInCover, Tunable);
	Builder.Property(TEXT("TargetCover"), &UAIGoalCover::TargetCover, CPF_Protected);
}

UAIGoalCover::UAIGoalCover()
{
	TickRate = 0.1f;
}

void UAIGoalCover::Start()
{
	Super::Start();
	// Set before PickCover, which returns early without a live target and would otherwise leave
	// the state of the last activation.
	CoverState = ECoverState::MovingIntoCover;
	PickCover();
}

void UAIGoalCover::End()
{
	Super::End();
	if (TargetCover)
	{
		TargetCover->bOccupied = false;
		TargetCover = nullptr;
	}
}

void UAIGoalCover::PickCover()
{
	const ABNBaseCharacter* Target = GetLiveTarget(GetOwner());
	UWorld* World = GetOwner()->GetWorld();
	if (!Target || !World)
	{
		return;
	}
	const FVector TargetLocation = Target->GetActorLocation();
	TArray<ACoverLocation*> Candidates;
	for (TActorIterator<ACoverLocation> It(World); It; ++It)
	{
		ACoverLocation* Cover = *It;
		const float Distance = FVector::Dist(Cover->GetActorLocation(), TargetLocation);
		// Distance is measured from the marker to the target, not from the character. The marker
		// held now is occupied and so drops out: leaving means a different marker or, if no other
		// qualifies, the ranged goal.
		if (!Cover->bOccupied && Distance >= Range.X && Distance <= Range.Y && Cover->IsCoverValid(TargetLocation))
		{
			Candidates.Add(Cover);
		}
	}
	if (Candidates.IsEmpty())
	{
		// Ending this goal on the way releases the cover it held.
		TransitionTo(EAIGoal::Ranged);
		return;
	}
	ACoverLocation* Chosen = Candidates[RandomIndex(Candidates.Num())];
	// The old marker is released once a new one is certain, and the new one is claimed at once so
	// that no other goal picks it.
	if (TargetCover)
	{
		TargetCover->bOccupied = false;
	}
	TargetCover = Chosen;
	TargetCover->bOccupied = true;
	MoveTo(TargetCover->GetActorLocation());
	CoverState = ECoverState::MovingIntoCover;
}

bool UAIGoalCover::MoveTo(const FVector& destination)
{
	AAIController* Controller = Cast<AAIController>(GetOwner()->GetController());
	if (!Controller)
	{
		return false;
	}
	// The 10 cm acceptance radius is below the default CoverEnterDistance of 30, so the character
	// counts as in cover before the move itself is done. A partial path is accepted, and being
	// there already is no failure.
	return Controller->MoveToLocation(destination, 10.f, false, true, true, false, nullptr, true) != EPathFollowingRequestResult::Failed;
}

void UAIGoalCover::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	// Without a target there is nothing to shoot at or hide from; the goal keeps what it holds.
	if (!GetLiveTarget(GetOwner()))
	{
		return;
	}
	// The order matters: movement uses the trigger and timer that shooting has just updated, and
	// the state comes last because it may end this goal.
	UpdateShooting(DeltaTime);
	UpdateMovement(DeltaTime);
	UpdateState(DeltaTime);
}

void UAIGoalCover::UpdateShooting(float DeltaTime)
{
	// Runs down even while the target is out of sight, so a toggle may be due the moment it is
	// seen again. In cover no sight is needed.
	ShootTimer -= DeltaTime;
	AAICharacter* Owner = GetOwner();
	ABNBaseCharacter* Target = GetLiveTarget(Owner);
	if (!Target || (CoverState != ECoverState::InCover && !Owner->CanSeeActor(Target)))
	{
		return;
	}
	AdvanceBurst(Owner, bShooting, ShootTimer, ShootingTime, RestingTime);
}

void UAIGoalCover::UpdateMovement(float DeltaTime)
{
	AAICharacter* Owner = GetOwner();
	if (TargetCover && CoverState == ECoverState::MovingIntoCover &&
		FVector::Dist2D(Owner->GetActorLocation(), TargetCover->GetActorLocation()) < CoverEnterDistance)
	{
		CoverState = ECoverState::InCover;
		TimeInCoverAccumulator = 0.f;
		StopCharacter(Owner);
	}
	const ABNBaseCharacter* Target = GetLiveTarget(Owner);
	// Turning starts 0.2 s before the next toggle, so the character is already coming round when
	// it begins to shoot. Reaching cover above ends the turning in the same call.
	if (CoverState == ECoverState::MovingIntoCover && Target && (bShooting || ShootTimer < 0.2f))
	{
		TurnTowards(Owner, Target->GetActorLocation(), DeltaTime);
	}
}

void UAIGoalCover::UpdateState(float DeltaTime)
{
	if (CoverState == ECoverState::InCover)
	{
		TimeInCoverAccumulator += DeltaTime;
		// With the default 4 and 10 s, 7 s in cover give (7 - 4) / 6 = 0.5; below 4 s the clamp
		// gives 0, from 10 s on 1. The chance is drawn on every tick, so leaving well before 10 s
		// is likely.
		float LeaveChance = (TimeInCoverAccumulator - TimeInCover.X) / (TimeInCover.Y - TimeInCover.X);
		// Equal limits divide by zero: the result is infinite and clamps to 0 or 1, except exactly
		// at the limit, where 0 / 0 is no number and counts as certain leaving.
		LeaveChance = std::isnan(LeaveChance) ? 1.f : FMath::Clamp(LeaveChance, 0.f, 1.f);
		if (RandomChance(LeaveChance))
		{
			PickCover();
			return;
		}
	}
	const ABNBaseCharacter* Target = GetLiveTarget(GetOwner());
	if (!TargetCover || !Target)
	{
		return;
	}
	const FVector TargetLocation = Target->GetActorLocation();
	// These checks also hold on the way to the cover. The distance limit is wider than the one for
	// picking, 4800 against 3000 cm by default, so a target that backs off a little does not send
	// the character running again.
	if (!TargetCover->IsCoverValid(TargetLocation))
	{
		PickCover();
	}
	else if (FVector::Dist(TargetLocation, TargetCover->GetActorLocation()) > 1.6f * Range.Y)
	{
		PickCover();
	}
}

EAnimation UAIGoalCover::GetAnimation()
{
	if (CoverState == ECoverState::InCover)
	{
		return bShooting ? EAnimation::Shooting_Stand : EAnimation::Hiding_LowCover;
	}
	return GetOwner()->GetMovementAnimation(bShooting);
}

void UAIGoalCover::GetDebugString(FString& Out)
{
	Super::GetDebugString(Out);
	const UEnum* States = FindObject<UEnum>(ANY_PACKAGE, TEXT("ECoverState"));
	Out += TEXT("State: ");
	Out += States ? States->GetNameStringByValue(int64(CoverState)) : FString(TEXT("Invalid"));
}

void UAIGoalCover::EmptyHook()
{
	Super::EmptyHook();
}
