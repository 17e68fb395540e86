#include "goals/AIGoalHide.h"

#include "AICharacter.h"
#include "CoverLocation.h"
#include "UObject/Reflection.h"
#include "goals/AIGoalFlee.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalHide, "/Script/BrennGame", CLASS_Config)
{
	Builder.Config(TEXT("Game"));
	Builder.Property(TEXT("StayInCoverRange"), &UAIGoalHide::StayInCoverRange, CPF_Config | CPF_Protected);
	Builder.Property(TEXT("Cover"), &UAIGoalHide::Cover, CPF_Protected);
}

UAIGoalHide::UAIGoalHide()
{
	TickRate = 0.7f;
}

void UAIGoalHide::Start()
{
	Super::Start();
	if (Cover)
	{
		Cover->bOccupied = true;
	}
	ResetTickAccumulator();
	StopCharacter(GetOwner());
}

void UAIGoalHide::End()
{
	Super::End();
	if (Cover)
	{
		Cover->bOccupied = false;
		Cover = nullptr;
	}
}

void UAIGoalHide::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	CheckThreatDistance();
	// NOTE: when the distance sent the character off and it also sees its target, the flight starts a
	// second time, choosing its type by chance.
	if (!IsActive() || IsTickDue())
	{
		CheckVisibility();
	}
}

void UAIGoalHide::CheckThreatDistance()
{
	const ABNBaseCharacter* Target = GetOwner()->GetTarget();
	if (!IsValid(Target))
	{
		return;
	}
	const float Distance = FVector::Dist(GetOwner()->GetActorLocation(), Target->GetActorLocation());
	if (Distance < StayInCoverRange.X)
	{
		TransitionTo(EAIGoal::Flee);
	}
	else if (Distance > StayInCoverRange.Y)
	{
		// The threat is far: no cover is wanted any more, only a way out.
		if (UAIGoalFlee* Flee = Cast<UAIGoalFlee>(GetOwner()->GetGoalOfType(EAIGoal::Flee)))
		{
			Flee->SetForcedFleeType(EFlee::Normal);
		}
		TransitionTo(EAIGoal::Flee);
	}
}

void UAIGoalHide::CheckVisibility()
{
	ABNBaseCharacter* Target = GetOwner()->GetTarget();
	if (IsValid(Target) && GetOwner()->CanSeeActor(Target))
	{
		TransitionTo(EAIGoal::Flee);
	}
}

void UAIGoalHide::SetCover(ACoverLocation* NewCover)
{
	Cover = NewCover;
}
