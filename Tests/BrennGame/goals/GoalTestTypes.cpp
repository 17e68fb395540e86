/*
 * A goal that counts and logs the calls it gets, so that a test can check their number and order.
 * The overrides here run the base goal first and record afterwards. The log is one static array
 * shared by all instances, and nothing here empties it, so entries add up until a caller clears
 * them.
 */
#include "GoalTestTypes.h"

#include "AICharacter.h"
#include "AITypes.h"
#include "Navigation/PathFollowingComponent.h"
#include "UObject/Class.h"
#include "UObject/Reflection.h"

TArray<FString>& GoalTestLog()
{
	static TArray<FString> Log;
	return Log;
}

REGISTER_CLASS(UTestGoal, "/Script/BrennGameTests", CLASS_Abstract)
{
	Builder.Property(TEXT("Kind"), &UTestGoal::Kind);
	Builder.Property(TEXT("Animation"), &UTestGoal::Animation);
}

UTestGoal::UTestGoal()
{
	TickRate = 0.3f;
}

FString UTestGoal::GetLogName() const
{
	FString Name = GetClass()->GetName();
	if (Name.EndsWith(TEXT("_C")))
	{
		Name = Name.LeftChop(2);
	}
	return Name;
}

UAIGoal* UTestGoal::Init(AAICharacter* InOwner)
{
	UAIGoal* Result = Super::Init(InOwner);
	++Inits;
	return Result;
}

void UTestGoal::Start()
{
	Super::Start();
	++Starts;
	// Num here means the goal started without an owner.
	OwnersGoalAtStart = GetOwner() ? GetOwner()->GetGoalKind() : EAIGoal::Num;
	GoalTestLog().Add(TEXT("Start ") + GetLogName());
}

void UTestGoal::End()
{
	Super::End();
	++Ends;
	GoalTestLog().Add(TEXT("End ") + GetLogName());
}

void UTestGoal::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	++Ticks;
	LastDelta = DeltaTime;
	DueTicks += IsTickDue() ? 1 : 0;
	// Last, so the callback sees this tick's counts already updated.
	if (DuringTick)
	{
		DuringTick(*this);
	}
}

void UTestGoal::OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result)
{
	Super::OnMoveCompleted(RequestID, Result);
	MovesCompleted.Add(TPair<uint32, uint8>(RequestID.GetID(), uint8(Result.Code)));
}
