/*
 * Runs a flight as a small state machine around FleeType. Start settles the type and requests the
 * first move. The outcome comes back either at once from inside MoveTo or later through
 * OnMoveCompleted, and both routes end in OnArrived or OnMoveFailed. Those two start the next leg
 * or set a flag, and Tick acts on the flags by removing the character or sending it into hiding.
 * MoveRequestID ties a reported result to the current leg, and TargetCover holds the claimed cover
 * until End.
 */
#include "goals/AIGoalFlee.h"

#include "AICharacter.h"
#include "AIController.h"
#include "CoverLocation.h"
#include "FleeLocation.h"
#include "Navigation/PathFollowingComponent.h"
#include "UObject/Enum.h"
#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"
#include "goals/AIGoalUtilities.h"

REGISTER_CLASS(UAIGoalFlee, "/Script/BrennGame", CLASS_Config)
{
	Builder.Config(TEXT("Game"));
	Builder.Property(TEXT("PerfectLocationChance"), &UAIGoalFlee::PerfectLocationChance, CPF_Config | CPF_Protected);
	Builder.Property(TEXT("CoverDistanceRange"), &UAIGoalFlee::CoverDistanceRange, CPF_Config | CPF_Protected);
	Builder.Property(TEXT("TargetCover"), &UAIGoalFlee::TargetCover, CPF_Protected);
}

UAIGoalFlee::UAIGoalFlee()
{
	TickRate = 0.2f;
}

void UAIGoalFlee::Start()
{
	Super::Start();
	ChooseFleeType();
	DoFlee();
}

void UAIGoalFlee::End()
{
	Super::End();
	// Only a Cover flight sets TargetCover. A Smart flight leaves it null, so ending one cannot
	// free a cover that somebody else occupies.
	if (TargetCover)
	{
		TargetCover->bOccupied = false;
		TargetCover = nullptr;
	}
}

void UAIGoalFlee::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	if (bFinished)
	{
		// Removal waits for Tick because arrival can be reported while Start is still running,
		// when the destination is already reached. The return keeps the hiding step below from
		// running on a destroyed owner.
		GetOwner()->Destroy();
		return;
	}
	// bArrivedAtCover stays true after a Cover flight has arrived, so the type check keeps a later
	// Normal or Smart flight of the same goal from hiding.
	if (bArrivedAtCover && FleeType == EFlee::Cover)
	{
		GetOwner()->HideAtCover(TargetCover);
	}
}

void UAIGoalFlee::OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result)
{
	Super::OnMoveCompleted(RequestID, Result);
	// A request of an earlier goal that this flight's own request aborted is reported here too; it says
	// nothing about the flight.
	if (!MoveRequestID.IsValid() || RequestID != MoveRequestID)
	{
		return;
	}
	// Cleared before the handlers run, since both can start another leg whose MoveTo stores a new
	// id. Clearing it afterwards would wipe that id, and the end of the second leg would be
	// ignored.
	MoveRequestID = FAIRequestID::InvalidRequest;
	if (Result.IsSuccess())
	{
		OnArrived();
	}
	else
	{
		OnMoveFailed();
	}
}

void UAIGoalFlee::GetDebugString(FString& Out)
{
	Super::GetDebugString(Out);
	const UEnum* FleeEnum = FindObject<UEnum>(ANY_PACKAGE, TEXT("EFlee"));
	Out += TEXT("Flee Type: ");
	// The lookup goes by position in the enum, not by value, so the name is right only while the
	// values of EFlee count up from 0 without gaps.
	Out += FleeEnum ? FleeEnum->GetNameStringByIndex(int32(FleeType)) : FString(TEXT("Invalid"));
}

void UAIGoalFlee::ChooseFleeType()
{
	if (ForcedFleeType != EFlee::None)
	{
		FleeType = ForcedFleeType;
		ForcedFleeType = EFlee::None;
	}
	else if (RandomChance(GetOwner()->GetChanceToHide()))
	{
		FleeType = EFlee::Cover;
		bArrivedAtCover = false;
	}
	else
	{
		// This draw happens only after the hiding draw has failed, so the chances multiply: with
		// 0.5 to hide and 0.4 to flee smart, about 50% run as Cover, 20% as Smart and 30% as
		// Normal.
		FleeType = RandomChance(GetOwner()->GetChanceToSmartFlee()) ? EFlee::Smart : EFlee::Normal;
	}
}

void UAIGoalFlee::DoFlee()
{
	if (FleeType != EFlee::Cover && FleeType != EFlee::Smart)
	{
		FleeToFleeLocation();
		return;
	}
	const bool bOccupy = FleeType == EFlee::Cover;
	const TArray<ACoverLocation*> Candidates = FindCovers(bOccupy);
	if (Candidates.IsEmpty())
	{
		// The type must change before the call: the nested DoFlee then takes the flee location
		// branch, which ends the recursion after one level, and OnArrived later treats the run as
		// Normal.
		FleeType = EFlee::Normal;
		DoFlee();
		return;
	}
	ACoverLocation* Chosen = Candidates[RandomIndex(Candidates.Num())];
	if (bOccupy)
	{
		// Claimed before the move is requested, so that other characters looking for a free cover
		// pass over it during the run, and an arrival reported inside MoveTo finds TargetCover
		// set.
		TargetCover = Chosen;
		Chosen->bOccupied = true;
	}
	// A refused move leaves the flight standing until something else moves the character on.
	MoveTo(Chosen->GetActorLocation(), !bOccupy);
}

TArray<ACoverLocation*> UAIGoalFlee::FindCovers(bool bFreeOnly) const
{
	TArray<ACoverLocation*> Candidates;
	const ABNBaseCharacter* Target = GetOwner()->GetTarget();
	if (!IsValid(Target))
	{
		return Candidates;
	}
	const FVector Threat = Target->GetActorLocation();
	for (ACoverLocation* Cover : AllCoverLocations)
	{
		if (bFreeOnly && Cover->bOccupied)
		{
			continue;
		}
		// Distance is measured from the threat, not from the fleeing character. With the default
		// range a cover 850 cm from the target is rejected and one at exactly 2000 cm is accepted.
		const float Distance = FVector::Dist(Cover->GetActorLocation(), Threat);
		if (Distance >= CoverDistanceRange.X && Distance <= CoverDistanceRange.Y && Cover->IsCoverValid(Threat))
		{
			Candidates.Add(Cover);
		}
	}
	return Candidates;
}

void UAIGoalFlee::FleeToFleeLocation()
{
	const AFleeLocation* Destination = nullptr;
	if (RandomChance(PerfectLocationChance))
	{
		const FVector Here = GetOwner()->GetActorLocation();
		// Starts at the largest float so that the first location visited replaces it. On a tie the
		// earlier one stays, and with no locations Destination remains null.
		float Nearest = 3.4028235e38f;
		for (const AFleeLocation* Location : AllFleeLocations)
		{
			const float Distance = FVector::Dist(Here, Location->GetActorLocation());
			if (Distance < Nearest)
			{
				Nearest = Distance;
				Destination = Location;
			}
		}
	}
	else if (!AllFleeLocations.IsEmpty())
	{
		const TArray<AFleeLocation*> Listed = AllFleeLocations.Array();
		Destination = Listed[RandomIndex(Listed.Num())];
	}
	// Being at the destination already counts as a successful move, so it finishes the flight
	// instead of handing over to Idle.
	if (!Destination || !MoveTo(Destination->GetActorLocation(), false))
	{
		TransitionTo(EAIGoal::Idle);
	}
}

bool UAIGoalFlee::MoveTo(const FVector& Destination, bool bLargeRadius)
{
	// A request made now aborts the running one, which is reported before the call returns: it must not
	// pass for this one.
	MoveRequestID = FAIRequestID::InvalidRequest;
	AAIController* Controller = Cast<AAIController>(GetOwner()->GetController());
	if (!Controller)
	{
		return false;
	}
	const float AcceptanceRadius = bLargeRadius ? 100.f : 20.f;
	switch (Controller->MoveToLocation(Destination, AcceptanceRadius, false, true, true, false, nullptr, true))
	{
		case EPathFollowingRequestResult::AlreadyAtGoal:
			// For a Smart flight this call starts the next leg, which may store its own id in
			// MoveRequestID. Nothing after it may touch that member.
			OnArrived();
			return true;
		case EPathFollowingRequestResult::RequestSuccessful:
			MoveRequestID = Controller->GetCurrentMoveRequestID();
			return true;
		default:
			return false;
	}
}

void UAIGoalFlee::OnArrived()
{
	switch (FleeType)
	{
		case EFlee::Cover:
			bArrivedAtCover = true;
			break;
		case EFlee::Smart:
			// The cover was only a way point: on to a flee location.
			FleeType = EFlee::Normal;
			DoFlee();
			break;
		default:
			bFinished = true;
			break;
	}
}

void UAIGoalFlee::OnMoveFailed()
{
	// A failed Cover or Smart run gets one more try as Normal. If that run fails as well, the
	// other branch ends the flight.
	if (FleeType != EFlee::Normal)
	{
		FleeType = EFlee::Normal;
		DoFlee();
	}
	else
	{
		bFinished = true;
	}
}

void UAIGoalFlee::SetForcedFleeType(EFlee Type)
{
	ForcedFleeType = Type;
}
