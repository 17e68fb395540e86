#pragma once

// Test-only reflected types of the game tests, in package "/Script/BrennGameTests".

#include "BNBaseCharacter.h"
#include "Components/BoxComponent.h"
#include "GameFramework/Actor.h"

#include <vector>

class ABaseBullet;
class UWeaponComponent;

// A fighting character as the game's subclasses make one: a side, a weapon on its model, and what it
// heard and how often it died. Side is taken as the character's side when play begins, so maps can set
// it; bNoisyWeapon makes it sound every shot as the player pawn does, and bActsAsPlayer makes it the
// player character.
UCLASS()
class ATestFighter : public ABNBaseCharacter
{
	GENERATED_CLASS(ATestFighter, ABNBaseCharacter)

public:
	ATestFighter();

	UPROPERTY() UWeaponComponent* Weapon = nullptr;
	UPROPERTY() EConflictSide Side = EConflictSide::Player;
	UPROPERTY() bool bActsAsPlayer = false;
	UPROPERTY() bool bNoisyWeapon = false;

	struct FHeardNoise
	{
		ABNBaseCharacter* Maker;
		FVector Location;
	};
	std::vector<FHeardNoise> Heard;
	int32 DieCalls = 0;
	struct FDamageTaken
	{
		float Amount;
		AController* Instigator;
		AActor* Causer;
		FVector ShotDirection; // of point damage
	};
	std::vector<FDamageTaken> Damage;

	void BeginPlay() override;
	void OnNoiseHeard(ABNBaseCharacter* NoiseMaker, const FVector& Location) override;
	void Die_Implementation() override;
	bool IsPlayerCharacter() override { return bActsAsPlayer; }
	float TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;

	UFUNCTION() void MakeShotNoise(ABaseBullet* ShotBullet);

	void SetSide(EConflictSide NewSide);
	void SetSenses(float InSightRange, float InHearingRange);
	void SetHealth(float Health) { CurrentHealth = Health; }
	float GetHealth() const { return CurrentHealth; }
	bool IsDead() const { return !bIsAlive; }
	USceneComponent* GetPivot() const { return MeshRotationPivot; }
	UVoxelMeshComponent* GetModel() const { return CharacterVoxelMesh; }
	USceneComponent* GetMouth() const { return MouthLocationMarker; }
	UVoxelAnimationComponent* GetAnimation() const { return VoxelAnimation; }
};
