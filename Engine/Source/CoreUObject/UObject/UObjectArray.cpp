#include "UObject/UObjectArray.h"

#include <algorithm>

FUObjectArray& FUObjectArray::Get()
{
	// NOTE: never destroyed: objects live until the process ends, and stay reachable from here.
	static FUObjectArray* Array = new FUObjectArray();
	return *Array;
}

int32 FUObjectArray::AddObject(UObject* Object)
{
	Objects.push_back(Object);
	++NumLive;
	return int32(Objects.size()) - 1;
}

void FUObjectArray::RemoveObject(UObject* Object)
{
	const int32 Index = Object->GetUniqueID();
	if (Index >= 0 && Index < int32(Objects.size()) && Objects[size_t(Index)] == Object)
	{
		Objects[size_t(Index)] = nullptr;
		--NumLive;
	}
}

void FObjectList::Add(UObject* Object)
{
	const int32 Index = Object->GetUniqueID();
	if (Entries.empty() || Entries.back().Index < Index)
	{
		Entries.push_back(FEntry{Index, Object});
	}
	else
	{
		// A renamed object joins a list that already holds younger ones: rare, so a shift is fine.
		const auto At = std::lower_bound(
			Entries.begin(), Entries.end(), Index, [](const FEntry& Entry, int32 Wanted) { return Entry.Index < Wanted; });
		if (At != Entries.end() && At->Index == Index)
		{
			NumLive += At->Object ? 0 : 1;
			At->Object = Object;
			return;
		}
		Entries.insert(At, FEntry{Index, Object});
	}
	++NumLive;
}

bool FObjectList::Remove(const UObject* Object)
{
	const int32 Index = Object->GetUniqueID();
	const auto At = std::lower_bound(
		Entries.begin(), Entries.end(), Index, [](const FEntry& Entry, int32 Wanted) { return Entry.Index < Wanted; });
	if (At == Entries.end() || At->Index != Index || At->Object != Object)
	{
		return false;
	}
	At->Object = nullptr;
	--NumLive;
	// Closing the holes once they outnumber the objects keeps removal amortised constant.
	if (size_t(NumLive) * 2 < Entries.size() && Entries.size() > 16)
	{
		Entries.erase(std::remove_if(Entries.begin(), Entries.end(), [](const FEntry& Entry) { return !Entry.Object; }), Entries.end());
	}
	return true;
}

std::vector<UObject*> FObjectList::ToVector() const
{
	std::vector<UObject*> Result;
	Result.reserve(size_t(NumLive));
	for (UObject* Object : *this)
	{
		Result.push_back(Object);
	}
	return Result;
}

void FUObjectArray::HashObject(UObject* Object)
{
	if (Object->GetFName().IsNone())
	{
		return;
	}
	ByOuterAndName[FOuterNameKey{Object->GetOuter(), Object->GetFName()}] = Object;
	ByName[Object->GetFName()].Add(Object);
	if (Object->GetOuter())
	{
		Inners[Object->GetOuter()].Add(Object);
	}
}

void FUObjectArray::UnhashObject(UObject* Object)
{
	if (Object->GetFName().IsNone())
	{
		return;
	}
	auto Found = ByOuterAndName.find(FOuterNameKey{Object->GetOuter(), Object->GetFName()});
	if (Found != ByOuterAndName.end() && Found->second == Object)
	{
		ByOuterAndName.erase(Found);
	}
	auto Named = ByName.find(Object->GetFName());
	if (Named != ByName.end())
	{
		Named->second.Remove(Object);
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
	return Found != ByName.end() ? &Found->second : nullptr;
}

const FObjectList* FUObjectArray::FindInners(const UObject* Outer) const
{
	auto Found = Inners.find(Outer);
	return Found != Inners.end() ? &Found->second : nullptr;
}
