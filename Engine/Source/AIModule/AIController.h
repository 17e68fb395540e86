#pragma once

#include "AIModule.h"
#include "AITypes.h"
#include "CoreMinimal.h"
#include "GameFramework/Controller.h"
#include "Navigation/PathFollowingComponent.h"
#include "UObject/Delegates.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

class UNavigationQueryFilter;
class UPathFollowingComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FAIMoveCompletedSignature, FAIRequestID, RequestID, EPathFollowingResult::Type, Result);

// Who asks the controller to look somewhere; a higher priority wins.
namespace EAIFocusPriority
{
using Type = uint8;
inline constexpr Type Default = 0;
inline constexpr Type Move = 1; // path following, for moves that may not strafe
inline constexpr Type Gameplay = 2;
inline constexpr Type Num = 3;
}

// A controller run by code: moves its pawn along navigation paths (MoveToLocation) and hears when a move
// ends (OnMoveCompleted). The pawn is steered through its movement component; with a focus set, the
// controller turns towards it and the pawn follows its control rotation.
UCLASS()
class AIMODULE_API AAIController : public AController
{
	GENERATED_CLASS(AAIController, AController)
public:
	AAIController();

	// Raised by OnMoveCompleted of this class; a subclass that overrides it without calling it skips this.
	UPROPERTY(BlueprintAssignable) FAIMoveCompletedSignature ReceiveMoveCompleted;

	// Moves the pawn to Dest (cm). AcceptanceRadius: how near counts as there (negative: the path
	// following's default); bStopOnOverlap: the pawn's collision radius counts too; bProjectDestinationToNavigation:
	// go to Dest's nearest point on navigation (Failed when there is none near); bCanStrafe false: face where
	// it walks; FilterClass: ignored (one walkable area); bAllowPartialPath: go as near as the mesh allows to
	// a goal that cannot be reached. A new accepted request aborts the running one.
	// RequestSuccessful: OnMoveCompleted follows. AlreadyAtGoal and Failed: no move and no completion call.
	UFUNCTION(BlueprintCallable)
	EPathFollowingRequestResult::Type MoveToLocation(const FVector& Dest, float AcceptanceRadius = -1.f, bool bStopOnOverlap = true,
		bool bUsePathfinding = true, bool bProjectDestinationToNavigation = false, bool bCanStrafe = true,
		TSubclassOf<UNavigationQueryFilter> FilterClass = nullptr, bool bAllowPartialPath = true);
	virtual FPathFollowingRequestResult MoveTo(const FAIMoveRequest& MoveRequest);

	// A request that was accepted has finished. Raises ReceiveMoveCompleted.
	virtual void OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result);

	// Aborts the running move (Aborted, MovementStop) and stops the pawn.
	UFUNCTION(BlueprintCallable) virtual void StopMovement();

	EPathFollowingStatus::Type GetMoveStatus() const;
	FAIRequestID GetCurrentMoveRequestID() const;
	bool HasPartialPath() const;
	// The corner the pawn walks to now.
	FVector GetImmediateMoveDestination() const;
	UPathFollowingComponent* GetPathFollowingComponent() const { return PathFollowingComponent; }

	// Focus.
	void SetFocalPoint(const FVector& FocalPoint, EAIFocusPriority::Type Priority = EAIFocusPriority::Gameplay);
	void SetFocus(AActor* NewFocus, EAIFocusPriority::Type Priority = EAIFocusPriority::Gameplay);
	void ClearFocus(EAIFocusPriority::Type Priority);
	// The highest-priority focus: its actor's location or its point; false when nothing is in focus.
	bool GetFocalPoint(FVector& OutFocalPoint) const;
	AActor* GetFocusActor() const;
	// Turns the control rotation towards the focus (or to the pawn's own rotation without one) and, when
	// bUpdatePawn, the pawn with it.
	virtual void UpdateControlRotation(float DeltaTime, bool bUpdatePawn = true);

	virtual void Tick(float DeltaSeconds) override;
	virtual void PostInitializeComponents() override;
	virtual void Possess(APawn* InPawn) override;
	virtual void UnPossess() override;
	// The pawn is going: the move ends and the controller goes with it.
	virtual void PawnPendingDestroy(APawn* InPawn) override;

	UPROPERTY() bool bSetControlRotationFromPawnOrientation = true;

protected:
	UPROPERTY() UPathFollowingComponent* PathFollowingComponent = nullptr;

private:
	struct FFocusItem
	{
		TWeakObjectPtr<AActor> Actor;
		FVector Point = FVector::ZeroVector;
		bool bHasPoint = false;
	};
	FFocusItem FocusItems[EAIFocusPriority::Num];
	bool bRequestFinishedBound = false;
};
