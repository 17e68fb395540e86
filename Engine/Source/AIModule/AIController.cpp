/*
 * Turns move requests into paths for the path following component and, on each tick, turns the
 * pawn towards its focus. MoveToLocation packs its arguments for MoveTo, which checks the pawn,
 * the goal and arrival before it looks for a path and hands it over; the end of the move comes
 * back through a handler bound in PostInitializeComponents and goes out as ReceiveMoveCompleted.
 * Focus is kept in one slot per priority, read from the top down. Possess and UnPossess add and
 * remove the tick order between path following and the pawn's movement.
 */
#include "AIController.h"

#include "AIModuleLog.h"
#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Navigation/NavigationQueryFilter.h"
#include "Navigation/NavigationSystem.h"
#include "Navigation/PathFollowingComponent.h"
#include "Physics/NavMovementComponent.h"
#include "UObject/Reflection.h"

REGISTER_DELEGATE(FAIMoveCompletedSignature, "/Script/AIModule");

REGISTER_CLASS(AAIController, "/Script/AIModule", CLASS_None)
{
	Builder.Property("ReceiveMoveCompleted", &AAIController::ReceiveMoveCompleted, CPF_BlueprintAssignable);
	Builder.Property("PathFollowingComponent", &AAIController::PathFollowingComponent, CPF_InstancedReference | CPF_Protected);
	Builder.Property("bSetControlRotationFromPawnOrientation", &AAIController::bSetControlRotationFromPawnOrientation, CPF_Edit);
	Builder.Function("MoveToLocation", &AAIController::MoveToLocation, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable,
		{"Dest", "AcceptanceRadius", "bStopOnOverlap", "bUsePathfinding", "bProjectDestinationToNavigation", "bCanStrafe", "FilterClass",
			"bAllowPartialPath"});
	Builder.Function("StopMovement", &AAIController::StopMovement, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable, {});
}

AAIController::AAIController()
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	PathFollowingComponent = CreateDefaultSubobject<UPathFollowingComponent>(TEXT("PathFollowingComponent"));
}

void AAIController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	// The flag keeps a second call from adding a second handler, which would broadcast each
	// completion twice. The handler holds the controller weakly, so it does nothing once the
	// controller is gone.
	if (PathFollowingComponent && !bRequestFinishedBound)
	{
		bRequestFinishedBound = true;
		TWeakObjectPtr<AAIController> WeakThis(this);
		PathFollowingComponent->AddRequestFinishedHandler(
			[WeakThis](FAIRequestID RequestID, const FPathFollowingResult& Result)
			{
				if (AAIController* Controller = WeakThis.Get())
				{
					Controller->OnMoveCompleted(RequestID, Result);
				}
			});
	}
}

EPathFollowingRequestResult::Type AAIController::MoveToLocation(const FVector& Dest, float AcceptanceRadius, bool bStopOnOverlap,
	bool bUsePathfinding, bool bProjectDestinationToNavigation, bool bCanStrafe, TSubclassOf<UNavigationQueryFilter> FilterClass,
	bool bAllowPartialPath)
{
	FAIMoveRequest MoveRequest(Dest);
	MoveRequest.AcceptanceRadius = AcceptanceRadius;
	MoveRequest.bReachTestIncludesAgentRadius = bStopOnOverlap;
	MoveRequest.bUsePathfinding = bUsePathfinding;
	MoveRequest.bProjectGoalOnNavigation = bProjectDestinationToNavigation;
	MoveRequest.bCanStrafe = bCanStrafe;
	MoveRequest.FilterClass = FilterClass;
	MoveRequest.bAllowPartialPath = bAllowPartialPath;
	return MoveTo(MoveRequest).Code;
}

// The early returns for a failure leave Result as constructed, so its default code is what the
// caller sees. The running move is left alone until the new request is either accepted or found to
// be at its goal already.
FPathFollowingRequestResult AAIController::MoveTo(const FAIMoveRequest& MoveRequest)
{
	FPathFollowingRequestResult Result;
	APawn* MyPawn = GetPawn();
	UNavMovementComponent* Movement = PathFollowingComponent ? PathFollowingComponent->GetMovementComponent() : nullptr;
	if (!MyPawn || !Movement)
	{
		UE_LOG(LogAINavigation, Warning, TEXT("MoveTo of %s failed: %s"), *GetName(),
			!MyPawn ? TEXT("no pawn") : TEXT("the pawn has no movement component that path following can drive"));
		return Result;
	}
	if (MoveRequest.GoalLocation.ContainsNaN())
	{
		UE_LOG(LogAINavigation, Warning, TEXT("MoveTo of %s failed: the destination is not a number"), *GetName());
		return Result;
	}

	// Stays null for a move without pathfinding, which needs no navigation and goes straight to
	// the goal as given.
	UNavigationSystem* NavSys = MoveRequest.bUsePathfinding ? UNavigationSystem::GetCurrent(GetWorld()) : nullptr;
	FNavLocation Goal(MoveRequest.GoalLocation);
	if (MoveRequest.bUsePathfinding && MoveRequest.bProjectGoalOnNavigation)
	{
		if (!NavSys || !NavSys->ProjectPointToNavigation(MoveRequest.GoalLocation, Goal))
		{
			UE_LOG(LogAINavigation, Log, TEXT("MoveTo of %s failed: no navigation near the destination (%.1f, %.1f, %.1f)"), *GetName(),
				MoveRequest.GoalLocation.X, MoveRequest.GoalLocation.Y, MoveRequest.GoalLocation.Z);
			return Result;
		}
	}

	// Tested against the projected goal and before the path search, so a pawn already in place
	// costs no search. MoveId keeps its default here, as no request is made.
	if (PathFollowingComponent->HasReached(Goal.Location, MoveRequest.AcceptanceRadius, MoveRequest.bReachTestIncludesAgentRadius))
	{
		// The pawn is where it was sent: whatever it was doing is over, and this request needs no move.
		if (PathFollowingComponent->GetStatus() != EPathFollowingStatus::Idle)
		{
			PathFollowingComponent->AbortMove(FPathFollowingResultFlags::NewRequest | FPathFollowingResultFlags::AlreadyAtGoal);
			Movement->StopMovementImmediately();
		}
		Result.Code = EPathFollowingRequestResult::AlreadyAtGoal;
		return Result;
	}

	FNavPathResult Path;
	if (MoveRequest.bUsePathfinding)
	{
		if (!NavSys)
		{
			return Result;
		}
		Path = NavSys->FindPathSync(FNavLocation(Movement->GetActorFeetLocation()), Goal, MoveRequest.bAllowPartialPath);
		if (!Path.IsSuccess())
		{
			UE_LOG(LogAINavigation, Log, TEXT("MoveTo of %s failed: no path to (%.1f, %.1f, %.1f)%s%s%s%s"), *GetName(), Goal.Location.X,
				Goal.Location.Y, Goal.Location.Z,
				Path.IsPartial() ? TEXT(", only a partial one and partial paths are not allowed") : TEXT(""),
				Path.HasFlag(ENavPathFlags::StartOffMesh) ? TEXT(", the pawn is off the navigation") : TEXT(""),
				Path.HasFlag(ENavPathFlags::EndOffMesh) ? TEXT(", the destination is off the navigation") : TEXT(""),
				Path.HasFlag(ENavPathFlags::NoNavMesh) ? TEXT(", the world has no navigation") : TEXT(""));
			return Result;
		}
	}
	else
	{
		// Without pathfinding the path is one straight segment from the pawn's feet to the goal,
		// with nothing checked in between.
		Path.Result = ENavQueryResult::Success;
		Path.Points = {Movement->GetActorFeetLocation(), Goal.Location};
	}

	// The copy carries the projected goal, so path following gets the same destination that the
	// path was made for.
	FAIMoveRequest Accepted = MoveRequest;
	Accepted.GoalLocation = Goal.Location;
	// A focus left in the Move slot by an earlier move that could not strafe would go on turning
	// the pawn. Focus at other priorities stays.
	if (MoveRequest.bCanStrafe)
	{
		ClearFocus(EAIFocusPriority::Move);
	}
	Result.MoveId = PathFollowingComponent->RequestMove(Accepted, Path);
	Result.Code = EPathFollowingRequestResult::RequestSuccessful;
	return Result;
}

void AAIController::OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result)
{
	ReceiveMoveCompleted.Broadcast(RequestID, Result.Code);
}

void AAIController::StopMovement()
{
	if (!PathFollowingComponent)
	{
		return;
	}
	if (PathFollowingComponent->GetStatus() != EPathFollowingStatus::Idle)
	{
		PathFollowingComponent->AbortMove(FPathFollowingResultFlags::MovementStop | FPathFollowingResultFlags::ForcedScript);
	}
	else if (UNavMovementComponent* Movement = PathFollowingComponent->GetMovementComponent())
	{
		Movement->StopActiveMovement();
	}
}

EPathFollowingStatus::Type AAIController::GetMoveStatus() const
{
	return PathFollowingComponent ? PathFollowingComponent->GetStatus() : EPathFollowingStatus::Idle;
}

FAIRequestID AAIController::GetCurrentMoveRequestID() const
{
	return PathFollowingComponent ? PathFollowingComponent->GetCurrentRequestId() : FAIRequestID::InvalidRequest;
}

bool AAIController::HasPartialPath() const
{
	return PathFollowingComponent && PathFollowingComponent->HasPartialPath();
}

FVector AAIController::GetImmediateMoveDestination() const
{
	return PathFollowingComponent ? PathFollowingComponent->GetCurrentTargetLocation() : FVector::ZeroVector;
}

void AAIController::SetFocalPoint(const FVector& FocalPoint, EAIFocusPriority::Type Priority)
{
	// Priority is a plain uint8, so a value of 3 or more would index past the slots; such calls
	// are ignored.
	if (Priority < EAIFocusPriority::Num)
	{
		// GetFocalPoint looks at the actor before the point, so an actor left here would hide the
		// new point.
		FocusItems[Priority].Actor = nullptr;
		FocusItems[Priority].Point = FocalPoint;
		FocusItems[Priority].bHasPoint = true;
	}
}

void AAIController::SetFocus(AActor* NewFocus, EAIFocusPriority::Type Priority)
{
	if (Priority < EAIFocusPriority::Num)
	{
		FocusItems[Priority].Actor = NewFocus;
		// Dropping the old point means that once the actor is destroyed this slot counts as empty,
		// and lower priorities take over.
		FocusItems[Priority].bHasPoint = false;
	}
}

void AAIController::ClearFocus(EAIFocusPriority::Type Priority)
{
	if (Priority < EAIFocusPriority::Num)
	{
		FocusItems[Priority] = FFocusItem();
	}
}

bool AAIController::GetFocalPoint(FVector& OutFocalPoint) const
{
	// The first filled slot from the top wins. If the actor at Gameplay (2) has been destroyed and
	// Move (1) holds a point, slot 2 is passed over and the point at 1 is returned.
	for (int32 Priority = EAIFocusPriority::Num - 1; Priority >= 0; --Priority)
	{
		const FFocusItem& Item = FocusItems[Priority];
		if (AActor* Actor = Item.Actor.Get())
		{
			OutFocalPoint = Actor->GetActorLocation();
			return true;
		}
		if (Item.bHasPoint)
		{
			OutFocalPoint = Item.Point;
			return true;
		}
	}
	return false;
}

AActor* AAIController::GetFocusActor() const
{
	for (int32 Priority = EAIFocusPriority::Num - 1; Priority >= 0; --Priority)
	{
		if (AActor* Actor = FocusItems[Priority].Actor.Get())
		{
			return Actor;
		}
		// A point hides actors at lower priorities, as in GetFocalPoint, so both methods describe
		// the same focus.
		if (FocusItems[Priority].bHasPoint)
		{
			return nullptr;
		}
	}
	return nullptr;
}

void AAIController::UpdateControlRotation(float DeltaTime, bool bUpdatePawn)
{
	APawn* MyPawn = GetPawn();
	if (!MyPawn)
	{
		return;
	}
	FRotator NewControlRotation = GetControlRotation();
	FVector FocalPoint;
	if (GetFocalPoint(FocalPoint))
	{
		// Measured from the pawn's view location, so a target at another height gives a pitch: 100
		// units ahead and 100 up is 45 degrees, kept below only if the focus actor is a pawn.
		NewControlRotation = (FocalPoint - MyPawn->GetPawnViewLocation()).Rotation();
	}
	else if (bSetControlRotationFromPawnOrientation)
	{
		NewControlRotation = MyPawn->GetActorRotation();
	}
	// Look up or down only at another pawn.
	if (NewControlRotation.Pitch != 0.f && !Cast<APawn>(GetFocusActor()))
	{
		NewControlRotation.Pitch = 0.f;
	}
	SetControlRotation(NewControlRotation);
	// Compared after the pitch has been settled; a pawn within 0.001 degrees of the wanted
	// rotation is not turned again.
	if (bUpdatePawn && !MyPawn->GetActorRotation().Equals(NewControlRotation, 1.e-3f))
	{
		MyPawn->FaceRotation(NewControlRotation, DeltaTime);
	}
}

void AAIController::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	UpdateControlRotation(DeltaSeconds);
}

void AAIController::Possess(APawn* InPawn)
{
	Super::Possess(InPawn);
	// Goes on only if the base class really took this pawn, as the movement component to be
	// ordered belongs to it.
	if (PathFollowingComponent && GetPawn() == InPawn)
	{
		if (UNavMovementComponent* Movement = PathFollowingComponent->GetMovementComponent())
		{
			// Path following asks for this tick's velocity before the movement component uses it.
			Movement->AddTickPrerequisiteComponent(PathFollowingComponent);
		}
	}
}

void AAIController::UnPossess()
{
	if (PathFollowingComponent)
	{
		// The move is aborted and the tick order from Possess undone before the base class lets go
		// of the pawn. Otherwise the pawn's movement would keep waiting on a component of a
		// controller that no longer drives it.
		PathFollowingComponent->AbortMove(FPathFollowingResultFlags::OwnerFinished);
		if (UNavMovementComponent* Movement = PathFollowingComponent->GetMovementComponent())
		{
			Movement->PrimaryComponentTick.RemovePrerequisite(PathFollowingComponent, PathFollowingComponent->PrimaryComponentTick);
		}
	}
	Super::UnPossess();
}

void AAIController::PawnPendingDestroy(APawn* InPawn)
{
	// Read before the base call, which may release the pawn and so make the comparison fail.
	const bool bOwnPawn = InPawn && InPawn == GetPawn();
	Super::PawnPendingDestroy(InPawn);
	// The check keeps a controller that is already being destroyed from calling Destroy again.
	if (bOwnPawn && !IsActorBeingDestroyed())
	{
		Destroy();
	}
}
