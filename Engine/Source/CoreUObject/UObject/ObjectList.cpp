#include "UObject/ObjectList.h"

#include "UObject/Object.h"

#include <algorithm>

void FObjectList::Add(UObject* Object)
{
	const int64 Serial = Object->GetSerialNumber();
	if (Entries.empty() || Entries.back().SerialNumber < Serial)
	{
		Entries.push_back(FEntry{Serial, Object});
	}
	else
	{
		// A renamed object joins a list that already holds younger ones: rare, so a shift is fine.
		const auto At = std::lower_bound(
			Entries.begin(), Entries.end(), Serial, [](const FEntry& Entry, int64 Wanted) { return Entry.SerialNumber < Wanted; });
		if (At != Entries.end() && At->SerialNumber == Serial)
		{
			NumLive += At->Object ? 0 : 1;
			At->Object = Object;
			return;
		}
		Entries.insert(At, FEntry{Serial, Object});
	}
	++NumLive;
}

bool FObjectList::Remove(const UObject* Object)
{
	const int64 Serial = Object->GetSerialNumber();
	const auto At = std::lower_bound(
		Entries.begin(), Entries.end(), Serial, [](const FEntry& Entry, int64 Wanted) { return Entry.SerialNumber < Wanted; });
	if (At == Entries.end() || At->SerialNumber != Serial || At->Object != Object)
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
