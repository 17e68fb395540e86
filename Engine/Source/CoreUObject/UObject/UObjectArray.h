#pragma once

// The object system's tables: every object by index (in creation order; slots are never reused, so
// an index names one object forever), by (outer, name), by name, and the inners of each outer.

#include "CoreUObjectModule.h"
#include "UObject/Object.h"

#include <unordered_map>
#include <vector>

// Objects in creation order (by unique index). Removing one leaves a hole that a later compaction
// closes, so that taking one object out of a long list (the actors of a large level, a component name
// shared by thousands) costs a binary search instead of a scan and a shift.
class COREUOBJECT_API FObjectList
{
	struct FEntry
	{
		int32 Index; // the object's unique index, kept in a hole too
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

class COREUOBJECT_API FUObjectArray
{
public:
	static FUObjectArray& Get();

	// Called by UObject's constructor and destructor.
	int32 AddObject(UObject* Object);
	void RemoveObject(UObject* Object);
	// Name and outer changes (construction, Rename).
	void HashObject(UObject* Object);
	void UnhashObject(UObject* Object);

	int32 Num() const { return int32(Objects.size()); }
	UObject* GetObjectAt(int32 Index) const { return (Index >= 0 && Index < int32(Objects.size())) ? Objects[size_t(Index)] : nullptr; }
	int32 GetNumLive() const { return NumLive; }

	UObject* FindByOuterAndName(const UObject* Outer, FName Name) const;
	// Objects of this name (for ANY_PACKAGE lookups), or none.
	const FObjectList* FindByName(FName Name) const;
	// Direct inners of Outer in creation order, or none.
	const FObjectList* FindInners(const UObject* Outer) const;

private:
	struct FOuterNameKey
	{
		const UObject* Outer;
		FName Name;
		bool operator==(const FOuterNameKey& Other) const { return Outer == Other.Outer && Name == Other.Name; }
	};
	struct FOuterNameHash
	{
		size_t operator()(const FOuterNameKey& Key) const
		{
			return std::hash<const void*>()(Key.Outer) ^ (size_t(GetTypeHash(Key.Name)) * 0x9E3779B97F4A7C15ull);
		}
	};
	struct FNameHash
	{
		size_t operator()(const FName& Name) const { return size_t(GetTypeHash(Name)); }
	};

	std::vector<UObject*> Objects;
	int32 NumLive = 0;
	std::unordered_map<FOuterNameKey, UObject*, FOuterNameHash> ByOuterAndName;
	std::unordered_map<FName, FObjectList, FNameHash> ByName;
	std::unordered_map<const UObject*, FObjectList> Inners;
};
