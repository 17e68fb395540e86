/*
 * Walks a controller's pawn along a path, one move request at a time. A request stores the path
 * and sets the state to moving; each tick then tests for arrival, advances past reached corners,
 * checks for straying and for being stuck, and finally asks the movement component for a velocity.
 * A move ends through one common finish step that goes idle before telling the handlers, except
 * when a new request replaces it, where the request itself reports the old move as aborted.
 * Distances along the path are measured in the horizontal plane.
 */
#include "Navigation/PathFollowingComponent.h"

#include "AIController.h"
#include "AIModuleLog.h"
#include "Components/CapsuleComponent.h"
#include "GameFramework/Pawn.h"
#include "Physics/NavMovementComponent.h"
#include "UObject/Reflection.h"

REGISTER_ENUM(EPathFollowingResultType, "/Script/AIModule", {"Success", "Blocked", "OffPath", "Aborted", "Invalid"});

REGISTER_CLASS(UPathFollowingComponent, "/Script/AIModule", CLASS_None)
{
	Builder.Property("MyDefaultAcceptanceRadius", &UPathFollowingComponent::MyDefaultAcceptanceRadius, CPF_Edit);
	Builder.Property("BlockDetectionDistance", &UPathFollowingComponent::BlockDetectionDistance, CPF_Edit);
	Builder.Property("BlockDetectionInterval", &UPathFollowingComponent::BlockDetectionInterval, CPF_Edit);
	Builder.Property("BlockDetectionSampleCount", &UPathFollowingComponent::BlockDetectionSampleCount, CPF_Edit);
	Builder.Property("OffPathDistance", &UPathFollowingComponent::OffPathDistance, CPF_Edit);
	Builder.Property("MinAgentHalfHeightPct", &UPathFollowingComponent::MinAgentHalfHeightPct, CPF_Edit);
}

// A name's place in the table is its bit number, so the order must match the flag values. Bits 3
// and 7 together give "UserAbort|NewRequest", and no known bit gives "None".
FString FPathFollowingResultFlags::ToString(Type Flags)
{
	static const TCHAR* const Names[] = {TEXT("Success"), TEXT("Blocked"), TEXT("OffPath"), TEXT("UserAbort"), TEXT("OwnerFinished"),
		TEXT("InvalidPath"), TEXT("MovementStop"), TEXT("NewRequest"), TEXT("ForcedScript"), TEXT("AlreadyAtGoal")};
	FString Text;
	for (int32 Bit = 0; Bit < 10; ++Bit)
	{
		if (Flags & (1 << Bit))
		{
			Text += Text.IsEmpty() ? FString(Names[Bit]) : FString(TEXT("|")) + Names[Bit];
		}
	}
	return Text.IsEmpty() ? FString(TEXT("None")) : Text;
}

FPathFollowingResult::FPathFollowingResult(FPathFollowingResultFlags::Type InFlags) : Flags(InFlags)
{
	// The order of the tests is the priority when several flags are set: Success with Blocked
	// counts as Success. Flags that match none of the four, or no flags, become Aborted.
	if (HasFlag(FPathFollowingResultFlags::Success))
	{
		Code = EPathFollowingResult::Success;
	}
	else if (HasFlag(FPathFollowingResultFlags::Blocked))
	{
		Code = EPathFollowingResult::Blocked;
	}
	else if (HasFlag(FPathFollowingResultFlags::OffPath))
	{
		Code = EPathFollowingResult::OffPath;
	}
	else if (HasFlag(FPathFollowingResultFlags::InvalidPath))
	{
		Code = EPathFollowingResult::Invalid;
	}
	else
	{
		Code = EPathFollowingResult::Aborted;
	}
}

// Goes the other way and adds the flag that belongs to the code, so both stay consistent. Aborted
// with NewRequest ends up holding UserAbort and NewRequest.
FPathFollowingResult::FPathFollowingResult(EPathFollowingResult::Type InCode, FPathFollowingResultFlags::Type ExtraFlags)
	: Code(InCode), Flags(ExtraFlags)
{
	switch (InCode)
	{
		case EPathFollowingResult::Success:
			Flags |= FPathFollowingResultFlags::Success;
			break;
		case EPathFollowingResult::Blocked:
			Flags |= FPathFollowingResultFlags::Blocked;
			break;
		case EPathFollowingResult::OffPath:
			Flags |= FPathFollowingResultFlags::OffPath;
			break;
		case EPathFollowingResult::Aborted:
			Flags |= FPathFollowingResultFlags::UserAbort;
			break;
		case EPathFollowingResult::Invalid:
			Flags |= FPathFollowingResultFlags::InvalidPath;
			break;
	}
}

FString FPathFollowingResult::ToString() const
{
	// Indexed by the code's value, so the order must follow the enum.
	static const TCHAR* const Codes[] = {TEXT("Success"), TEXT("Blocked"), TEXT("OffPath"), TEXT("Aborted"), TEXT("Invalid")};
	return FString::Printf(TEXT("%s[%s]"), Codes[Code], *FPathFollowingResultFlags::ToString(Flags));
}

namespace
{
// Shared by the path following components of the process, so two of them do not hand out the same
// number until the counter wraps.
uint32 GNextRequestId = 1;

// Corners before the last are passed when the pawn comes this near (cm) or gets beyond them.
constexpr float CornerReachDistance = 20.f;

// Projects the point onto the segment and clamps to its ends, ignoring height. For A (0,0), B
// (100,0) and a point (150,30), T is 1.5 clamped to 1, so the distance is measured from B: about
// 58.3. A segment of no length gives the distance to A.
float DistanceToSegment2D(const FVector& Point, const FVector& A, const FVector& B)
{
	const FVector2D P(Point.X - A.X, Point.Y - A.Y);
	const FVector2D Segment(B.X - A.X, B.Y - A.Y);
	const float LengthSq = Segment | Segment;
	const float T = LengthSq > 0.f ? FMath::Clamp((P | Segment) / LengthSq, 0.f, 1.f) : 0.f;
	const FVector2D Off = P - Segment * T;
	return FMath::Sqrt(Off | Off);
}
}

UPathFollowingComponent::UPathFollowingComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	PrimaryComponentTick.TickGroup = TG_PrePhysics;
}

APawn* UPathFollowingComponent::GetPawn() const
{
	// The component is expected on a controller; with another owner there is no pawn, and a
	// running move ends as an invalid path on its next tick.
	const AController* Controller = Cast<AController>(GetOwner());
	return Controller ? Controller->GetPawn() : nullptr;
}

UNavMovementComponent* UPathFollowingComponent::GetMovementComponent() const
{
	APawn* Pawn = GetPawn();
	return Pawn ? Pawn->FindComponentByClass<UNavMovementComponent>() : nullptr;
}

// Both values stay 0 when there is no pawn or its root is not a capsule. The reach test then
// relies on its own minimums.
void UPathFollowingComponent::GetAgentCylinder(float& OutRadius, float& OutHalfHeight) const
{
	OutRadius = 0.f;
	OutHalfHeight = 0.f;
	if (APawn* Pawn = GetPawn())
	{
		if (const UCapsuleComponent* Capsule = Cast<UCapsuleComponent>(Pawn->GetRootComponent()))
		{
			OutRadius = Capsule->GetScaledCapsuleRadius();
			OutHalfHeight = Capsule->GetScaledCapsuleHalfHeight();
		}
	}
}

FVector UPathFollowingComponent::GetAgentLocation() const
{
	// Path points lie near the floor, so the feet are compared with them; the actor's own location
	// is only the fallback without a movement component.
	if (const UNavMovementComponent* Movement = GetMovementComponent())
	{
		return Movement->GetActorFeetLocation();
	}
	const APawn* Pawn = GetPawn();
	return Pawn ? Pawn->GetActorLocation() : FVector::ZeroVector;
}

bool UPathFollowingComponent::HasReached(const FVector& Goal, float AcceptanceRadius, bool bUseAgentRadius) const
{
	if (!GetPawn())
	{
		return false;
	}
	float AgentRadius = 0.f, AgentHalfHeight = 0.f;
	GetAgentCylinder(AgentRadius, AgentHalfHeight);
	// A negative radius selects the component's default. An acceptance of 50 with an agent radius
	// of 34 gives 84 cm when the agent's radius is included, measured horizontally.
	const float Acceptance = AcceptanceRadius < 0.f ? MyDefaultAcceptanceRadius : AcceptanceRadius;
	const float Radius = FMath::Max(Acceptance, 0.f) + (bUseAgentRadius ? AgentRadius : 0.f);
	const FVector ToGoal = Goal - GetAgentLocation();
	// NOTE: a radius of 0 would ask for an exact spot a walking pawn never lands on; a centimetre is exact enough.
	if (ToGoal.SizeSquared2D() > FMath::Square(FMath::Max(Radius, 1.f)))
	{
		return false;
	}
	// Navigation points float about a cell above the floor, so the height test is a generous band.
	return FMath::Abs(ToGoal.Z) <= FMath::Max(AgentHalfHeight * MinAgentHalfHeightPct, 50.f);
}

FVector UPathFollowingComponent::GetCurrentTargetLocation() const
{
	// Without a move the agent's own location is returned, so a caller steering towards it has
	// nowhere to go.
	if (Status == EPathFollowingStatus::Idle || !Path.Points.IsValidIndex(SegmentEnd))
	{
		return GetAgentLocation();
	}
	return Path.Points[SegmentEnd];
}

FAIRequestID UPathFollowingComponent::RequestMove(const FAIMoveRequest& InRequest, const FNavPathResult& InPath)
{
	// Taken before the fields below are overwritten, as the old move's handlers need its id.
	const bool bReplacing = Status != EPathFollowingStatus::Idle;
	const FAIRequestID ReplacedId = CurrentRequestId;

	CurrentRequestId = FAIRequestID(GNextRequestId++);
	// Steps over the reserved id when the counter wraps round.
	if (GNextRequestId == FAIRequestID::InvalidRequestID)
	{
		GNextRequestId = 1;
	}
	Request = InRequest;
	Path = InPath;
	// A path without corners becomes a straight walk to the goal, which also guarantees the tick a
	// last point to read.
	if (Path.Points.IsEmpty())
	{
		Path.Points.Add(InRequest.GoalLocation);
	}
	// Index of the corner walked towards; the one before it starts the segment. A path of one
	// point gives 0, meaning there is no segment behind.
	SegmentEnd = FMath::Min(1, Path.Points.Num() - 1);
	// Old samples would count the previous move's standing still against this one.
	BlockSamples.Reset();
	BlockSampleTimer = 0.f;
	Status = EPathFollowingStatus::Moving;
	// Copied because a handler called below may start another move and change the current id.
	const FAIRequestID NewId = CurrentRequestId;
	UE_LOG(LogPathFollowing, Verbose, TEXT("Move %u: %d corners%s"), NewId.GetID(), Path.Points.Num(),
		Path.IsPartial() ? TEXT(", partial") : TEXT(""));

	// The replaced move is told after the new one is set up, so that its handler sees a consistent state
	// (and may even replace the new move in turn).
	if (bReplacing)
	{
		const FPathFollowingResult Aborted(EPathFollowingResult::Aborted, FPathFollowingResultFlags::NewRequest);
		// A copy is walked so that handlers may be added or removed while they are being called.
		// The pawn is not stopped here, as the new move takes over its motion.
		TArray<FRequestFinished> Handlers = RequestFinishedHandlers;
		for (const FRequestFinished& Handler : Handlers)
		{
			Handler(ReplacedId, Aborted);
		}
	}
	return NewId;
}

void UPathFollowingComponent::AbortMove(FPathFollowingResultFlags::Type AbortFlags, FAIRequestID RequestID)
{
	// An id from an earlier move must not end the current one, so a request that is not equivalent
	// to it is ignored.
	if (Status == EPathFollowingStatus::Idle || !RequestID.IsEquivalent(CurrentRequestId))
	{
		return;
	}
	FinishMove(FPathFollowingResult(EPathFollowingResult::Aborted, AbortFlags));
}

void UPathFollowingComponent::FinishMove(const FPathFollowingResult& Result)
{
	const FAIRequestID FinishedId = CurrentRequestId;
	// Idle is set before the handlers run, so a handler that starts a new move does not have this
	// one reported a second time as replaced.
	Status = EPathFollowingStatus::Idle;
	if (UNavMovementComponent* Movement = GetMovementComponent())
	{
		// An arrival or an explicit stop request halts the pawn at once. Other endings skip that
		// immediate stop and only end the active movement.
		if (Result.IsSuccess() || Result.HasFlag(FPathFollowingResultFlags::MovementStop))
		{
			Movement->StopMovementImmediately();
		}
		Movement->StopActiveMovement();
	}
	if (AAIController* Controller = Cast<AAIController>(GetOwner()))
	{
		// Gives up the focus that the tick set at move priority, leaving other priorities alone.
		Controller->ClearFocus(EAIFocusPriority::Move);
	}
	UE_LOG(LogPathFollowing, Verbose, TEXT("Move %u finished: %s"), FinishedId.GetID(), *Result.ToString());
	TArray<FRequestFinished> Handlers = RequestFinishedHandlers;
	for (const FRequestFinished& Handler : Handlers)
	{
		Handler(FinishedId, Result);
	}
}

// Samples the agent's position at a fixed interval and reports a block when a full window of
// samples lies close around its mean. The first sample is taken on the first tick, so 10 samples
// 0.5 s apart cover about 4.5 s before a verdict is possible.
bool UPathFollowingComponent::UpdateBlockDetection(const FVector& AgentLocation, float DeltaTime)
{
	// One sample always lies on its own mean and would read as blocked, so a count of 1 or less,
	// like an interval of 0 or less, turns detection off.
	if (BlockDetectionSampleCount <= 1 || BlockDetectionInterval <= 0.f)
	{
		return false;
	}
	BlockSampleTimer -= DeltaTime;
	if (BlockSampleTimer > 0.f)
	{
		return false;
	}
	// Adding keeps the overshoot, so the average rate holds: with an interval of 0.5, a timer at
	// -0.02 becomes 0.48.
	BlockSampleTimer += BlockDetectionInterval;
	// After a frame longer than the interval the timer would still be due, for example -0.7 + 0.5
	// = -0.2. Starting afresh avoids a burst of samples on the following ticks.
	if (BlockSampleTimer <= 0.f)
	{
		BlockSampleTimer = BlockDetectionInterval;
	}
	// Drops the oldest sample, so the window slides and each new sample gives a new verdict.
	if (BlockSamples.Num() >= BlockDetectionSampleCount)
	{
		BlockSamples.RemoveAt(0);
	}
	BlockSamples.Add(AgentLocation);
	if (BlockSamples.Num() < BlockDetectionSampleCount)
	{
		return false;
	}
	FVector Centre = FVector::ZeroVector;
	for (const FVector& Sample : BlockSamples)
	{
		Centre += Sample;
	}
	Centre /= static_cast<float>(BlockSamples.Num());
	for (const FVector& Sample : BlockSamples)
	{
		// One sample far enough from the mean proves movement. Height counts here, so climbing
		// steeply is not taken for being stuck.
		if (FVector::DistSquared(Sample, Centre) > FMath::Square(BlockDetectionDistance))
		{
			return false;
		}
	}
	return true;
}

void UPathFollowingComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (Status != EPathFollowingStatus::Moving)
	{
		return;
	}
	APawn* Pawn = GetPawn();
	UNavMovementComponent* Movement = GetMovementComponent();
	// The pawn can be lost or destroyed between ticks, so this is checked before the path is used;
	// finishing copes with a missing movement component.
	if (!Pawn || Pawn->IsPendingKill() || Pawn->IsActorBeingDestroyed() || !Movement)
	{
		FinishMove(FPathFollowingResult(FPathFollowingResultFlags::InvalidPath));
		return;
	}

	const FVector Agent = GetAgentLocation();
	const int32 LastIndex = Path.Points.Num() - 1;
	// Tests the path's last point, not the requested goal, so a partial path also ends in Success.
	// It runs before the corners are advanced, so a pawn passing within the radius of the end
	// finishes even with corners left.
	if (HasReached(Path.Points[LastIndex], Request.AcceptanceRadius, Request.bReachTestIncludesAgentRadius))
	{
		FinishMove(FPathFollowingResult(FPathFollowingResultFlags::Success));
		return;
	}
	// Several corners may be passed in one tick. The last is left to the reach test above. With
	// more than one point SegmentEnd starts at 1, so the index before it is valid.
	while (SegmentEnd < LastIndex)
	{
		const FVector& From = Path.Points[SegmentEnd - 1];
		const FVector& Corner = Path.Points[SegmentEnd];
		const FVector2D Segment(Corner.X - From.X, Corner.Y - From.Y);
		const FVector2D Walked(Agent.X - From.X, Agent.Y - From.Y);
		// True once the agent's projection on the segment reaches its end. From (0,0) to (100,0),
		// an agent at (110,40) gives 11000 >= 10000 and has passed, though it is over 20 cm from
		// the corner. Duplicate corners give 0 >= 0 and are skipped.
		const bool bPassed = (Walked | Segment) >= (Segment | Segment);
		if (FVector::DistSquared2D(Agent, Corner) > FMath::Square(CornerReachDistance) && !bPassed)
		{
			break;
		}
		++SegmentEnd;
	}

	const FVector& Target = Path.Points[SegmentEnd];
	// A falling pawn cannot steer back, so it is not judged, and a one-point path has no segment
	// to stray from.
	if (SegmentEnd > 0 && !Movement->IsFalling() && DistanceToSegment2D(Agent, Path.Points[SegmentEnd - 1], Target) > OffPathDistance)
	{
		FinishMove(FPathFollowingResult(FPathFollowingResultFlags::OffPath));
		return;
	}
	// Reached only while a move is under way and not yet decided, so waiting at the goal never
	// counts as blocked.
	if (UpdateBlockDetection(Agent, DeltaTime))
	{
		FinishMove(FPathFollowingResult(FPathFollowingResultFlags::Blocked));
		return;
	}

	FVector ToTarget = Target - Agent;
	// Height is left to the movement component; only the horizontal direction is requested.
	ToTarget.Z = 0.f;
	const float Distance = ToTarget.Size();
	// Directly above or below the target there is no direction, and dividing by the distance would
	// fail.
	if (Distance > KINDA_SMALL_NUMBER)
	{
		const float MaxSpeed = Movement->GetMaxSpeed();
		// Ease into the end of the path instead of running through it.
		const float Speed = SegmentEnd == LastIndex && DeltaTime > 0.f ? FMath::Min(MaxSpeed, Distance / DeltaTime) : MaxSpeed;
		// On the last segment the speed is capped to cover just the remaining distance in this
		// frame: 5 cm in 0.1 s asks for 50 cm/s. Earlier segments use full speed.
		Movement->RequestDirectMove(ToTarget / Distance * Speed, false);
	}
	if (!Request.bCanStrafe)
	{
		if (AAIController* Controller = Cast<AAIController>(GetOwner()))
		{
			// The focal point takes the pawn's own height so that it looks level, not down at the
			// path. A move that allows strafing leaves the focus alone.
			Controller->SetFocalPoint(FVector(Target.X, Target.Y, Pawn->GetActorLocation().Z), EAIFocusPriority::Move);
		}
	}
}
