#pragma once

#include "AITypes.h"
#include "BrennGameTypes.h"
#include "goals/AIGoal.h"

class ACoverLocation;

// The character runs from its target. Each Start picks a flee type (a forced one, else by the owner's
// ChanceToHide and ChanceToSmartFlee):
//   Cover: run to a free cover CoverDistanceRange away from the target and valid against it, occupy it
//          and hide there;
//   Smart: run to such a cover, occupied or not, and from there on as Normal;
//   Normal: run to a flee location (the nearest one at PerfectLocationChance, else any) and leave the
//          level on arrival or when the run fails.
// Cover and Smart without a cover (or without a target to judge covers by) run Normal; Normal without
// a flee location, or whose move cannot be requested, hands over to Idle.
UCLASS(Config = Game)
class UAIGoalFlee : public UAIGoal
{
	GENERATED_CLASS(UAIGoalFlee, UAIGoal)

public:
	UAIGoalFlee();

	EAIGoal GetType() override { return EAIGoal::Flee; }
	FString GetName() override { return TEXT("Flee"); }
	void Start() override;
	// Frees the cover a Cover flight occupied.
	void End() override;
	// Removes the character once the flight is over, and hides it at its cover once a Cover flight got there.
	void Tick(float DeltaTime) override;
	EAnimation GetAnimation() override { return EAnimation::Fleeing; }
	// Only the end of the move this goal requested last counts.
	void OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result) override;
	// The base text, then "Flee Type: " and the type's name.
	void GetDebugString(FString& Out) override;

	virtual void ChooseFleeType();
	virtual void DoFlee();
	// A path move with an acceptance radius of 100 cm (bLargeRadius) or 20 cm. False when no move could
	// be requested; a character already there has arrived before it returns.
	virtual bool MoveTo(const FVector& Destination, bool bLargeRadius);
	virtual void OnArrived();
	virtual void OnMoveFailed();
	// The flee type of the next Start only (None: chosen by chance).
	virtual void SetForcedFleeType(EFlee Type);

protected:
	UPROPERTY(Config) float PerfectLocationChance = 0.6f;                      // of a Normal flight running for the nearest flee location
	UPROPERTY(Config) FVector2D CoverDistanceRange = FVector2D(900.f, 2000.f); // cm between the target and a cover, both ends included

private:
	// Candidates of a Cover (bFreeOnly) or Smart flight, in registry order.
	TArray<ACoverLocation*> FindCovers(bool bFreeOnly) const;
	void FleeToFleeLocation();

	EFlee FleeType = EFlee::Normal;
	EFlee ForcedFleeType = EFlee::None;

protected:
	UPROPERTY() ACoverLocation* TargetCover = nullptr; // occupied by a Cover flight until End

private:
	bool bFinished = false;       // the next Tick removes the character; never cleared
	bool bArrivedAtCover = false; // the next Tick of a Cover flight hides the character
	FAIRequestID MoveRequestID;   // of the move this goal requested last while it runs; invalid otherwise
};
