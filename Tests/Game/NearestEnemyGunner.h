#pragma once

// A test-side player for the demo run: it plays through the player's input feed as a person at the
// keyboard and mouse would. It keeps the cursor on the nearest living fighter, fires bursts at it when it
// is in reach, aims the finisher at one the finisher will kill and releases it, backs off from a fighter
// that comes too close, and fires one opening burst ahead before any fighter is near. Every choice
// depends only on the world, so the same run gives the same input.

#include "CoreMinimal.h"

class AAICharacter;
class ABNPlayerPawn;
class APlayerController;
class FInputFeed;
class UWorld;

class FNearestEnemyGunner
{
public:
	FNearestEnemyGunner(APlayerController* InPlayer, FInputFeed& InFeed) : Player(InPlayer), Feed(InFeed) {}

	// One frame's input, before the engine reads it.
	void Tick(UWorld* World);

	int32 GetNumBursts() const { return Bursts; }
	int32 GetNumFinisherShots() const { return FinisherShots; }

private:
	AAICharacter* FindNearestFighter(UWorld* World, const ABNPlayerPawn* Pawn) const;
	void Aim(const FVector& Point);
	void SetKey(const TCHAR* Key, bool bDown);

	APlayerController* Player;
	FInputFeed& Feed;
	int32 Frame = 0;
	int32 NextBurstFrame = 20;       // the opening burst
	int32 FireReleaseFrame = -1;     // the primary button is held until this frame
	int32 FinisherReleaseFrame = -1; // the finisher is held until this frame
	int32 NextFinisherFrame = 0;
	TArray<FString> HeldKeys;
	int32 Bursts = 0;
	int32 FinisherShots = 0;
};
