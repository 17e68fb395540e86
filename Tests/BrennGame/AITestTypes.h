#pragma once

// Test-only AI types of the game tests, in package "/Script/BrennGameTests": an AI character that
// shows the tests what it holds, and a director that writes what reaches it into one log.

#include "AICharacter.h"
#include "AIDirector.h"

class UVoxelAnimationComponent;
class UVoxelMeshComponent;

// What the test directors of one test saw, in order.
TArray<FString>& DirectorTestLog();

UCLASS()
class ATestAICharacter : public AAICharacter
{
	GENERATED_CLASS(ATestAICharacter, AAICharacter)

public:
	ATestAICharacter() = default;

	const TMap<EAIGoal, UAIGoal*>& GetGoals() const { return Goals; }
	UVoxelMeshComponent* GetModel() const { return CharacterVoxelMesh; }
	UVoxelAnimationComponent* GetAnimation() const { return VoxelAnimation; }
	float GetHealth() const { return CurrentHealth; }
	bool IsDead() const { return !bIsAlive; }
	void SetSide(EConflictSide Side) { ConflictSide = Side; }
};

// Logs its begin and end of play (and whether its game mode was playing then) and every call of
// EnableSpawning and RemoveCharacter, which it passes on.
UCLASS()
class ATestDirector : public AAIDirector
{
	GENERATED_CLASS(ATestDirector, AAIDirector)

public:
	ATestDirector() = default;

	void BeginPlay() override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	void EnableSpawning() override;
	void RemoveCharacter(AAICharacter* Character) override;

	bool IsSpawningEnabled() const { return bSpawningEnabled; }
	TSet<AAICharacter*>& GetFighters() { return Fighters; }
	TSet<AAICharacter*>& GetFollowers() { return Followers; }
};
