#pragma once

#include "CoreMinimal.h"
#include "BrennGameTypes.h"

#include <set>

// What a run of the demo showed, counted by the run's observer and its listeners; Lines tells the story
// frame by frame for a failure message.
struct FDemoRunLog
{
	int32 Frame = 0;
	TArray<FString> Lines;

	int32 NoisesHeard = 0;           // characters that took flight from the player
	int32 FollowersHidden = 0;       // followers whose flight brought them into hiding
	int32 FollowersLeft = 0;         // followers removed while fleeing, at a flee location
	int32 FightersSpawned = 0;       // characters that came into the world after the start
	int32 FightersSpawnedInBand = 0; // ... at 3000 to 5000 cm from the player
	std::set<EAIGoal> Roles;         // Melee, Ranged, Cover taken against the player
	int32 PlayerHitsOnFighters = 0;  // damage to a fighter caused by the player pawn
	int32 FighterHitsOnPlayer = 0;   // damage to the player caused by a fighter
	int32 FighterDeaths = 0;
	int32 DeadFightersShrunk = 0;   // dead fighters whose model shrank
	int32 DeadFightersRemoved = 0;  // dead fighters gone from the world
	int32 FinisherKillCams = 0;     // kill-cam events carrying a finisher bullet and an enemy
	int32 GoalAnimationChanges = 0; // animation changes to the animation a character's goal asks for

	void Add(const FString& Line) { Lines.Add(FString::Printf(TEXT("%5d %s"), Frame, *Line)); }
	FString Story() const
	{
		FString Text;
		for (const FString& Line : Lines)
		{
			Text += Line + TEXT("\n");
		}
		return Text;
	}
};
