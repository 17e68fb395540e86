/*
 * Finds out what happened in the demo run by comparing the world after each frame with a record
 * kept per character. The constructor records the characters already present; Observe then adds
 * newcomers, notes who has fired, and checks the records for a new goal, death, shrinking or
 * removal. Log.Frame has to be set before each Observe, since it stamps the lines and frame 0
 * marks the setup. The log must outlive the observer, which keeps a reference to it.
 */
#include "DemoRunObserver.h"

#include "AICharacter.h"
#include "BNPlayerPawn.h"
#include "Components/SceneComponent.h"
#include "DemoRunListener.h"
#include "DemoRunLog.h"
#include "Engine/EngineUtils.h"
#include "FleeLocation.h"
#include "Weapons/BaseBullet.h"
#include "UObject/UObjectGlobals.h"
#include "goals/AIGoal.h"

namespace
{
// Reaching a flee location: the flee goal's acceptance radius, with room for the capsule.
constexpr float FleeLocationReach = 150.f;

const TCHAR* GoalName(EAIGoal Goal)
{
	// Indexed by the enum's value, so the order has to follow EAIGoal.
	static const TCHAR* const Names[] = {
		TEXT("Idle"), TEXT("Flee"), TEXT("Hide"), TEXT("Melee"), TEXT("Ranged"), TEXT("Cover"), TEXT("BulletFinisher"), TEXT("Die")};
	return Goal < EAIGoal::Num ? Names[int32(Goal)] : TEXT("none");
}
} // namespace

FDemoRunObserver::FDemoRunObserver(UWorld* InWorld, ABNPlayerPawn* InPlayer, FDemoRunLog& InLog)
	: World(InWorld), Player(InPlayer), Log(InLog)
{
	PlayerListener = NewObject<UDemoRunListener>(GetTransientPackage());
	PlayerListener->Listen(Player, Player, &Log);
	for (TActorIterator<AAICharacter> It(World); It; ++It)
	{
		Watch(*It, false);
	}
}

FDemoRunObserver::~FDemoRunObserver()
{
	PlayerListener->Forget();
	for (FWatched& Watched : Characters)
	{
		// Null for a character that ObserveGone has already dealt with.
		if (Watched.Listener)
		{
			Watched.Listener->Forget();
		}
	}
}

void FDemoRunObserver::Watch(AAICharacter* Character, bool bSpawned)
{
	FWatched Watched;
	Watched.Character = Character;
	Watched.Name = Character->GetName();
	Watched.bFighter = Character->CanFight();
	// Starting from the current goal keeps the first ObserveGoal from logging a change.
	Watched.Goal = Character->GetGoalKind();
	Watched.Location = Character->GetActorLocation();
	Watched.Listener = NewObject<UDemoRunListener>(GetTransientPackage());
	Watched.Listener->Listen(Character, Player, &Log);
	if (bSpawned)
	{
		const float Distance = FVector::Dist(Player->GetActorLocation(), Watched.Location);
		++Log.FightersSpawned;
		// Both bounds are exclusive: 3000 cm exactly is outside, 3001 cm inside.
		if (Distance > BandMin && Distance < BandMax)
		{
			++Log.FightersSpawnedInBand;
		}
		Log.Add(FString::Printf(TEXT("%s comes into the world %.0f cm from the player"), *Watched.Name, Distance));
	}
	Characters.Add(Watched);
	// Roles given before the first frame (the level's fighters) count as well.
	ObserveGoal(Characters.Last(), Character);
}

void FDemoRunObserver::Observe()
{
	// Newcomers go first: Watch grows Characters, which could invalidate the reference held by the
	// last loop if it were done there.
	for (TActorIterator<AAICharacter> It(World); It; ++It)
	{
		if (!Characters.ContainsByPredicate([Character = *It](const FWatched& Watched) { return Watched.Character.Get() == Character; }))
		{
			Watch(*It, true);
		}
	}
	for (TActorIterator<ABaseBullet> It(World); It; ++It)
	{
		AAICharacter* Shooter = Cast<AAICharacter>(It->GetOwner());
		if (Shooter && !Shooters.Contains(Shooter->GetName()))
		{
			Shooters.Add(Shooter->GetName());
			Log.Add(FString::Printf(TEXT("%s opens fire %.0f cm from the player"), *Shooter->GetName(),
				FVector::Dist(Shooter->GetActorLocation(), Player->GetActorLocation())));
		}
	}
	for (FWatched& Watched : Characters)
	{
		AAICharacter* Character = Watched.Character.Get();
		if (!Character || Character->IsActorBeingDestroyed())
		{
			ObserveGone(Watched);
			continue;
		}
		ObserveGoal(Watched, Character);
		// Kept for ObserveGone, which can no longer ask the actor where it was.
		Watched.Location = Character->GetActorLocation();
		if (!Watched.bDead && !Character->IsAlive())
		{
			Watched.bDead = true;
			if (Watched.bFighter)
			{
				++Log.FighterDeaths;
			}
			Log.Add(FString::Printf(TEXT("%s dies"), *Watched.Name));
		}
		if (Watched.bDead && !Watched.bShrunk && Character->GetMeshRotationPivot()->RelativeScale3D.Z < 0.5f)
		{
			Watched.bShrunk = true;
			if (Watched.bFighter)
			{
				++Log.DeadFightersShrunk;
			}
			Log.Add(FString::Printf(TEXT("%s shrinks away"), *Watched.Name));
		}
	}
}

void FDemoRunObserver::ObserveGoal(FWatched& Watched, AAICharacter* Character)
{
	const EAIGoal Goal = Character->GetGoalKind();
	// After the setup only a change passes. A follower going from Idle to Flee to Hide, with the
	// player as its target, adds one to NoisesHeard at the first step and one to FollowersHidden
	// at the second.
	if (Goal == Watched.Goal && Log.Frame > 0)
	{
		return;
	}
	const bool bAgainstPlayer = Character->GetTarget() == Player;
	if (Goal != Watched.Goal)
	{
		Log.Add(FString::Printf(TEXT("%s: %s -> %s"), *Watched.Name, GoalName(Watched.Goal), GoalName(Goal)));
	}
	if (Goal == EAIGoal::Flee && Watched.Goal != EAIGoal::Flee && bAgainstPlayer && !Watched.bFighter)
	{
		++Log.NoisesHeard;
	}
	if (!Watched.bFighter && Watched.Goal == EAIGoal::Flee && Goal == EAIGoal::Hide)
	{
		++Log.FollowersHidden;
	}
	if (Watched.bFighter && bAgainstPlayer && (Goal == EAIGoal::Melee || Goal == EAIGoal::Ranged || Goal == EAIGoal::Cover))
	{
		Log.Roles.insert(Goal);
	}
	Watched.Goal = Goal;
}

void FDemoRunObserver::ObserveGone(FWatched& Watched)
{
	// Gone characters stay in Characters and come here every frame; the cleared listener marks
	// those already counted.
	if (!Watched.Listener)
	{
		return;
	}
	if (Watched.bDead && Watched.bFighter)
	{
		++Log.DeadFightersRemoved;
	}
	// Goal and Location are the values from the last frame in which the character was still there.
	const bool bLeft = !Watched.bDead && !Watched.bFighter && Watched.Goal == EAIGoal::Flee && IsAtFleeLocation(Watched.Location);
	if (bLeft)
	{
		++Log.FollowersLeft;
	}
	Log.Add(FString::Printf(TEXT("%s is gone%s"), *Watched.Name, bLeft ? TEXT(", by a flee location") : TEXT("")));
	Watched.Listener->Forget();
	Watched.Listener = nullptr;
}

bool FDemoRunObserver::IsAtFleeLocation(const FVector& Location) const
{
	for (TActorIterator<AFleeLocation> It(World); It; ++It)
	{
		// Height is ignored and the limit is exclusive: an offset of (90, 110) is about 142 cm and
		// counts, (90, 120) is exactly 150 and does not.
		if (FVector::Dist2D(It->GetActorLocation(), Location) < FleeLocationReach)
		{
			return true;
		}
	}
	return false;
}
