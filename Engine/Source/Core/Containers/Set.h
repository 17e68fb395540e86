/*
 * Keeps elements in one growing slot array and finds them through hash buckets whose chains run
 * through the slots' Next indices. A lookup masks the key's hash to a bucket and walks that chain;
 * an addition does this lookup first, then replaces the match or fills a slot and links it.
 * Removal unlinks the slot and puts it on a free list threaded through the same Next field.
 * Compaction, copying and bucket growth rebuild the chains from the stored hashes, while iterators
 * walk slot indices and ignore the chains.
 */
#pragma once

#include "Containers/Array.h"
#include "HAL/Platform.h"
#include "HAL/Memory.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/TemplateUtilities.h"

#include <initializer_list>
#include <new>
#include <type_traits>

// The slot of an element in a TSet; stays valid until that element is removed.
struct FSetElementId
{
	FSetElementId() = default;
	static FSetElementId FromInteger(int32 Integer) { return FSetElementId(Integer); }

	bool IsValidId() const { return Index != INDEX_NONE; }
	int32 AsInteger() const { return Index; }
	bool operator==(const FSetElementId& Other) const { return Index == Other.Index; }
	bool operator!=(const FSetElementId& Other) const { return Index != Other.Index; }

private:
	explicit FSetElementId(int32 InIndex) : Index(InIndex) {}
	// INDEX_NONE means no element. A failed lookup yields the same value, so FindId can wrap its
	// result without a test.
	int32 Index = INDEX_NONE;
};

// How a set finds the key of an element, compares keys and hashes them.
template <typename ElementType>
struct DefaultKeyFuncs
{
	using KeyType = ElementType;

	static FORCEINLINE const KeyType& GetSetKey(const ElementType& Element) { return Element; }
	// Keys that match must also hash alike, because a lookup compares hashes before it calls this.
	static FORCEINLINE bool Matches(const KeyType& A, const KeyType& B) { return A == B; }
	static FORCEINLINE uint32 GetKeyHash(const KeyType& Key) { return GetTypeHash(Key); }
};

// A hash set over a sparse element array.
// Iteration visits elements in slot order: the order in which they were added, except that removing an
// element frees its slot, and the next addition takes the most recently freed slot (a LIFO free list).
// Elements never move while others are added or removed (only growth of the slot storage moves them),
// so removal during iteration through an iterator's RemoveCurrent is safe.
// Adding an element equal to one already in the set replaces that element in its slot.
template <typename InElementType, typename KeyFuncs = DefaultKeyFuncs<InElementType>>
class TSet
{
public:
	using ElementType = InElementType;
	using KeyType = typename KeyFuncs::KeyType;

private:
	struct FSlot
	{
		// Raw bytes, so a free slot holds no live object. Elements are made here by placement new
		// and destroyed by hand, with bAllocated telling which slots hold one.
		alignas(ElementType) unsigned char Storage[sizeof(ElementType)];
		int32 Next;  // allocated: next slot in the same hash bucket; free: next free slot
		uint32 Hash; // the element's key hash, kept so that rehashing does not hash again
		bool bAllocated;

		FORCEINLINE ElementType& Element() { return *std::launder(reinterpret_cast<ElementType*>(Storage)); }
		FORCEINLINE const ElementType& Element() const { return *std::launder(reinterpret_cast<const ElementType*>(Storage)); }
	};

public:
	TSet() = default;

	TSet(std::initializer_list<ElementType> Init)
	{
		// An upper bound: repeated keys in Init replace each other and use fewer slots.
		Reserve(static_cast<int32>(Init.size()));
		for (const ElementType& Element : Init)
		{
			Add(Element);
		}
	}

	explicit TSet(const TArray<ElementType>& Array) { Append(Array); }

	TSet(const TSet& Other) { CopyFrom(Other); }

	TSet(TSet&& Other) noexcept { StealFrom(Other); }

	~TSet() { Release(); }

	TSet& operator=(const TSet& Other)
	{
		if (this != &Other)
		{
			// The old contents must go first, since CopyFrom and StealFrom overwrite the members
			// without freeing anything. The self-test above keeps this from destroying the source.
			Release();
			CopyFrom(Other);
		}
		return *this;
	}

	TSet& operator=(TSet&& Other) noexcept
	{
		if (this != &Other)
		{
			Release();
			StealFrom(Other);
		}
		return *this;
	}

	FORCEINLINE int32 Num() const { return NumElements; }
	FORCEINLINE bool IsEmpty() const { return NumElements == 0; }
	SIZE_T GetAllocatedSize() const
	{
		return static_cast<SIZE_T>(SlotMax) * sizeof(FSlot) + static_cast<SIZE_T>(BucketCount) * sizeof(int32);
	}

	bool IsValidId(FSetElementId Id) const
	{
		const int32 Index = Id.AsInteger();
		// A reused slot passes this test again, so an id kept past its element's removal can name
		// a newer element.
		return Index >= 0 && Index < SlotNum && Slots[Index].bAllocated;
	}

	ElementType& operator[](FSetElementId Id)
	{
		checkf(IsValidId(Id), "Invalid set element id %d", Id.AsInteger());
		return Slots[Id.AsInteger()].Element();
	}
	const ElementType& operator[](FSetElementId Id) const
	{
		checkf(IsValidId(Id), "Invalid set element id %d", Id.AsInteger());
		return Slots[Id.AsInteger()].Element();
	}

	// bIsAlreadyInSet (optional) tells whether an equal element was replaced.
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSet = nullptr) { return Emplace(Element, bIsAlreadyInSet); }
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSet = nullptr) { return Emplace(MoveTemp(Element), bIsAlreadyInSet); }

	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSet = nullptr)
	{
		// Build the element first: the argument may be (part of) an element of this set.
		ElementType NewElement(Forward<ArgType>(Arg));
		const uint32 Hash = KeyFuncs::GetKeyHash(KeyFuncs::GetSetKey(NewElement));
		const int32 Existing = FindIndex(KeyFuncs::GetSetKey(NewElement), Hash);
		if (bIsAlreadyInSet)
		{
			*bIsAlreadyInSet = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			// The lookup required an equal hash, so the slot's Hash and its place in the bucket
			// chain stay right and only the element is rebuilt. NumElements does not change.
			FSlot& Slot = Slots[Existing];
			Slot.Element().~ElementType();
			::new (static_cast<void*>(Slot.Storage)) ElementType(MoveTemp(NewElement));
			return FSetElementId::FromInteger(Existing);
		}
		return FSetElementId::FromInteger(AddNew(MoveTemp(NewElement), Hash));
	}

	FSetElementId FindId(const KeyType& Key) const { return FSetElementId::FromInteger(FindIndex(Key, KeyFuncs::GetKeyHash(Key))); }

	ElementType* Find(const KeyType& Key)
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		return Index == INDEX_NONE ? nullptr : &Slots[Index].Element();
	}
	const ElementType* Find(const KeyType& Key) const
	{
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		return Index == INDEX_NONE ? nullptr : &Slots[Index].Element();
	}

	bool Contains(const KeyType& Key) const { return FindIndex(Key, KeyFuncs::GetKeyHash(Key)) != INDEX_NONE; }

	// Returns the number of elements removed (0 or 1).
	int32 Remove(const KeyType& Key)
	{
		// Key is not read after this lookup, so it may refer to the very element being removed.
		const int32 Index = FindIndex(Key, KeyFuncs::GetKeyHash(Key));
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveIndex(Index);
		return 1;
	}

	void Remove(FSetElementId Id)
	{
		checkf(IsValidId(Id), "Invalid set element id %d", Id.AsInteger());
		RemoveIndex(Id.AsInteger());
	}

	// Destroys every element; keeps storage for ExpectedNumElements (0 releases it).
	void Empty(int32 ExpectedNumElements = 0)
	{
		Release();
		if (ExpectedNumElements > 0)
		{
			Reserve(ExpectedNumElements);
		}
	}

	// Destroys every element and keeps the storage.
	void Reset()
	{
		// Must run while SlotNum still covers the old slots. The bAllocated flags are left set,
		// which is harmless once SlotNum is 0, as slots at or beyond it are not looked at before
		// AddNew fills them again.
		DestroyElements();
		SlotNum = 0;
		NumElements = 0;
		FirstFree = INDEX_NONE;
		NumFree = 0;
		ClearBuckets();
	}

	void Reserve(int32 Number)
	{
		// Slots grow to exactly Number, buckets to a power of two: Reserve(20) on an empty set
		// gives 20 slots and 32 buckets. A smaller Number changes nothing.
		if (Number > SlotMax)
		{
			ResizeSlots(Number);
		}
		if (Number > BucketCount)
		{
			Rehash(BucketCountFor(Number));
		}
	}

	// Closes the holes left by removals, keeping the order of the elements.
	void CompactStable()
	{
		// With no holes the ids stay as they are. Otherwise elements after the first hole change
		// slots, so ids, pointers and iterators to them must be taken afresh.
		if (NumFree == 0)
		{
			return;
		}
		int32 Write = 0;
		for (int32 Read = 0; Read < SlotNum; ++Read)
		{
			if (!Slots[Read].bAllocated)
			{
				continue;
			}
			// Until the first hole Write equals Read, and moving an element onto itself must be
			// avoided. With slots A, hole, C, D, C goes to slot 1 and D to slot 2. Write never
			// passes Read, so the target holds no live element.
			if (Write != Read)
			{
				::new (static_cast<void*>(Slots[Write].Storage)) ElementType(MoveTemp(Slots[Read].Element()));
				Slots[Read].Element().~ElementType();
				Slots[Write].Hash = Slots[Read].Hash;
				Slots[Write].bAllocated = true;
				Slots[Read].bAllocated = false;
			}
			++Write;
		}
		SlotNum = Write;
		FirstFree = INDEX_NONE;
		NumFree = 0;
		// The Next links still name old slot numbers, so the chains are rebuilt. The bucket count
		// is unchanged, and the array is reused.
		Rehash(BucketCount);
	}

	void Compact() { CompactStable(); }

	void Shrink()
	{
		// Holes are closed first so that SlotNum equals the number of elements. The bucket array
		// keeps its size.
		CompactStable();
		if (SlotMax > SlotNum)
		{
			ResizeSlots(SlotNum);
		}
	}

	// Sorts the elements in place; afterwards the set has no holes.
	template <typename Predicate>
	void Sort(const Predicate& Pred)
	{
		// The elements leave the set and are added again in sorted order, filling slots from 0 in
		// the storage that was kept. Ids taken before the sort no longer name the same elements.
		TArray<ElementType> Sorted = MoveToArray();
		Sorted.Sort(Pred);
		for (ElementType& Element : Sorted)
		{
			Add(MoveTemp(Element));
		}
	}

	template <typename Predicate>
	void StableSort(const Predicate& Pred)
	{
		TArray<ElementType> Sorted = MoveToArray();
		Sorted.StableSort(Pred);
		for (ElementType& Element : Sorted)
		{
			Add(MoveTemp(Element));
		}
	}

	void Append(const TArray<ElementType>& Elements)
	{
		Reserve(NumElements + Elements.Num());
		for (const ElementType& Element : Elements)
		{
			Add(Element);
		}
	}

	void Append(const TSet& Other)
	{
		if (&Other == this)
		{
			return;
		}
		Reserve(NumElements + Other.Num());
		for (const ElementType& Element : Other)
		{
			Add(Element);
		}
	}

	void Append(std::initializer_list<ElementType> Init)
	{
		for (const ElementType& Element : Init)
		{
			Add(Element);
		}
	}

	TSet Union(const TSet& Other) const
	{
		// The copy keeps this set's slot layout, and where both sets hold an equal key the element
		// from Other ends up in the result.
		TSet Result(*this);
		Result.Append(Other);
		return Result;
	}

	TSet Intersect(const TSet& Other) const
	{
		// The elements come from this set, not from Other, and go in iteration order into a set
		// without holes.
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	TSet Difference(const TSet& Other) const
	{
		TSet Result;
		for (const ElementType& Element : *this)
		{
			if (!Other.Contains(KeyFuncs::GetSetKey(Element)))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	// Whether every element of Other is in this set.
	bool Includes(const TSet& Other) const
	{
		for (const ElementType& Element : Other)
		{
			if (!Contains(KeyFuncs::GetSetKey(Element)))
			{
				return false;
			}
		}
		return true;
	}

	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(NumElements);
		for (const ElementType& Element : *this)
		{
			Result.Add(Element);
		}
		return Result;
	}

	template <bool bConst>
	class TBaseIterator
	{
	public:
		using SetType = std::conditional_t<bConst, const TSet, TSet>;
		using ItElementType = std::conditional_t<bConst, const ElementType, ElementType>;

		// Skipping at once puts begin() on the first live element, or on SlotNum when there is
		// none, where it equals end().
		TBaseIterator(SetType& InSet, int32 StartIndex) : Set(&InSet), Index(StartIndex) { SkipFree(); }

		TBaseIterator& operator++()
		{
			++Index;
			SkipFree();
			return *this;
		}
		// Reads the current SlotNum, whereas an iterator from end() keeps the count from when it
		// was made.
		explicit operator bool() const { return Index < Set->SlotNum; }
		ItElementType& operator*() const { return Set->Slots[Index].Element(); }
		ItElementType* operator->() const { return &Set->Slots[Index].Element(); }
		FSetElementId GetId() const { return FSetElementId::FromInteger(Index); }
		bool operator==(const TBaseIterator& Other) const { return Set == Other.Set && Index == Other.Index; }
		bool operator!=(const TBaseIterator& Other) const { return !(*this == Other); }

		// Removes the current element; the next ++ moves on to the element after it.
		void RemoveCurrent() requires(!bConst) { Set->RemoveIndex(Index); }

	protected:
		void SkipFree()
		{
			while (Index < Set->SlotNum && !Set->Slots[Index].bAllocated)
			{
				++Index;
			}
		}

		SetType* Set;
		int32 Index;
	};

	using TIterator = TBaseIterator<false>;
	using TConstIterator = TBaseIterator<true>;

	TIterator CreateIterator() { return TIterator(*this, 0); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this, 0); }

	TIterator begin() { return TIterator(*this, 0); }
	TIterator end() { return TIterator(*this, SlotNum); }
	TConstIterator begin() const { return TConstIterator(*this, 0); }
	TConstIterator end() const { return TConstIterator(*this, SlotNum); }

private:
	// Realloc moves raw bytes and is called without an alignment, so both conditions are needed.
	static constexpr bool bUseRealloc = TIsBitwiseRelocatable<ElementType>::Value && alignof(FSlot) <= FMemory::DefaultAlignment;

	static int32 BucketCountFor(int32 NumWanted)
	{
		// Doubling from 8 keeps the count a power of two, which the hash masks depend on: 9 wanted
		// gives 16.
		int32 Count = 8;
		while (Count < NumWanted)
		{
			Count *= 2;
		}
		return Count;
	}

	int32 FindIndex(const KeyType& Key, uint32 Hash) const
	{
		if (BucketCount == 0)
		{
			return INDEX_NONE;
		}
		for (int32 Index = Buckets[Hash & (BucketCount - 1)]; Index != INDEX_NONE; Index = Slots[Index].Next)
		{
			// Comparing the stored hashes first spares most key comparisons between different keys
			// that share a bucket.
			if (Slots[Index].Hash == Hash && KeyFuncs::Matches(KeyFuncs::GetSetKey(Slots[Index].Element()), Key))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	int32 AddNew(ElementType&& Element, uint32 Hash)
	{
		int32 Index;
		if (NumFree > 0)
		{
			Index = FirstFree;
			// Next holds the free-list link here, so it has to be read before the slot is linked
			// into a bucket.
			FirstFree = Slots[Index].Next;
			--NumFree;
		}
		else
		{
			if (SlotNum == SlotMax)
			{
				// Starting from nothing, the capacity runs 4, 10, 19, 32; the added 4 lets growth
				// start from 0.
				ResizeSlots(SlotMax + SlotMax / 2 + 4);
			}
			Index = SlotNum++;
		}
		FSlot& Slot = Slots[Index];
		::new (static_cast<void*>(Slot.Storage)) ElementType(MoveTemp(Element));
		Slot.Hash = Hash;
		Slot.bAllocated = true;
		++NumElements;
		// Keeps at least one bucket per element, so chains average one entry or less. The first
		// addition to a set without buckets also comes through here, so LinkToBucket does not meet
		// a zero count. Hash and bAllocated must be set by now because Rehash reads them.
		if (NumElements > BucketCount)
		{
			Rehash(BucketCountFor(NumElements)); // links the new element too
		}
		else
		{
			LinkToBucket(Index);
		}
		return Index;
	}

	void LinkToBucket(int32 Index)
	{
		// The mask equals a remainder for a power of two: hash 21 with 8 buckets goes to bucket 5.
		// The slot becomes the head of its chain.
		int32& Head = Buckets[Slots[Index].Hash & (BucketCount - 1)];
		Slots[Index].Next = Head;
		Head = Index;
	}

	void RemoveIndex(int32 Index)
	{
		FSlot& Slot = Slots[Index];
		check(Slot.bAllocated);
		// Link points at the bucket head or at the previous slot's Next, so both cases unlink the
		// same way. For the chain 5, 2, removing 2 writes its Next into slot 5. This must come
		// before Slot.Next is reused for the free list below.
		for (int32* Link = &Buckets[Slot.Hash & (BucketCount - 1)]; *Link != INDEX_NONE; Link = &Slots[*Link].Next)
		{
			if (*Link == Index)
			{
				*Link = Slot.Next;
				break;
			}
		}
		Slot.Element().~ElementType();
		Slot.bAllocated = false;
		Slot.Next = FirstFree;
		FirstFree = Index;
		++NumFree;
		--NumElements;
	}

	void Rehash(int32 NewBucketCount)
	{
		// The old chains can be dropped before new ones exist, since the slots hold all that is
		// needed to relink them.
		if (NewBucketCount != BucketCount)
		{
			FMemory::Free(Buckets);
			Buckets = NewBucketCount ? static_cast<int32*>(FMemory::Malloc(static_cast<SIZE_T>(NewBucketCount) * sizeof(int32))) : nullptr;
			BucketCount = NewBucketCount;
		}
		ClearBuckets();
		for (int32 Index = 0; Index < SlotNum; ++Index)
		{
			if (Slots[Index].bAllocated)
			{
				LinkToBucket(Index);
			}
		}
	}

	void ClearBuckets()
	{
		for (int32 Index = 0; Index < BucketCount; ++Index)
		{
			Buckets[Index] = INDEX_NONE;
		}
	}

	void ResizeSlots(int32 NewMax)
	{
		// Fewer slots than SlotNum would cut off live elements or free-list entries.
		check(NewMax >= SlotNum);
		const SIZE_T Bytes = static_cast<SIZE_T>(NewMax) * sizeof(FSlot);
		if constexpr (bUseRealloc)
		{
			Slots = static_cast<FSlot*>(FMemory::Realloc(Slots, Bytes));
		}
		else
		{
			FSlot* NewSlots = static_cast<FSlot*>(FMemory::Malloc(Bytes, alignof(FSlot)));
			for (int32 Index = 0; Index < SlotNum; ++Index)
			{
				FSlot& From = Slots[Index];
				FSlot& To = NewSlots[Index];
				// Links are slot indices, not pointers, so bucket chains and the free list survive
				// the move unchanged. Free slots need their Next copied too.
				To.Next = From.Next;
				To.Hash = From.Hash;
				To.bAllocated = From.bAllocated;
				if (From.bAllocated)
				{
					::new (static_cast<void*>(To.Storage)) ElementType(MoveTemp(From.Element()));
					From.Element().~ElementType();
				}
			}
			FMemory::Free(Slots, alignof(FSlot));
			Slots = NewSlots;
		}
		SlotMax = NewMax;
	}

	void DestroyElements()
	{
		if constexpr (!std::is_trivially_destructible_v<ElementType>)
		{
			for (int32 Index = 0; Index < SlotNum; ++Index)
			{
				if (Slots[Index].bAllocated)
				{
					Slots[Index].Element().~ElementType();
				}
			}
		}
	}

	void Release()
	{
		DestroyElements();
		FMemory::Free(Slots, alignof(FSlot));
		FMemory::Free(Buckets);
		Slots = nullptr;
		Buckets = nullptr;
		// Leaves the same state as a new set, so the object can be filled again or destroyed.
		SlotNum = SlotMax = NumElements = NumFree = BucketCount = 0;
		FirstFree = INDEX_NONE;
	}

	TArray<ElementType> MoveToArray()
	{
		TArray<ElementType> Result;
		Result.Reserve(NumElements);
		for (int32 Index = 0; Index < SlotNum; ++Index)
		{
			if (Slots[Index].bAllocated)
			{
				Result.Add(MoveTemp(Slots[Index].Element()));
			}
		}
		// The moved-from elements still need destroying. Reset does that and keeps the storage for
		// the additions that follow.
		Reset();
		return Result;
	}

	// Copies the exact slot layout, holes and free list included, so the copy orders future additions
	// the same way.
	void CopyFrom(const TSet& Other)
	{
		if (Other.SlotNum > 0)
		{
			// Expects an empty set, so nothing is moved here. Only the slots in use are allocated,
			// not the spare capacity of Other.
			ResizeSlots(Other.SlotNum);
			for (int32 Index = 0; Index < Other.SlotNum; ++Index)
			{
				const FSlot& From = Other.Slots[Index];
				FSlot& To = Slots[Index];
				To.Next = From.Next;
				To.Hash = From.Hash;
				To.bAllocated = From.bAllocated;
				if (From.bAllocated)
				{
					::new (static_cast<void*>(To.Storage)) ElementType(From.Element());
				}
			}
		}
		SlotNum = Other.SlotNum;
		NumElements = Other.NumElements;
		FirstFree = Other.FirstFree;
		NumFree = Other.NumFree;
		if (Other.BucketCount > 0)
		{
			// Needs SlotNum set first, as it walks the slots to link them. It rewrites Next for
			// allocated slots only, so the copied free list stays intact.
			Rehash(Other.BucketCount);
		}
	}

	void StealFrom(TSet& Other)
	{
		// Expects this set to own no storage. Clearing Other afterwards keeps its destructor from
		// freeing the arrays taken over, and leaves it an empty, usable set.
		Slots = Other.Slots;
		SlotNum = Other.SlotNum;
		SlotMax = Other.SlotMax;
		NumElements = Other.NumElements;
		FirstFree = Other.FirstFree;
		NumFree = Other.NumFree;
		Buckets = Other.Buckets;
		BucketCount = Other.BucketCount;
		Other.Slots = nullptr;
		Other.Buckets = nullptr;
		Other.SlotNum = Other.SlotMax = Other.NumElements = Other.NumFree = Other.BucketCount = 0;
		Other.FirstFree = INDEX_NONE;
	}

	FSlot* Slots = nullptr;
	int32 SlotNum = 0; // slots in use or on the free list
	int32 SlotMax = 0;
	int32 NumElements = 0;
	int32 FirstFree = INDEX_NONE;
	int32 NumFree = 0;
	int32* Buckets = nullptr;
	int32 BucketCount = 0; // zero or a power of two
};

template <typename ElementType, typename KeyFuncs>
struct TIsBitwiseRelocatable<TSet<ElementType, KeyFuncs>>
{
	// The members are heap pointers and integers, none pointing into the set object itself, so its
	// bytes can be moved whatever the element type is.
	static constexpr bool Value = true;
};
