#pragma once

#include "CoreUObjectModule.h"
#include "HAL/Platform.h"

#include <vector>

class UObject;

// Objects in creation order (by serial number). Removing one leaves a hole that a later compaction
// closes, so that taking one object out of a long list (the actors of a large level, a component name
// shared by thousands) costs a binary search instead of a scan and a shift.
class COREUOBJECT_API FObjectList
{
	struct FEntry
	{
		int64 SerialNumber; // the object's, kept in a hole too
		UObject* Object;
	};

public:
	class FIterator
	{
	public:
		FIterator(const FEntry* InAt, const FEntry* InEnd) : At(InAt), End(InEnd) { SkipHoles(); }
		UObject* operator*() const { return At->Object; }
		FIterator& operator++()
		{
			++At;
			SkipHoles();
			return *this;
		}
		bool operator!=(const FIterator& Other) const { return At != Other.At; }

	private:
		void SkipHoles()
		{
			while (At != End && !At->Object)
			{
				++At;
			}
		}
		const FEntry* At;
		const FEntry* End;
	};

	void Add(UObject* Object);
	// False when the object is not in the list.
	bool Remove(const UObject* Object);
	bool IsEmpty() const { return NumLive == 0; }
	int32 Num() const { return NumLive; }
	// A copy, for callers whose work may add or remove objects of this list.
	std::vector<UObject*> ToVector() const;

	FIterator begin() const { return FIterator(Entries.data(), Entries.data() + Entries.size()); }
	FIterator end() const { return FIterator(Entries.data() + Entries.size(), Entries.data() + Entries.size()); }

private:
	std::vector<FEntry> Entries;
	int32 NumLive = 0;
};
