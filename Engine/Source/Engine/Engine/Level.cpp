/*
 * Keeps a level's actor list in step with LevelSlot, the index stored in each actor, so that
 * finding an actor normally needs no search.
 */
#include "Engine/Level.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/WorldSettings.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ULevel, "/Script/Engine", CLASS_Transient)
{
	Builder.Property("Actors", &ULevel::Actors, CPF_Transient);
	Builder.Property("OwningWorld", &ULevel::OwningWorld, CPF_Transient);
	Builder.Property("WorldSettings", &ULevel::WorldSettings, CPF_Transient);
	Builder.Property("MapName", &ULevel::MapName, CPF_Transient);
}

ULevel::ULevel() = default;

void ULevel::AddActor(AActor* Actor)
{
	Actor->LevelSlot = Actors.Add(Actor);
}

int32 ULevel::FindActorSlot(const AActor* Actor) const
{
	const int32 Slot = Actor ? Actor->LevelSlot : INDEX_NONE;
	// LevelSlot is only a hint: the entry must still hold this very actor before the index is
	// used.
	if (Actors.IsValidIndex(Slot) && Actors[Slot] == Actor)
	{
		return Slot;
	}
	return Actors.Find(const_cast<AActor*>(Actor)); // added to Actors directly
}

void ULevel::CompactActors()
{
	Actors.RemoveAll([](const AActor* Actor) { return Actor == nullptr; });
	// Removal shifts later actors down: [A, null, B] becomes [A, B], so B's slot must go from 2 to
	// 1.
	for (int32 Slot = 0; Slot < Actors.Num(); ++Slot)
	{
		Actors[Slot]->LevelSlot = Slot;
	}
}
