#pragma once

#include "BrennGameTypes.h"
#include "goals/AIGoal.h"

class ACoverLocation;

// The character stays at the cover that its flight brought it to and keeps it occupied. It flees again
// when its target comes nearer than StayInCoverRange.X, goes farther than StayInCoverRange.Y (then the
// flight runs for a flee location), or comes into sight (checked every TickRate seconds). Without a
// target it stays.
UCLASS(Config = Game)
class UAIGoalHide : public UAIGoal
{
	GENERATED_CLASS(UAIGoalHide, UAIGoal)

public:
	UAIGoalHide();

	EAIGoal GetType() override { return EAIGoal::Hide; }
	FString GetName() override { return TEXT("Hide"); }
	// Occupies the cover handed over by SetCover and stops the character.
	void Start() override;
	// Frees the cover and forgets it: every entry needs a fresh SetCover.
	void End() override;
	void Tick(float DeltaTime) override;
	EAnimation GetAnimation() override { return EAnimation::Hiding_LowCover; }

	// Both bounds of StayInCoverRange keep the character in its cover.
	virtual void CheckThreatDistance();
	virtual void CheckVisibility();
	// The cover of the next Start; AAICharacter::HideAtCover hands it over right before switching here.
	virtual void SetCover(ACoverLocation* NewCover);

protected:
	UPROPERTY(Config) FVector2D StayInCoverRange = FVector2D(300.f, 3000.f); // cm from the target: X nearest, Y farthest
	UPROPERTY() ACoverLocation* Cover = nullptr;
};
