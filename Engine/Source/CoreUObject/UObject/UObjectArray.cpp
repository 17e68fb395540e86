/*
 * Keeps the tables through which objects are found. AddObject gives an object a slot and serial
 * number, and HashObject enters it by name and outer; UnhashObject and RemoveObject undo these.
 * The tables hold plain pointers and take no lock, so callers must keep entries in step with the
 * objects.
 */
#include "UObject/UObjectArray.h"

FUObjectArray& FUObjectArray::Get()
{
	// NOTE: never destroyed: objects live until the process ends, and stay reachable from here.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

int32 FUObjectArray::AddObject(UObject* Object)
{
	// Counting starts at 1, so no object gets serial number 0.
	Object->SerialNumber = ++LastSerialNumber;
	++NumLive;
	if (!FreeSlots.empty())
	{
		const int32 Index = FreeSlots.back();
		FreeSlots.pop_back();
		Objects[size_t(Index)] = Object;
		return Index;
	}
	Objects.push_back(Object);
	return int32(Objects.size()) - 1;
}

void FUObjectArray::RemoveObject(UObject* Object)
{
	const int32 Index = Object->GetUniqueID();
	// Checking that the slot still holds this object keeps a repeated call from freeing it twice
	// or emptying a successor's slot.
	if (Index >= 0 && Index < int32(Objects.size()) && Objects[size_t(Index)] == Object)
	{
		Objects[size_t(Index)] = nullptr;
		FreeSlots.push_back(Index);
		--NumLive;
	}
}

void FUObjectArray::HashObject(UObject* Object)
{
	if (Object->GetFName().IsNone())
	{
		return;
	}
	// A later object with the same outer and name takes over this entry, while the lists below
	// keep both.
	ByOuterAndName[FOuterNameKey{Object->GetOuter(), Object->GetFName()}] = Object;
	ByName[Object->GetFName()].Add(Object);
	if (Object->GetOuter())
	{
		Inners[Object->GetOuter()].Add(Object);
	}
}

// Must run before the name or outer changes, since the keys are read from the object as it is now.
void FUObjectArray::UnhashObject(UObject* Object)
{
	if (Object->GetFName().IsNone())
	{
		return;
	}
	auto Found = ByOuterAndName.find(FOuterNameKey{Object->GetOuter(), Object->GetFName()});
	// If B took over A's entry, unhashing A leaves B findable.
	if (Found != ByOuterAndName.end() && Found->second == Object)
	{
		ByOuterAndName.erase(Found);
	}
	auto Named = ByName.find(Object->GetFName());
	if (Named != ByName.end())
	{
		Named->second.Remove(Object);
		// Dropping empty lists lets the lookups return null instead of an empty list.
		if (Named->second.IsEmpty())
		{
			ByName.erase(Named);
		}
	}
	if (Object->GetOuter())
	{
		auto InnerList = Inners.find(Object->GetOuter());
		if (InnerList != Inners.end())
		{
			InnerList->second.Remove(Object);
			if (InnerList->second.IsEmpty())
			{
				Inners.erase(InnerList);
			}
		}
	}
}

UObject* FUObjectArray::FindByOuterAndName(const UObject* Outer, FName Name) const
{
	auto Found = ByOuterAndName.find(FOuterNameKey{Outer, Name});
	return Found != ByOuterAndName.end() ? Found->second : nullptr;
}

const FObjectList* FUObjectArray::FindByName(FName Name) const
{
	auto Found = ByName.find(Name);
	// Points into the map: later hashing changes the list, and unhashing its last object destroys
	// it.
	return Found != ByName.end() ? &Found->second : nullptr;
}

const FObjectList* FUObjectArray::FindInners(const UObject* Outer) const
{
	auto Found = Inners.find(Outer);
	return Found != Inners.end() ? &Found->second : nullptr;
}
