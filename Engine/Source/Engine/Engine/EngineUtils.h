#pragma once

#include "CoreMinimal.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"

// Iterates the live actors of a world in world order (spawn and load order), subclasses of T
// included. Actors spawned during the iteration are visited; actors destroyed during it are skipped.
//   for (TActorIterator<AAICharacter> It(World); It; ++It) { AAICharacter* C = *It; }
template <class T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, UClass* InClass = T::StaticClass())
		: Level(InWorld ? InWorld->PersistentLevel : nullptr), Class(InClass)
	{
		Advance();
	}

	explicit operator bool() const { return Current != nullptr; }
	bool operator!() const { return Current == nullptr; }
	TActorIterator& operator++()
	{
		Advance();
		return *this;
	}
	T* operator*() const { return Current; }
	T* operator->() const { return Current; }

private:
	void Advance()
	{
		Current = nullptr;
		if (!Level)
		{
			return;
		}
		while (++Index < Level->Actors.Num())
		{
			AActor* Actor = Level->Actors[Index];
			if (Actor && !Actor->IsPendingKill() && (!Class || Actor->IsA(Class)))
			{
				Current = static_cast<T*>(Actor);
				return;
			}
		}
	}

	ULevel* Level;
	UClass* Class;
	int32 Index = -1;
	T* Current = nullptr;
};

using FActorIterator = TActorIterator<AActor>;

// Range-for over TActorIterator: for (AAIDirector* D : TActorRange<AAIDirector>(World)) { ... }
template <class T>
class TActorRange
{
public:
	explicit TActorRange(const UWorld* InWorld, UClass* InClass = T::StaticClass()) : World(InWorld), Class(InClass) {}

	struct FIterator
	{
		TActorIterator<T> It;
		T* operator*() const { return *It; }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
	};

	FIterator begin() const { return FIterator{TActorIterator<T>(World, Class)}; }
	FIterator end() const { return FIterator{TActorIterator<T>(nullptr)}; }

private:
	const UWorld* World;
	UClass* Class;
};
