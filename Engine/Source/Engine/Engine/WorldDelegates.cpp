/*
 * Each accessor hands out a reference to its own list, built on the first call, so listeners and
 * broadcasters that ask at different times, even before main, share one list per event.
 */
#include "Engine/WorldDelegates.h"

TWorldEvent<UWorld*>& FWorldDelegates::OnPostWorldInitialization()
{
	static TWorldEvent<UWorld*> Event;
	return Event;
}

TWorldEvent<UWorld*>& FWorldDelegates::OnWorldCleanup()
{
	static TWorldEvent<UWorld*> Event;
	return Event;
}

TWorldEvent<UWorld*, float>& FWorldDelegates::OnStartPhysics()
{
	static TWorldEvent<UWorld*, float> Event;
	return Event;
}

TWorldEvent<UWorld*>& FWorldDelegates::OnEndPhysics()
{
	static TWorldEvent<UWorld*> Event;
	return Event;
}

TWorldEvent<UWorld*, ELevelTick, float>& FWorldDelegates::OnWorldPostActorTick()
{
	static TWorldEvent<UWorld*, ELevelTick, float> Event;
	return Event;
}
