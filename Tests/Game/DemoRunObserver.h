#pragma once

// Watches the demo run frame by frame through the world: every AI character's goal, life and model,
// where the spawned ones came into the world, and who left it. It counts what it sees into the run's log
// and binds a listener to each character for the events (damage, animation changes, the kill cam).

#include "CoreMinimal.h"
#include "BrennGameTypes.h"
#include "UObject/WeakObjectPtr.h"

class AAICharacter;
class ABNPlayerPawn;
class UDemoRunListener;
class UWorld;
struct FDemoRunLog;

class FDemoRunObserver
{
public:
	FDemoRunObserver(UWorld* InWorld, ABNPlayerPawn* InPlayer, FDemoRunLog& InLog);
	~FDemoRunObserver();

	// After each frame.
	void Observe();

	// The distance band from the player within which the director spawns fighters, cm.
	static constexpr float BandMin = 3000.f;
	static constexpr float BandMax = 5000.f;

private:
	struct FWatched
	{
		TWeakObjectPtr<AAICharacter> Character;
		FString Name;
		bool bFighter = false;
		bool bDead = false;
		bool bShrunk = false;
		EAIGoal Goal = EAIGoal::Num;
		FVector Location = FVector::ZeroVector;
		UDemoRunListener* Listener = nullptr;
	};
	void Watch(AAICharacter* Character, bool bSpawned);
	void ObserveGoal(FWatched& Watched, AAICharacter* Character);
	void ObserveGone(FWatched& Watched);
	bool IsAtFleeLocation(const FVector& Location) const;

	UWorld* World;
	ABNPlayerPawn* Player;
	FDemoRunLog& Log;
	TArray<FWatched> Characters;
	TArray<FString> Shooters; // fighters that have fired
	UDemoRunListener* PlayerListener = nullptr;
};
