#pragma once

#include "goals/AIGoal.h"

struct FVoxelAnimationContext;

// Close combat: runs at the target along a navigation path and, once nearer than the owner's melee
// distance, attacks. An attack plays Attack_Melee once through the owner's AI anim instance and deals the
// melee damage on the instance's loop event (so when the attack animation starts over another one); the
// montage-ended event ends an attack without damage. Without an AI anim instance the damage is dealt at
// once. The handlers are bound by name at Init, to the anim instance that exists then.
// NOTE: an attack begun while the attack animation is still the one playing gets no loop event and ends
// without damage; End leaves an attack under way to finish through the handlers.
UCLASS()
class UAIGoalMelee : public UAIGoal
{
	GENERATED_CLASS(UAIGoalMelee, UAIGoal)

public:
	UAIGoalMelee();

	UAIGoal* Init(AAICharacter* InOwner) override;
	EAIGoal GetType() override { return EAIGoal::Melee; }
	FString GetName() override { return TEXT("Melee"); }
	void Start() override;
	void Tick(float DeltaTime) override;
	EAnimation GetAnimation() override { return EAnimation::Running; }
	void GetDebugString(FString& Out) override;
	void EmptyHook() override;

	// Asks for a path move to where the target stands now.
	virtual void MoveTowardsTarget();
	// False when the owner has no AI controller or the request failed.
	virtual bool MoveToTarget(const FVector& Destination);
	virtual void Attack();

	// Point damage of the owner's melee damage to its target.
	UFUNCTION() void ApplyMeleeDamage();
	UFUNCTION() void OnAnimationLoop(const FVoxelAnimationContext& AnimationContext);
	UFUNCTION() void OnMontageEnded();

	bool IsAttacking() const { return bAttacking; }

private:
	bool bAttacking = false; // the goal waits for the attack's animation events
};
