#pragma once

#include "AIModule.h"
#include "AITypes.h"
#include "Components/ActorComponent.h"
#include "CoreMinimal.h"
#include "Navigation/NavMeshTypes.h"

#include <functional>

class APawn;
class AAIController;
class UNavMovementComponent;

namespace EPathFollowingStatus
{
enum Type : uint8
{
	Idle,
	Waiting, // kept for callers; moves here start at once
	Paused,  // kept for callers; moves here are never paused
	Moving
};
}

namespace EPathFollowingResult
{
enum Type : uint8
{
	Success, // reached the end of the path (of a partial path too)
	Blocked, // stood still for a while although the path goes on
	OffPath, // pushed or fell too far from the path
	Aborted, // a new request, StopMovement, or the pawn left the controller
	Invalid  // nothing to move: the pawn or its movement component went away
};
}
using EPathFollowingResultType = EPathFollowingResult::Type;
DECLARE_ENUM(EPathFollowingResultType)

// What ended a move, in more detail than the result code; several can be set.
namespace FPathFollowingResultFlags
{
using Type = uint16;
inline constexpr Type None = 0;
inline constexpr Type Success = 1 << 0;
inline constexpr Type Blocked = 1 << 1;
inline constexpr Type OffPath = 1 << 2;
inline constexpr Type UserAbort = 1 << 3;     // aborted by a call (see the flags with it for which)
inline constexpr Type OwnerFinished = 1 << 4; // the controller lost or gave up its pawn
inline constexpr Type InvalidPath = 1 << 5;
inline constexpr Type MovementStop = 1 << 6; // StopMovement
inline constexpr Type NewRequest = 1 << 7;   // replaced by a newer request
inline constexpr Type ForcedScript = 1 << 8;
inline constexpr Type AlreadyAtGoal = 1 << 9;

AIMODULE_API FString ToString(Type Flags);
}

struct AIMODULE_API FPathFollowingResult
{
	EPathFollowingResult::Type Code = EPathFollowingResult::Invalid;
	FPathFollowingResultFlags::Type Flags = FPathFollowingResultFlags::None;

	FPathFollowingResult() = default;
	// The code follows from the flags: Success, Blocked, OffPath, InvalidPath, else Aborted.
	explicit FPathFollowingResult(FPathFollowingResultFlags::Type InFlags);
	FPathFollowingResult(EPathFollowingResult::Type InCode, FPathFollowingResultFlags::Type ExtraFlags);

	bool HasFlag(FPathFollowingResultFlags::Type Flag) const { return (Flags & Flag) != 0; }
	bool IsSuccess() const { return HasFlag(FPathFollowingResultFlags::Success); }
	bool IsFailure() const { return !IsSuccess(); }
	bool IsInterrupted() const { return Code == EPathFollowingResult::Aborted; }
	FString ToString() const;
};

// Walks a controller's pawn along a path: every tick it asks the pawn's movement component for a
// velocity towards the next corner, and finishes the move (once per accepted request) when the pawn
// reaches the end, stands blocked, is pushed off the path, or the move is aborted. Lives on the
// controller; distances in cm, times in seconds.
UCLASS()
class AIMODULE_API UPathFollowingComponent : public UActorComponent
{
	GENERATED_CLASS(UPathFollowingComponent, UActorComponent)
public:
	using FRequestFinished = std::function<void(FAIRequestID, const FPathFollowingResult&)>;

	UPathFollowingComponent();

	static constexpr float DefaultAcceptanceRadius = -1.f;

	UPROPERTY() float MyDefaultAcceptanceRadius = 0.f;
	// Blocked: over BlockDetectionSampleCount samples taken every BlockDetectionInterval, the pawn
	// stayed within BlockDetectionDistance of their average.
	UPROPERTY() float BlockDetectionDistance = 10.f;
	UPROPERTY() float BlockDetectionInterval = 0.5f;
	UPROPERTY() int32 BlockDetectionSampleCount = 10;
	// Off path: this far (horizontally) from the segment being walked, while on the ground.
	UPROPERTY() float OffPathDistance = 200.f;
	// The height tolerance of a reach test, as a part of the pawn's half height.
	UPROPERTY() float MinAgentHalfHeightPct = 1.05f;

	// Starts following Path (corners from the pawn to the goal) and gives the new request's id. A move in
	// progress finishes first as Aborted with NewRequest.
	FAIRequestID RequestMove(const FAIMoveRequest& Request, const FNavPathResult& Path);
	// Finishes the current move (when RequestID names it) as Aborted with AbortFlags added.
	void AbortMove(FPathFollowingResultFlags::Type AbortFlags, FAIRequestID RequestID = FAIRequestID::CurrentRequest);

	// Whether the pawn stands at Goal: horizontally within AcceptanceRadius (negative: the default),
	// plus its collision radius when bUseAgentRadius; vertically within its half height (MinAgentHalfHeightPct).
	bool HasReached(const FVector& Goal, float AcceptanceRadius, bool bUseAgentRadius) const;

	EPathFollowingStatus::Type GetStatus() const { return Status; }
	FAIRequestID GetCurrentRequestId() const
	{
		return Status == EPathFollowingStatus::Idle ? FAIRequestID::InvalidRequest : CurrentRequestId;
	}
	const FNavPathResult& GetPath() const { return Path; }
	bool HasPartialPath() const { return Path.IsPartial(); }
	// The corner the pawn walks to now; the pawn's location when idle.
	FVector GetCurrentTargetLocation() const;
	int32 GetCurrentPathIndex() const { return SegmentEnd; }
	const FAIMoveRequest& GetCurrentRequest() const { return Request; }

	// Called for every move that finishes, after the component is idle again (so a handler may request
	// the next move). The AI controller listens to forward to OnMoveCompleted.
	void AddRequestFinishedHandler(FRequestFinished Handler) { RequestFinishedHandlers.Add(MoveTemp(Handler)); }

	APawn* GetPawn() const;
	UNavMovementComponent* GetMovementComponent() const;

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
	void FinishMove(const FPathFollowingResult& Result);
	void GetAgentCylinder(float& OutRadius, float& OutHalfHeight) const;
	FVector GetAgentLocation() const;
	bool UpdateBlockDetection(const FVector& AgentLocation, float DeltaTime);

	EPathFollowingStatus::Type Status = EPathFollowingStatus::Idle;
	FAIRequestID CurrentRequestId;
	FAIMoveRequest Request;
	FNavPathResult Path;
	int32 SegmentEnd = 0; // index of the corner walked to
	TArray<FVector> BlockSamples;
	float BlockSampleTimer = 0.f;
	TArray<FRequestFinished> RequestFinishedHandlers;
};
