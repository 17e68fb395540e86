/*
 * Implements a mark and sweep collection over the global object array. Root objects and registered
 * root collectors feed a marker, which follows classes, outers, archetypes, reflected properties
 * and class-specific callbacks until nothing new turns up. Objects left unmarked are then
 * destroyed in separate passes. While marking, reported references to objects being destroyed are
 * set to null, so holders do not keep them alive.
 */
#include "UObject/GarbageCollection.h"

#include "UObject/ObjectSystemInternals.h"
#include "UObject/UObjectArray.h"
#include "UObject/Properties.h"

#include <map>
#include <vector>

namespace
{
bool GIsCollecting = false;
int32 GNextCollectorHandle = 1;

std::map<int32, FGCRootCollector>& GetRootCollectors()
{
	// A function-local static is built on first use, so collectors can be registered from other
	// files' static initialisers.
	static std::map<int32, FGCRootCollector> Collectors;
	return Collectors;
}

// Marks what it is shown and clears references to objects that are being destroyed.
class FMarkCollector final : public FReferenceCollector
{
public:
	explicit FMarkCollector(std::vector<uint8>& InReachable) : Reachable(InReachable) {}

	void HandleObjectReference(UObject*& Object, const UObject* ReferencingObject) override
	{
		(void)ReferencingObject;
		if (!Object)
		{
			return;
		}
		if (IsDoomed(Object))
		{
			// Object is the holder's own slot, so this clears the pointer where it is stored.
			Object = nullptr;
			return;
		}
		Mark(Object);
	}

	// Marks without testing IsDoomed; callers that must not keep a doomed object test it first. An
	// object is queued only on its first marking, which ends cycles.
	void Mark(UObject* Object)
	{
		const int32 Index = Object->GetUniqueID();
		if (Index >= 0 && size_t(Index) < Reachable.size() && !Reachable[size_t(Index)])
		{
			Reachable[size_t(Index)] = 1;
			Pending.push_back(Object);
		}
	}

	void Drain()
	{
		// An explicit stack replaces recursion, so long reference chains cannot exhaust the call
		// stack.
		while (!Pending.empty())
		{
			UObject* Object = Pending.back();
			Pending.pop_back();
			VisitObject(Object);
		}
	}

	// Destroyed explicitly, or inside an object that was (its components go with an actor).
	static bool IsDoomed(const UObject* Object)
	{
		// The whole outer chain counts: a component that is not pending kill itself is doomed once
		// its actor is. A pending-kill outer that is kept anyway does not doom what it contains.
		for (const UObject* Current = Object; Current; Current = Current->GetOuter())
		{
			if (Current->IsPendingKill() && !IsKeptAnyway(Current))
			{
				return true;
			}
		}
		return false;
	}

	static bool IsKeptAnyway(const UObject* Object)
	{
		return Object->IsRooted() || Object->HasAnyInternalFlags(EInternalObjectFlags::Native) ||
			Object->HasAnyFlags(RF_ClassDefaultObject);
	}

private:
	void VisitObject(UObject* Object)
	{
		UClass* Class = Object->GetClass();
		if (Class)
		{
			Mark(Class);
		}
		if (UObject* Outer = Object->GetOuter())
		{
			// A reachable object keeps its outer alive, and through it the entire chain up to the
			// package.
			Mark(Outer);
		}
		if (UObject* Archetype = FObjectSystemInternals::GetExplicitArchetype(Object))
		{
			Mark(Archetype);
		}
		if (!Class)
		{
			return;
		}
		AddPropertyReferences(Class, Object, Object);
		if (Class->ClassAddReferencedObjects)
		{
			// Covers references held in plain C++ members, which the property walk cannot see.
			Class->ClassAddReferencedObjects(Object, *this);
		}
		// Default subobjects live as long as the object they belong to.
		if (const FObjectList* Inners = FUObjectArray::Get().FindInners(Object))
		{
			for (UObject* Inner : *Inners)
			{
				if (Inner->IsDefaultSubobject() && !IsDoomed(Inner))
				{
					Mark(Inner);
				}
			}
		}
	}

	std::vector<uint8>& Reachable;
	std::vector<UObject*> Pending;
};
} // namespace

void FReferenceCollector::AddPropertyReferences(const UStruct* Struct, void* Data, const UObject* ReferencingObject)
{
	(void)ReferencingObject;
	for (UProperty* Property : Struct->GetReferenceProperties())
	{
		// A fixed-size array member is one property with several slots; ArrayDim 4 reports indices
		// 0 to 3.
		for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
		{
			Property->CollectReferences(Property->ContainerPtrToValuePtr(Data, Index), *this);
		}
	}
}

bool IsGarbageCollecting()
{
	return GIsCollecting;
}

int32 AddGarbageCollectionRootCollector(FGCRootCollector Collector)
{
	const int32 Handle = GNextCollectorHandle++;
	GetRootCollectors()[Handle] = std::move(Collector);
	return Handle;
}

void RemoveGarbageCollectionRootCollector(int32 Handle)
{
	GetRootCollectors().erase(Handle);
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	checkf(!FObjectSystemInternals::IsInsideConstructor(), TEXT("CollectGarbage inside an object's constructor"));
	// The flag stays set until memory is released, so calling this from BeginDestroy or
	// FinishDestroy also fails here.
	checkf(!GIsCollecting, TEXT("CollectGarbage while a collection runs"));
	GIsCollecting = true;
	FUObjectArray& Array = FUObjectArray::Get();
	std::vector<uint8> Reachable(size_t(Array.Num()), 0);
	FMarkCollector Marker(Reachable);

	const EObjectFlags RootFlags = KeepFlags | RF_Standalone | RF_ClassDefaultObject;
	for (int32 Index = 0; Index < Array.Num(); ++Index)
	{
		UObject* Object = Array.GetObjectAt(Index);
		if (!Object)
		{
			continue;
		}
		// Kept-anyway objects and packages are roots even when pending kill; keep flags protect an
		// object only if it is not doomed.
		const bool bRoot = FMarkCollector::IsKeptAnyway(Object) || Object->IsA(UPackage::StaticClass()) ||
			(Object->HasAnyFlags(RootFlags) && !FMarkCollector::IsDoomed(Object));
		if (bRoot)
		{
			Marker.Mark(Object);
		}
	}
	for (auto& Pair : GetRootCollectors())
	{
		Pair.second(Marker);
	}
	// Roots have only been queued so far; this follows their references, and reachability is final
	// afterwards.
	Marker.Drain();

	// Everything not reached goes, inner objects before the objects they are inside.
	std::vector<UObject*> Doomed;
	for (int32 Index = 0; Index < Array.Num(); ++Index)
	{
		UObject* Object = Array.GetObjectAt(Index);
		if (Object && !Reachable[size_t(Index)])
		{
			Object->SetInternalFlags(EInternalObjectFlags::Unreachable);
			Doomed.push_back(Object);
		}
	}
	// Each pass covers all doomed objects before the next begins, so during BeginDestroy and
	// FinishDestroy this function has not yet released any of their memory.
	for (UObject* Object : Doomed)
	{
		Object->SetFlags(RF_BeginDestroyed);
		Object->BeginDestroy();
	}
	for (UObject* Object : Doomed)
	{
		Object->SetFlags(RF_FinishDestroyed);
		Object->FinishDestroy();
	}
	for (auto It = Doomed.rbegin(); It != Doomed.rend(); ++It)
	{
		FObjectSystemInternals::DestroyObjectMemory(*It);
	}
	GIsCollecting = false;
}
