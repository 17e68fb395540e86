#pragma once

#include "BNBaseCharacter.h"
#include "BrennGameModule.h"
#include "BrennGameTypes.h"

class ACoverLocation;
class UAIGoal;
class UCurveFloat;
class UWeaponComponent;

// The computer-controlled character. At BeginPlay it makes one goal of every concrete goal class (a
// later class of the same kind replaces an earlier one) and starts the goal of StartingBehavior; it
// ticks the current goal every frame and switches goals only through TransitionGoal. It flees from the
// first noise it hears (FleeOnNoise), wakes the director's spawning when the player makes a noise,
// leaves the director's lists when it leaves play, scales its model with the damage taken, and waits
// with its death while it is shown in a kill cam. The director and the goals reach it through the
// getters below.
UCLASS()
class BRENNGAME_API AAICharacter : public ABNBaseCharacter
{
	GENERATED_CLASS(AAICharacter, ABNBaseCharacter)

public:
	AAICharacter();

	void BeginPlay() override;
	void Tick(float DeltaTime) override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	// The first noise heard (with FleeOnNoise) makes it flee from the noise maker, once in its life; a
	// noise of the player character enables the director's spawning.
	void OnNoiseHeard(ABNBaseCharacter* NoiseMaker, const FVector& Location) override;
	bool IsAICharacter() override { return true; }
	// Death switches to the Die goal, unless the kill cam shows the character: then it waits, alive at
	// zero health in its current goal, until SetIsInKillCam(false).
	void Die_Implementation() override;
	// Leaving the kill cam at zero health or below raises Die (through the event, so scripts see it).
	void SetIsInKillCam(bool killcam_active) override;

	virtual void TickGoal(float DeltaTime);
	// Moves the model's scale (each axis) toward HealthScale at the damage fraction, 1 without a curve.
	virtual void UpdateMeshScale(float DeltaTime);
	virtual void CreateGoals();
	virtual void InitStartingBehavior();
	virtual void UnregisterFromDirector();
	// Hands the cover to the Hide goal and switches to Hide; a null cover does nothing.
	virtual void HideAtCover(ACoverLocation* Cover);
	// Ends the current goal, makes TargetGoal current (also without a table entry, also the same kind
	// again) and starts its goal.
	virtual void TransitionGoal(EAIGoal TargetGoal);
	virtual float GetMeleeDamage() { return MeleeDamage; }
	virtual bool GetCanFightMeele() { return CanFightMeele; }
	virtual bool GetCanFightRanged() { return CanFightRanged; }
	virtual bool GetCanFightFromCovers() { return CanFightFromCovers; }
	virtual float GetMeleeDistance() { return MeleeDistance; } // cm
	virtual float GetOrbitMovementSpeed() { return OrbitMovementSpeed; }
	// Melee or ranged; covers alone do not make a fighter.
	virtual bool CanFight() { return CanFightMeele || CanFightRanged; }

	// The current goal object; none while no goal runs or the table lacks the current kind.
	UAIGoal* GetGoal() const;
	// Script-implemented; raised when the first noise makes the character flee.
	void OnCharacterFlee();
	// DiscloseLocation changes nothing.
	void SetTarget(ABNBaseCharacter* NewTarget, bool DiscloseLocation);

	UAIGoal* GetGoalOfType(EAIGoal Kind) const;
	// Idle below 1 cm/s; Orbiting (Orbiting_Shooting) when moving within 45 degrees of the model's
	// forward axis or its reverse, else Running (Shooting_Run).
	EAnimation GetMovementAnimation(bool bShooting);

	// Read by the goals and the director.
	EAIGoal GetGoalKind() const { return Goal; } // Num: no goal
	ABNBaseCharacter* GetTarget() const { return Target; }
	UWeaponComponent* GetWeaponComponent() const { return WeaponComponent; }
	USceneComponent* GetMeshRotationPivot() const { return MeshRotationPivot; }
	const TArray<EAnimation>& GetIdleAnimations() const { return IdleAnimations; }
	float GetChanceToHide() const { return ChanceToHide; }
	float GetChanceToSmartFlee() const { return ChanceToSmartFlee; }

protected:
	UPROPERTY() UCurveFloat* HealthScale = nullptr; // model scale by damage fraction (0 unhurt, 1 at zero health)
	UPROPERTY() float FullSightRange = 300.f;       // data only
	UPROPERTY() float MeleeDamage = 20.f;
	UPROPERTY() float OrbitMovementSpeed = 500.f;
	UPROPERTY() float ScaleInterpSpeed = 6.f;
	UPROPERTY() EAIGoal StartingBehavior = EAIGoal::Idle;
	UPROPERTY() TArray<EAnimation> IdleAnimations;
	UPROPERTY() float ChanceToHide = 0.4f;
	UPROPERTY() float ChanceToSmartFlee = 0.35f;
	UPROPERTY() bool FleeOnNoise = true;
	UPROPERTY() bool CanFightMeele = false;
	UPROPERTY() bool CanFightRanged = false;
	UPROPERTY() bool CanFightFromCovers = false;
	UPROPERTY() float MeleeDistance = 130.f;                             // cm
	UPROPERTY() FVector2D TargetLocationTickRate = FVector2D(0.1f, 0.f); // data only
	UPROPERTY() TMap<EAIGoal, UAIGoal*> Goals;
	UPROPERTY() EAIGoal Goal = EAIGoal::Num;
	UPROPERTY() ABNBaseCharacter* Target = nullptr;

private:
	UPROPERTY() UWeaponComponent* WeaponComponent = nullptr;

	bool bAlreadyAlerted = false; // the first-noise flight has happened
};
