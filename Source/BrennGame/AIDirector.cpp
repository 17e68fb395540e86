#include "AIDirector.h"

#include "AICharacter.h"
#include "BNBaseCharacter.h"
#include "BNPlayerPawn.h"
#include "Components/SceneComponent.h"
#include "CoverLocation.h"
#include "Curves/CurveFloat.h"
#include "Engine/EngineUtils.h"
#include "Engine/World.h"
#include "FighterSpawn.h"
#include "UObject/Reflection.h"
#include "goals/AIGoalUtilities.h"

#include <cmath>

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

namespace
{
// Fighters per wave when no curve says otherwise, and seconds between waves.
constexpr int32 DefaultWaveSize = 5;
constexpr float DefaultWaveInterval = 3.f;

// The curve's wave size rounded up, clamped into 0..Room before it becomes an int32, so that a huge,
// infinite or NaN curve value cannot overflow the conversion. NaN gives no wave.
int32 ClampedWaveSize(float CurveValue, int32 Room)
{
	const double Size = std::ceil(double(CurveValue));
	if (!(Size > 0.0))
	{
		return 0;
	}
	return Size < double(Room) ? int32(Size) : Room;
}

// Fighters whose current goal is of that kind.
int32 CountInGoal(const TSet<AAICharacter*>& Fighters, EAIGoal Kind)
{
	int32 Count = 0;
	for (const AAICharacter* Fighter : Fighters)
	{
		Count += Fighter && Fighter->GetGoalKind() == Kind ? 1 : 0;
	}
	return Count;
}
} // namespace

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
	if (!bSpawningEnabled)
	{
		return;
	}
	SpawnTimer -= DeltaTime;
	if (SpawnTimer > 0.f)
	{
		return;
	}
	SpawnFighters();
	// NOTE: the new interval replaces the timer; an overshoot is not carried into the next wave.
	SpawnTimer = FollowersSpawnFactor ? FollowersSpawnFactor->GetFloatValue(GetWorld()->GetTimeSeconds()) : DefaultWaveInterval;
}

void AAIDirector::FindPlayerTarget()
{
	TActorIterator<ABNPlayerPawn> It(GetWorld());
	if (It)
	{
		Target = *It;
	}
}

void AAIDirector::RegisterLevelCharacters()
{
	// Roles are given only once every level character is sorted, so the quotas see all level fighters.
	TArray<AAICharacter*> Added;
	for (TActorIterator<AAICharacter> It(GetWorld()); It; ++It)
	{
		bool bAlreadyThere = false;
		(It->CanFight() ? Fighters : Followers).Add(*It, &bAlreadyThere);
		if (!bAlreadyThere)
		{
			Added.Add(*It);
		}
	}
	for (AAICharacter* Character : Added)
	{
		OnFighterAdded(Character);
	}
}

void AAIDirector::InitCoverLocations()
{
	for (TActorIterator<ACoverLocation> It(GetWorld()); It; ++It)
	{
		It->UpdateHalfAngle();
	}
}

void AAIDirector::SpawnFighters()
{
	if (!Target)
	{
		return;
	}
	const FVector TargetLocation = Target->GetActorLocation();
	const int32 Room = FMath::Max(ActorsLimit - Fighters.Num(), 0);
	const int32 Count = FollowersSpawnNumFactor
		? ClampedWaveSize(FollowersSpawnNumFactor->GetFloatValue(GetWorld()->GetTimeSeconds()), Room)
		: FMath::Min(Room, DefaultWaveSize);
	if (Count <= 0)
	{
		return;
	}

	TArray<AFighterSpawn*> Candidates;
	Candidates.Reserve(AllFighterSpawns.Num());
	for (AFighterSpawn* Spawn : AllFighterSpawns)
	{
		const float Distance = FVector::Dist(Spawn->GetActorLocation(), TargetLocation);
		if (Distance > SpawnDistance.X && Distance < SpawnDistance.Y)
		{
			Candidates.Add(Spawn);
		}
	}
	for (int32 Index = 0; Index < Count; ++Index)
	{
		SpawnFighter(Candidates);
	}
}

void AAIDirector::SpawnFighter(TArray<AFighterSpawn*>& Candidates)
{
	if (Candidates.IsEmpty())
	{
		return;
	}
	const int32 Picked = RandomIndex(Candidates.Num());
	const USceneComponent* Root = Candidates[Picked]->GetRootComponent();
	const FTransform Where = Root ? Root->GetComponentTransform() : FTransform::Identity;
	UClass* Class = FighterClass.Get();
	if (!Class)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
	AAICharacter* Fighter = GetWorld()->SpawnActor<AAICharacter>(Class, Where, Parameters);
	if (!Fighter)
	{
		// The marker stays a candidate for the rest of the wave.
		return;
	}
	Fighter->SpawnDefaultController();
	// Spawned fighters count against the limit whatever they can do.
	Fighters.Add(Fighter);
	OnFighterAdded(Fighter);
	Candidates.RemoveAt(Picked);
}

void AAIDirector::OnFighterAdded(AAICharacter* Character)
{
	if (Target && Character->CanFight())
	{
		AssignFighterRole(Character);
	}
}

void AAIDirector::AssignFighterRole(AAICharacter* Character)
{
	// NOTE: the shares are single-precision, so the default melee share is 0.19999999, not 0.2.
	const float Num = float(Fighters.Num());
	const float MeleeShare = (1.f - DesiredCoverFightersPercentage) - DesiredRangeFightersPercentage;
	const bool bMelee = Character->GetCanFightMeele();
	const bool bRanged = Character->GetCanFightRanged();
	const bool bCovers = Character->GetCanFightFromCovers();

	EAIGoal Role = EAIGoal::Num;
	if (bRanged && bCovers && DesiredCoverFightersPercentage > float(CountCoverFighters()) / Num)
	{
		Role = EAIGoal::Cover;
	}
	else if (bMelee && MeleeShare > float(CountMeleeFighters()) / Num)
	{
		Role = EAIGoal::Melee;
	}
	else if (bRanged && DesiredRangeFightersPercentage > float(CountRangedFighters()) / Num)
	{
		Role = EAIGoal::Ranged;
	}
	else if (bRanged && bCovers)
	{
		Role = EAIGoal::Cover;
	}
	else if (bMelee)
	{
		Role = EAIGoal::Melee;
	}
	else
	{
		// Ranged only, with the ranged share reached: it keeps its goal and its target.
		return;
	}
	Character->SetTarget(Target, true);
	Character->TransitionGoal(Role);
}

int32 AAIDirector::CountMeleeFighters()
{
	return CountInGoal(Fighters, EAIGoal::Melee);
}

int32 AAIDirector::CountRangedFighters()
{
	return CountInGoal(Fighters, EAIGoal::Ranged);
}

int32 AAIDirector::CountCoverFighters()
{
	return CountInGoal(Fighters, EAIGoal::Cover);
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
