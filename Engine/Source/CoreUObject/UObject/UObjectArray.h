#pragma once

// The object system's tables: every object by index, by (outer, name), by name, and the inners of each
// outer. A destroyed object's slot goes to the next object made, so the table stays as large as the
// most objects ever alive at once, not as all objects ever made; an object's serial number (never
// reused) tells the objects that held one slot apart.

#include "CoreUObjectModule.h"
#include "UObject/Object.h"
#include "UObject/ObjectList.h"

#include <unordered_map>
#include <vector>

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

	// Slots, taken or free.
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
	std::vector<int32> FreeSlots; // the most recently freed last
	int32 NumLive = 0;
	int64 LastSerialNumber = 0;
	std::unordered_map<FOuterNameKey, UObject*, FOuterNameHash> ByOuterAndName;
	std::unordered_map<FName, FObjectList, FNameHash> ByName;
	std::unordered_map<const UObject*, FObjectList> Inners;
};
