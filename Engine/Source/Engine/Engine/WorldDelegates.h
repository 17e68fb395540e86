#pragma once

#include "EngineModule.h"
#include "Engine/EngineBaseTypes.h"

#include <functional>

class UWorld;

// A list of callbacks run in the order they were added. Listeners stay for the life of the process.
template <typename... ArgTypes>
class TWorldEvent
{
public:
	using FCallback = std::function<void(ArgTypes...)>;

	void Add(FCallback Callback) { Callbacks.Add(MoveTemp(Callback)); }
	void Broadcast(ArgTypes... Args) const
	{
		for (const FCallback& Callback : Callbacks)
		{
			Callback(Args...);
		}
	}
	bool IsBound() const { return Callbacks.Num() > 0; }

private:
	TArray<FCallback> Callbacks;
};

// Points in a world's life where the parts of the engine that keep per-world state (the physics
// scene, the render scene) do their work. They register once, from a static initialiser or at start-up;
// the lists are function-local statics, so registering from another static initialiser is safe.
struct ENGINE_API FWorldDelegates
{
	// After InitWorld has set up the level and before the first actor is spawned: create scenes here.
	static TWorldEvent<UWorld*>& OnPostWorldInitialization();
	// After every actor has ended play and every component is unregistered: release scenes here.
	static TWorldEvent<UWorld*>& OnWorldCleanup();
	// At the start of TG_StartPhysics (delta in seconds, dilated): start the physics step.
	static TWorldEvent<UWorld*, float>& OnStartPhysics();
	// At the start of TG_EndPhysics: the physics step must be complete when this returns.
	static TWorldEvent<UWorld*>& OnEndPhysics();
	// After all tick groups and life spans, before the end-of-frame updates.
	static TWorldEvent<UWorld*, ELevelTick, float>& OnWorldPostActorTick();
};
