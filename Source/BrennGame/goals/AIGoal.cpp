#include "goals/AIGoal.h"

#include "AICharacter.h"
#include "AITypes.h"
#include "Engine/World.h"
#include "Navigation/PathFollowingComponent.h"
#include "UObject/Reflection.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoal, "/Script/BrennGame", CLASS_Abstract)
{
	Builder.Config(TEXT("Game"));
	Builder.Property(TEXT("TickRate"), &UAIGoal::TickRate, CPF_Config);
	Builder.Property(TEXT("Owner"), &UAIGoal::Owner, CPF_Private);
}

UAIGoal::UAIGoal()
{
	TickRate = 0.f;
}

UAIGoal* UAIGoal::Init(AAICharacter* InOwner)
{
	Owner = InOwner;
	return this;
}

void UAIGoal::Start()
{
	bActive = true;
	TimeActive = 0.f;
}

void UAIGoal::End()
{
	bActive = false;
	TimeActive = 0.f;
}

void UAIGoal::TransitionTo(EAIGoal NewGoal)
{
	Owner->TransitionGoal(NewGoal);
}

void UAIGoal::Tick(float DeltaTime)
{
	if (!bActive)
	{
		return;
	}
	TimeActive += DeltaTime;
	// Only a due Tick (strictly past the rate) starts the count anew. A count that lands exactly on the
	// rate carries on, so the next Tick is due: at the game's fixed 1/60 s step the sums land exactly on
	// 0.1, 0.2 and 0.7, and periods of those rates would otherwise never be due.
	if (TickAccumulator > TickRate)
	{
		TickAccumulator = 0.f;
	}
	TickAccumulator += DeltaTime;
}

EAnimation UAIGoal::GetAnimation()
{
	return EAnimation::None;
}

void UAIGoal::OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result)
{
	(void)RequestID;
	(void)Result;
}

UWorld* UAIGoal::GetWorld()
{
	return Owner->GetWorld();
}

float UAIGoal::GetWorldTime()
{
	return Owner->GetWorld()->GetTimeSeconds();
}

bool UAIGoal::IsTickDue()
{
	return TickAccumulator > TickRate;
}

void UAIGoal::GetDebugString(FString& Out)
{
	Out += TEXT("(TimeActive: ");
	Out += FloatToTextWithDecimals(TimeActive, 2);
	Out += TEXT(") ");
}

void UAIGoal::EmptyHook()
{
}

void UAIGoal::ResetTickAccumulator()
{
	TickAccumulator = TickRate + 0.001f;
}
