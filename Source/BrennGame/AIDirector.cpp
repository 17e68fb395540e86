#include "AIDirector.h"

#include "AICharacter.h"
#include "BNBaseCharacter.h"
#include "Curves/CurveFloat.h"
#include "FighterSpawn.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AAIDirector, "/Script/BrennGame")
{
	const EPropertyFlags Tunable = CPF_Edit | CPF_Protected;
	Builder.Property(TEXT("FighterClass"), &AAIDirector::FighterClass, Tunable);
	Builder.Property(TEXT("FollowersSpawnFactor"), &AAIDirector::FollowersSpawnFactor, Tunable);
	Builder.Property(TEXT("FollowersSpawnNumFactor"), &AAIDirector::FollowersSpawnNumFactor, Tunable);
	Builder.Property(TEXT("SpawnDistance"), &AAIDirector::SpawnDistance, Tunable);
	Builder.Property(TEXT("DesiredRangeFightersPercentage"), &AAIDirector::DesiredRangeFightersPercentage, Tunable);
	Builder.Property(TEXT("DesiredCoverFightersPercentage"), &AAIDirector::DesiredCoverFightersPercentage, Tunable);
	Builder.Property(TEXT("ActorsLimit"), &AAIDirector::ActorsLimit, Tunable);
	Builder.Property(TEXT("Target"), &AAIDirector::Target, CPF_Protected);
	Builder.Property(TEXT("Followers"), &AAIDirector::Followers, CPF_Protected);
	Builder.Property(TEXT("Fighters"), &AAIDirector::Fighters, CPF_Protected);
}

// The spawning, sorting and role algorithms are not written yet.

AAIDirector::AAIDirector()
{
	PrimaryActorTick.bCanEverTick = true;
}

void AAIDirector::BeginPlay()
{
	Super::BeginPlay();
	InitCoverLocations();
	FindPlayerTarget();
	RegisterLevelCharacters();
}

void AAIDirector::Tick(float DeltaTime)
{
	Super::Tick(DeltaTime);
	UpdateSpawning(DeltaTime);
}

void AAIDirector::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
}

void AAIDirector::UpdateSpawning(float DeltaTime)
{
	(void)DeltaTime;
}

void AAIDirector::FindPlayerTarget()
{
}

void AAIDirector::RegisterLevelCharacters()
{
}

void AAIDirector::InitCoverLocations()
{
}

void AAIDirector::SpawnFighters()
{
}

void AAIDirector::SpawnFighter(TArray<AFighterSpawn*>& Candidates)
{
	(void)Candidates;
}

void AAIDirector::OnFighterAdded(AAICharacter* Character)
{
	(void)Character;
}

void AAIDirector::AssignFighterRole(AAICharacter* Character)
{
	(void)Character;
}

int32 AAIDirector::CountMeleeFighters()
{
	return 0;
}

int32 AAIDirector::CountRangedFighters()
{
	return 0;
}

int32 AAIDirector::CountCoverFighters()
{
	return 0;
}

void AAIDirector::EnableSpawning()
{
	bSpawningEnabled = true;
}

void AAIDirector::RemoveCharacter(AAICharacter* Character)
{
	Followers.Remove(Character);
	Fighters.Remove(Character);
}
