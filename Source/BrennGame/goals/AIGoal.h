#pragma once

#include "BrennGameModule.h"
#include "BrennGameTypes.h"
#include "UObject/Object.h"

class AAICharacter;
class UWorld;
struct FAIRequestID;
struct FPathFollowingResult;

// One behaviour of a computer-controlled character. The character makes one goal of every concrete goal
// class and runs one of them at a time: Start when it becomes current, Tick every frame while it is, End
// when another one takes over or the character leaves play. Goals keep their members between
// activations. Overrides of Init, Start, End and Tick call the base first; work done less often than
// every frame asks IsTickDue after the base Tick, at the class's TickRate (seconds, from its "Game"
// config section).
// NOTE: the class is abstract and stays so: the character builds an object of every goal class that is
// not.
UCLASS(Abstract, Config = Game)
class UAIGoal : public UObject
{
	GENERATED_CLASS(UAIGoal, UObject)

public:
	UAIGoal();

	// Once, right after the character made the goal; returns the goal itself.
	virtual UAIGoal* Init(AAICharacter* InOwner);
	// The kind of the goal, its key in the character's goal table. Every concrete goal gives both.
	virtual EAIGoal GetType() PURE_VIRTUAL(UAIGoal::GetType, return EAIGoal::Num;);
	virtual FString GetName() PURE_VIRTUAL(UAIGoal::GetName, return FString(););
	virtual void Start();
	virtual void End();
	// Asks the owner to switch to NewGoal; this goal's End runs before the call returns.
	virtual void TransitionTo(EAIGoal NewGoal);
	virtual void Tick(float DeltaTime);
	// What the character's anim instance shows while this goal is current.
	virtual EAnimation GetAnimation();
	// A move of the character's controller has finished (only the current goal hears it).
	virtual void OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result);
	using UObject::GetWorld;
	// The owner's world.
	virtual UWorld* GetWorld();
	// Seconds of game time of the owner's world.
	virtual float GetWorldTime();
	// True on the Tick on which the time counted since the last due Tick first exceeds TickRate.
	virtual bool IsTickDue();
	// Appends "(TimeActive: <seconds, 2 decimals>) " to Out; subclasses append their own after it.
	virtual void GetDebugString(FString& Out);
	virtual void EmptyHook();

	// Makes IsTickDue true until the next Tick, which then starts the count anew: drops what an earlier
	// activation had counted.
	void ResetTickAccumulator();

	bool IsActive() const { return bActive; }
	float GetTimeActive() const { return TimeActive; }           // seconds since the last Start
	float GetTickAccumulator() const { return TickAccumulator; } // seconds counted towards TickRate
	AAICharacter* GetOwner() const { return Owner; }

	UPROPERTY(Config) float TickRate = 0.f; // seconds; 0 makes every Tick with time in it due

private:
	UPROPERTY() AAICharacter* Owner = nullptr; // set by Init before anything else runs

	bool bActive = false; // from Start to End
	float TimeActive = 0.f;
	float TickAccumulator = 0.f; // changed only by Tick and ResetTickAccumulator
};
