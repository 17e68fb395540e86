#pragma once

#include "AIModule.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"

class UNavigationQueryFilter;

// Identifies one move request of a path-following component. Ids grow with every request, so an old
// id never names a newer request.
USTRUCT()
struct AIMODULE_API FAIRequestID
{
	GENERATED_STRUCT(FAIRequestID)

	static constexpr uint32 AnyRequestID = 0; // matches every request
	static constexpr uint32 InvalidRequestID = 0xffffffffu;

	UPROPERTY() uint32 RequestID = InvalidRequestID;

	FAIRequestID() = default;
	FAIRequestID(uint32 InRequestID) : RequestID(InRequestID) {}

	bool IsValid() const { return RequestID != InvalidRequestID; }
	// Equal ids, or either of them is AnyRequest.
	bool IsEquivalent(FAIRequestID Other) const
	{
		return IsValid() && Other.IsValid() &&
			(RequestID == Other.RequestID || RequestID == AnyRequestID || Other.RequestID == AnyRequestID);
	}
	uint32 GetID() const { return RequestID; }
	operator uint32() const { return RequestID; }
	bool operator==(const FAIRequestID& Other) const { return RequestID == Other.RequestID; }
	FString ToString() const { return FString::Printf(TEXT("%u"), RequestID); }

	static const FAIRequestID AnyRequest;
	static const FAIRequestID CurrentRequest; // the request running now, where a function takes an id
	static const FAIRequestID InvalidRequest;
};

namespace EPathFollowingRequestResult
{
enum Type : uint8
{
	Failed,           // no move: no pawn, no navigation, no acceptable path
	AlreadyAtGoal,    // the pawn stands within the acceptance radius; no move and no completion call
	RequestSuccessful // the move runs; OnMoveCompleted follows when it ends
};
}
// The registered name of the enumeration (a namespaced enum cannot name itself in the registration).
using EPathFollowingRequestResultType = EPathFollowingRequestResult::Type;
DECLARE_ENUM(EPathFollowingRequestResultType)

struct AIMODULE_API FPathFollowingRequestResult
{
	FAIRequestID MoveId;
	EPathFollowingRequestResult::Type Code = EPathFollowingRequestResult::Failed;

	operator EPathFollowingRequestResult::Type() const { return Code; }
};

// A move to a location, as AAIController::MoveTo takes it. Distances in cm.
struct AIMODULE_API FAIMoveRequest
{
	FVector GoalLocation = FVector::ZeroVector;
	// Reached when the pawn is this near the goal; negative means the path-following component's default.
	float AcceptanceRadius = -1.f;
	// Count the pawn's collision radius into the acceptance radius (stop when overlapping the goal).
	bool bReachTestIncludesAgentRadius = true;
	bool bUsePathfinding = true;           // false: straight at the goal
	bool bProjectGoalOnNavigation = false; // move to the goal's nearest point on navigation
	bool bCanStrafe = true;                // false: the pawn turns to face where it walks
	bool bAllowPartialPath = true;         // accept a path to the reachable point nearest an unreachable goal
	TSubclassOf<UNavigationQueryFilter> FilterClass;

	FAIMoveRequest() = default;
	explicit FAIMoveRequest(const FVector& InGoalLocation) : GoalLocation(InGoalLocation) {}
};
