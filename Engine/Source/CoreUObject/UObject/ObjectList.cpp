#include "UObject/ObjectList.h"

#include "UObject/Object.h"

#include <algorithm>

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
