#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "GameFramework/Character.h"

class USceneComponent;
class UVoxelAnimationComponent;
class UVoxelMeshComponent;

// The base of every fighting character (the player pawn and the AI characters): a signed health that
// ends in the Die event, a side, hearing and sight, the kill-cam flag, and the voxel components that
// draw and animate it (a rotation pivot on the capsule, the model on the pivot, a mouth marker on the
// model, an animation component). Meshes, offsets and the animated component's name come from data.
UCLASS()
class BRENNGAME_API ABNBaseCharacter : public ACharacter
{
	GENERATED_CLASS(ABNBaseCharacter, ACharacter)

public:
	ABNBaseCharacter();

	// Visits every character of the world, this one and dead ones included; each whose own
	// HearingRange is strictly greater than its distance to Location hears it.
	virtual void MakeNoise(const FVector& Location);
	virtual void OnNoiseHeard(ABNBaseCharacter* NoiseMaker, const FVector& Location);
	// True when the top of Other's capsule, or else its centre, is in sight. Other must not be none.
	virtual bool CanSeeActor(ABNBaseCharacter* Other);
	// A line on the first game trace channel from this character's eyes to Location, at most SightRange
	// long (cm), that nothing but Target blocks.
	virtual bool TestLocationLineOfSight(const FVector& Location, AActor* Target);
	virtual bool IsAICharacter() { return false; }
	virtual bool IsPlayerCharacter() { return false; }
	// The native body of Die.
	virtual void Die_Implementation();
	virtual void SetIsInKillCam(bool killcam_active);

	// The engine's damage entry: DamageAmount is a signed health change (damage arrives negative) and
	// is returned unchanged.
	float TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

	// Raises the death through the event dispatch, so a script subclass may replace Die_Implementation.
	void Die();
	// Script-implemented; nothing in the game raises it.
	void Explode();
	FVector GetMouthLocation() const;
	bool IsAlive() { return bIsAlive; }
	// Adds a signed change to CurrentHealth while alive (no cap at MaxHealth); at 0 or below the health
	// stays at 0 and Die is raised.
	void ModifyHealth(float HealthChange);

	EConflictSide GetConflictSide() const { return ConflictSide; }
	// For the game's classes (the player pawn's kill-cam test, the player's anim instance, the melee
	// goal's attack); scripts use the properties.
	float GetCurrentHealth() const { return CurrentHealth; }
	UVoxelMeshComponent* GetCharacterVoxelMesh() const { return CharacterVoxelMesh; }
	UVoxelAnimationComponent* GetVoxelAnimation() const { return VoxelAnimation; }

	UPROPERTY() bool IsInKillCam = false;

protected:
	UPROPERTY() USceneComponent* MeshRotationPivot = nullptr;
	UPROPERTY() UVoxelMeshComponent* CharacterVoxelMesh = nullptr;
	UPROPERTY() UVoxelAnimationComponent* VoxelAnimation = nullptr;
	UPROPERTY() USceneComponent* MouthLocationMarker = nullptr;
	UPROPERTY() float SightRange = 1000.f;   // cm
	UPROPERTY() float HearingRange = 2000.f; // cm
	UPROPERTY() float MaxHealth = 100.f;     // read by subclasses only; health is never capped at it
	UPROPERTY() float CurrentHealth = 100.f;

	bool bIsAlive = true; // cleared by Die_Implementation, never set again
	// Set by the subclasses' constructors; bullets compare it with their shooter's side.
	EConflictSide ConflictSide = EConflictSide::Player;
};
