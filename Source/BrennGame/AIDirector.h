#pragma once

#include "BrennGameModule.h"
#include "GameFramework/Actor.h"
#include "UObject/SubclassOf.h"

class AAICharacter;
class ABNBaseCharacter;
class AFighterSpawn;
class UCurveFloat;

// The world actor that runs the fights, spawned and destroyed by the game mode. It keeps the level's
// AI characters as fighters and followers, gives each fighter a role (cover, ranged or melee) against
// the player pawn by quota, and once any character has heard the player it spawns waves of fighters at
// fighter spawns in a distance band around the player, up to ActorsLimit fighters. At play start it
// also computes every cover marker's half angle.
UCLASS()
class AAIDirector : public AActor
{
	GENERATED_CLASS(AAIDirector, AActor)

public:
	AAIDirector();

	void BeginPlay() override;
	void Tick(float DeltaTime) override;
	void EndPlay(const EEndPlayReason::Type EndPlayReason) override;

	virtual void UpdateSpawning(float DeltaTime);
	virtual void FindPlayerTarget();
	virtual void RegisterLevelCharacters();
	virtual void InitCoverLocations();
	virtual void SpawnFighters();
	// Spawns one fighter at a random candidate and takes that candidate out of the list.
	virtual void SpawnFighter(TArray<AFighterSpawn*>& Candidates);
	virtual void OnFighterAdded(AAICharacter* Character);
	virtual void AssignFighterRole(AAICharacter* Character);
	virtual int32 CountMeleeFighters();
	virtual int32 CountRangedFighters();
	virtual int32 CountCoverFighters();
	// Waves start with the next tick; nothing turns them off again.
	virtual void EnableSpawning();
	// Takes the character out of both sets; one in neither is ignored.
	virtual void RemoveCharacter(AAICharacter* Character);

protected:
	UPROPERTY() TSubclassOf<AAICharacter> FighterClass;
	UPROPERTY() UCurveFloat* FollowersSpawnFactor = nullptr;         // seconds between waves by world time (s)
	UPROPERTY() UCurveFloat* FollowersSpawnNumFactor = nullptr;      // fighters per wave by world time (s)
	UPROPERTY() FVector2D SpawnDistance = FVector2D(3000.f, 5000.f); // cm from the target, both ends excluded
	UPROPERTY() float DesiredRangeFightersPercentage = 0.3f;
	UPROPERTY() float DesiredCoverFightersPercentage = 0.5f; // melee takes what the two leave
	UPROPERTY() int32 ActorsLimit = 150;
	UPROPERTY() ABNBaseCharacter* Target = nullptr;
	UPROPERTY() TSet<AAICharacter*> Followers;
	UPROPERTY() TSet<AAICharacter*> Fighters;

	bool bSpawningEnabled = false;
	float SpawnTimer = 0.f; // seconds to the next wave
};
