/*
 * Manages one heap block that holds ArrayNum live elements followed by raw slots up to ArrayMax.
 * Elements are built with placement new and destroyed by hand; the private helpers near the end
 * keep count and lifetimes in step. Allocation goes through ResizeStorage, while insertions and
 * order-keeping removals by index shift the tail with ShiftUp and ShiftDown. Types that can be
 * moved as bytes take memcpy, memmove or realloc; others are moved and destroyed one by one.
 * Adding grows the block in steps, and removal by index may give storage back unless the caller
 * forbids it.
 */
#pragma once

#include "HAL/Platform.h"
#include "HAL/Memory.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/TemplateUtilities.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <new>
#include <type_traits>

// Walks by index and looks the element up in the container each time, so it stays usable when
// adding elements moves the storage. It holds a reference, so the container must outlive it.
template <typename ContainerType, typename ElementType, typename IndexType>
class TIndexedContainerIterator
{
public:
	TIndexedContainerIterator(ContainerType& InContainer, IndexType StartIndex = 0) : Container(InContainer), Index(StartIndex) {}

	TIndexedContainerIterator& operator++()
	{
		++Index;
		return *this;
	}
	TIndexedContainerIterator& operator--()
	{
		--Index;
		return *this;
	}
	ElementType& operator*() const { return Container[Index]; }
	ElementType* operator->() const { return &Container[Index]; }
	// Doubles as the loop test: false once Index passes the end, and for -1 too.
	explicit operator bool() const { return Container.IsValidIndex(Index); }
	IndexType GetIndex() const { return Index; }
	void Reset() { Index = 0; }

	// Removes the current element keeping the order; the next ++ visits the element that followed it.
	void RemoveCurrent()
	{
		Container.RemoveAt(Index);
		// Removing element 0 leaves Index at -1, so the iterator must be advanced before it is
		// read again.
		--Index;
	}

	bool operator==(const TIndexedContainerIterator& Other) const { return &Container == &Other.Container && Index == Other.Index; }
	bool operator!=(const TIndexedContainerIterator& Other) const { return !(*this == Other); }

private:
	ContainerType& Container;
	IndexType Index;
};

// A contiguous, growable array of T with int32 sizes.
// Layout {Data, ArrayNum, ArrayMax} is fixed: type-erased code of the object model reads it.
// NOTE: adding elements may move the storage; pointers and references into the array then dangle,
// including references passed back into Add (those are copied before the storage moves).
template <typename InElementType>
class TArray
{
public:
	using ElementType = InElementType;
	using SizeType = int32;
	using T = InElementType;

	TArray() = default;

	TArray(std::initializer_list<T> Init) { CopyToEmpty(Init.begin(), static_cast<int32>(Init.size()), 0); }

	TArray(const T* Ptr, int32 Count)
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		CopyToEmpty(Ptr, Count, 0);
	}

	TArray(const TArray& Other) { CopyToEmpty(Other.Data, Other.ArrayNum, 0); }

	TArray(const TArray& Other, int32 ExtraSlack) { CopyToEmpty(Other.Data, Other.ArrayNum, ExtraSlack); }

	// Takes the block over and leaves Other empty with no storage, so its destructor frees nothing
	// and no element is moved.
	TArray(TArray&& Other) noexcept : Data(Other.Data), ArrayNum(Other.ArrayNum), ArrayMax(Other.ArrayMax)
	{
		Other.Data = nullptr;
		Other.ArrayNum = 0;
		Other.ArrayMax = 0;
	}

	~TArray()
	{
		DestructItems(Data, ArrayNum);
		FreeStorage(Data);
	}

	TArray& operator=(const TArray& Other)
	{
		if (this != &Other)
		{
			DestructItems(Data, ArrayNum);
			// The old elements are gone, so the count is cleared before ResizeStorage, which would
			// otherwise move dead ones. A block that is large enough is reused.
			ArrayNum = 0;
			if (ArrayMax < Other.ArrayNum)
			{
				ResizeStorage(Other.ArrayNum);
			}
			CopyConstructItems(Data, Other.Data, Other.ArrayNum);
			ArrayNum = Other.ArrayNum;
		}
		return *this;
	}

	TArray& operator=(TArray&& Other) noexcept
	{
		if (this != &Other)
		{
			DestructItems(Data, ArrayNum);
			FreeStorage(Data);
			Data = Other.Data;
			ArrayNum = Other.ArrayNum;
			ArrayMax = Other.ArrayMax;
			Other.Data = nullptr;
			Other.ArrayNum = 0;
			Other.ArrayMax = 0;
		}
		return *this;
	}

	TArray& operator=(std::initializer_list<T> Init)
	{
		Reset(static_cast<int32>(Init.size()));
		CopyConstructItems(Data, Init.begin(), static_cast<int32>(Init.size()));
		ArrayNum = static_cast<int32>(Init.size());
		return *this;
	}

	FORCEINLINE T* GetData() { return Data; }
	FORCEINLINE const T* GetData() const { return Data; }
	FORCEINLINE int32 Num() const { return ArrayNum; }
	FORCEINLINE int32 Max() const { return ArrayMax; }
	FORCEINLINE int32 GetSlack() const { return ArrayMax - ArrayNum; }
	FORCEINLINE bool IsEmpty() const { return ArrayNum == 0; }
	FORCEINLINE bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < ArrayNum; }
	static constexpr uint32 GetTypeSize() { return sizeof(T); }
	SIZE_T GetAllocatedSize() const { return static_cast<SIZE_T>(ArrayMax) * sizeof(T); }

	FORCEINLINE void RangeCheck(int32 Index) const
	{
		checkf(Index >= 0 && Index < ArrayNum, "Array index out of bounds: %d from an array of size %d", Index, ArrayNum);
	}

	FORCEINLINE T& operator[](int32 Index)
	{
		RangeCheck(Index);
		return Data[Index];
	}

	FORCEINLINE const T& operator[](int32 Index) const
	{
		RangeCheck(Index);
		return Data[Index];
	}

	// IndexFromEnd counts back from the last element: with five elements Last(1) is index 3. On an
	// empty array the index is -1 and the check fails.
	T& Last(int32 IndexFromEnd = 0)
	{
		RangeCheck(ArrayNum - IndexFromEnd - 1);
		return Data[ArrayNum - IndexFromEnd - 1];
	}
	const T& Last(int32 IndexFromEnd = 0) const
	{
		RangeCheck(ArrayNum - IndexFromEnd - 1);
		return Data[ArrayNum - IndexFromEnd - 1];
	}
	T& Top() { return Last(); }
	const T& Top() const { return Last(); }

	// The value is moved out first; RemoveAt then destroys the moved-from element. RangeCheck(0)
	// fails on an empty array.
	T Pop(bool bAllowShrinking = true)
	{
		RangeCheck(0);
		T Result = MoveTemp(Data[ArrayNum - 1]);
		RemoveAt(ArrayNum - 1, 1, bAllowShrinking);
		return Result;
	}

	void Push(const T& Item) { Add(Item); }
	void Push(T&& Item) { Add(MoveTemp(Item)); }

	// Add, Push and AddUnique end here when they add an element. With spare capacity it is built
	// in place, and the count rises only after construction, so the value returned is its index.
	template <typename... ArgsType>
	int32 Emplace(ArgsType&&... Args)
	{
		if (ArrayNum == ArrayMax)
		{
			// The arguments may refer into this array: build the element first, then grow.
			T Temp(Forward<ArgsType>(Args)...);
			ResizeGrow(ArrayNum + 1);
			::new (static_cast<void*>(Data + ArrayNum)) T(MoveTemp(Temp));
		}
		else
		{
			::new (static_cast<void*>(Data + ArrayNum)) T(Forward<ArgsType>(Args)...);
		}
		return ArrayNum++;
	}

	template <typename... ArgsType>
	T& Emplace_GetRef(ArgsType&&... Args)
	{
		const int32 Index = Emplace(Forward<ArgsType>(Args)...); // before reading Data, which Emplace may move
		return Data[Index];
	}

	int32 Add(const T& Item) { return Emplace(Item); }
	int32 Add(T&& Item) { return Emplace(MoveTemp(Item)); }
	T& Add_GetRef(const T& Item) { return Emplace_GetRef(Item); }
	T& Add_GetRef(T&& Item) { return Emplace_GetRef(MoveTemp(Item)); }

	// Returns the index of the existing equal element, or of the newly added one.
	int32 AddUnique(const T& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	int32 AddUnique(T&& Item)
	{
		const int32 Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTemp(Item));
	}

	// Adds Count elements without constructing them: the caller constructs or fills them.
	// Returns the index of the first new element.
	int32 AddUninitialized(int32 Count = 1)
	{
		check(Count >= 0);
		const int32 OldNum = ArrayNum;
		if (Count > ArrayMax - ArrayNum)
		{
			ResizeGrow(ArrayNum + Count);
		}
		// The new slots count as live from here on, so for a type with a destructor or a copy
		// constructor they must be constructed before the array is copied, resized or destroyed.
		ArrayNum += Count;
		return OldNum;
	}

	// No constructor runs, so it fits only types for which all-zero bytes are a valid value.
	int32 AddZeroed(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		FMemory::Memzero(Data + Index, static_cast<SIZE_T>(Count) * sizeof(T));
		return Index;
	}

	T& AddZeroed_GetRef()
	{
		const int32 Index = AddZeroed(1);
		return Data[Index];
	}

	// Value-initialises Count new elements (zero for plain types).
	int32 AddDefaulted(int32 Count = 1)
	{
		const int32 Index = AddUninitialized(Count);
		for (int32 i = 0; i < Count; ++i)
		{
			::new (static_cast<void*>(Data + Index + i)) T();
		}
		return Index;
	}

	T& AddDefaulted_GetRef()
	{
		const int32 Index = AddDefaulted(1);
		return Data[Index];
	}

	void Append(const T* Ptr, int32 Count)
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		if (Count == 0)
		{
			return;
		}
		if (Ptr >= Data && Ptr < Data + ArrayMax)
		{
			TArray Copy(Ptr, Count); // a part of itself: growing would move the source
			Append(Copy.Data, Count);
			return;
		}
		const int32 Index = AddUninitialized(Count);
		CopyConstructItems(Data + Index, Ptr, Count);
	}

	void Append(const TArray& Source)
	{
		if (&Source == this)
		{
			TArray Copy(Source);
			Append(Copy.Data, Copy.ArrayNum);
			return;
		}
		Append(Source.Data, Source.ArrayNum);
	}

	void Append(TArray&& Source)
	{
		// An empty target takes over Source's block and frees its own, so capacity reserved
		// earlier is replaced by that of Source.
		if (ArrayNum == 0)
		{
			*this = MoveTemp(Source);
			return;
		}
		const int32 Count = Source.ArrayNum;
		const int32 Index = AddUninitialized(Count);
		MoveConstructItems(Data + Index, Source.Data, Count);
		// MoveConstructItems has already ended the lives of Source's elements; with the count at
		// 0, Empty releases the block without destroying them again.
		Source.ArrayNum = 0;
		Source.Empty();
	}

	void Append(std::initializer_list<T> Init) { Append(Init.begin(), static_cast<int32>(Init.size())); }

	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}
	TArray& operator+=(std::initializer_list<T> Init)
	{
		Append(Init);
		return *this;
	}

	// Makes room for Count elements at Index (0..Num) without constructing them.
	void InsertUninitialized(int32 Index, int32 Count = 1)
	{
		check(Index >= 0 && Index <= ArrayNum && Count >= 0);
		const int32 OldNum = ArrayNum;
		if (Count > ArrayMax - ArrayNum)
		{
			ResizeGrow(ArrayNum + Count);
		}
		// With four elements, Index 1 and Count 2, elements 1 to 3 move to slots 3 to 5, leaving
		// slots 1 and 2 raw.
		ShiftUp(Index, OldNum - Index, Count);
		ArrayNum += Count;
	}

	void InsertZeroed(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		FMemory::Memzero(Data + Index, static_cast<SIZE_T>(Count) * sizeof(T));
	}

	void InsertDefaulted(int32 Index, int32 Count = 1)
	{
		InsertUninitialized(Index, Count);
		for (int32 i = 0; i < Count; ++i)
		{
			::new (static_cast<void*>(Data + Index + i)) T();
		}
	}

	// Unlike Emplace, this makes a temporary even with room to spare, because the shift itself
	// moves elements that the arguments may refer to.
	template <typename... ArgsType>
	T& EmplaceAt_GetRef(int32 Index, ArgsType&&... Args)
	{
		T Temp(Forward<ArgsType>(Args)...); // the arguments may refer into this array
		InsertUninitialized(Index, 1);
		::new (static_cast<void*>(Data + Index)) T(MoveTemp(Temp));
		return Data[Index];
	}

	template <typename... ArgsType>
	void EmplaceAt(int32 Index, ArgsType&&... Args)
	{
		EmplaceAt_GetRef(Index, Forward<ArgsType>(Args)...);
	}

	// The item comes first and the position second; Index may equal Num, which appends.
	int32 Insert(const T& Item, int32 Index)
	{
		EmplaceAt(Index, Item);
		return Index;
	}
	int32 Insert(T&& Item, int32 Index)
	{
		EmplaceAt(Index, MoveTemp(Item));
		return Index;
	}
	T& Insert_GetRef(const T& Item, int32 Index) { return EmplaceAt_GetRef(Index, Item); }

	int32 Insert(const T* Ptr, int32 Count, int32 Index)
	{
		check(Count >= 0 && (Ptr != nullptr || Count == 0));
		if (Ptr >= Data && Ptr < Data + ArrayMax)
		{
			TArray Copy(Ptr, Count);
			return Insert(Copy.Data, Count, Index);
		}
		InsertUninitialized(Index, Count);
		CopyConstructItems(Data + Index, Ptr, Count);
		return Index;
	}
	int32 Insert(const TArray& Items, int32 Index) { return Insert(Items.Data, Items.ArrayNum, Index); }
	int32 Insert(std::initializer_list<T> Init, int32 Index) { return Insert(Init.begin(), static_cast<int32>(Init.size()), Index); }

	// Removes Count elements from Index and closes the gap, keeping the order of the rest.
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count == 0)
		{
			return;
		}
		checkf(Count > 0 && Index >= 0 && Index + Count <= ArrayNum, "RemoveAt(%d, %d) from an array of size %d", Index, Count, ArrayNum);
		DestructItems(Data + Index, Count);
		// Removing two at index 1 of five destroys 1 and 2, then moves 3 and 4 down into their
		// slots.
		ShiftDown(Index + Count, ArrayNum - Index - Count, Count);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfWasteful();
		}
	}

	// Removes Count elements from Index by moving the last elements into the gap: fast, changes the order.
	void RemoveAtSwap(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		if (Count == 0)
		{
			return;
		}
		checkf(
			Count > 0 && Index >= 0 && Index + Count <= ArrayNum, "RemoveAtSwap(%d, %d) from an array of size %d", Index, Count, ArrayNum);
		DestructItems(Data + Index, Count);
		const int32 NumAfter = ArrayNum - Index - Count;
		// Only as many as exist behind the gap are moved, so source and target never overlap. In
		// six elements, removing two at 1 moves 4 and 5 to 1 and 2; removing two at 3 moves just 5
		// to 3.
		const int32 NumToMove = std::min(Count, NumAfter);
		RelocateItems(Data + Index, Data + ArrayNum - NumToMove, NumToMove);
		ArrayNum -= Count;
		if (bAllowShrinking)
		{
			ShrinkIfWasteful();
		}
	}

	// Removes every element equal to Item, keeping order; returns how many were removed.
	int32 Remove(const T& Item)
	{
		const T* ItemPtr = &Item;
		if (ItemPtr >= Data && ItemPtr < Data + ArrayNum)
		{
			const T Copy = Item; // the item may be one of the elements about to move
			return RemoveAll([&Copy](const T& Element) { return Element == Copy; });
		}
		return RemoveAll([&Item](const T& Element) { return Element == Item; });
	}

	// Removes the first element equal to Item; returns 1 if one was removed, else 0.
	int32 RemoveSingle(const T& Item)
	{
		// Item is read only by the search, so it may be an element of this array; after the
		// removal the reference no longer names the same element.
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAt(Index);
		return 1;
	}

	int32 RemoveSwap(const T& Item)
	{
		// The copy is needed because Item may refer to an element that a removal destroys.
		const T Copy = Item;
		int32 Removed = 0;
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Data[Index] == Copy)
			{
				// Index stays put, because the element swapped in from the end has not been tested
				// yet. Shrinking waits until the loop is over, so the storage is resized at most
				// once.
				RemoveAtSwap(Index, 1, false);
				++Removed;
			}
			else
			{
				++Index;
			}
		}
		if (Removed)
		{
			ShrinkIfWasteful();
		}
		return Removed;
	}

	int32 RemoveSingleSwap(const T& Item, bool bAllowShrinking = true)
	{
		const int32 Index = Find(Item);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		RemoveAtSwap(Index, 1, bAllowShrinking);
		return 1;
	}

	// Removes every element for which Predicate is true, keeping order; returns how many were removed.
	template <typename Predicate>
	int32 RemoveAll(const Predicate& Pred)
	{
		// WriteIndex is where the next kept element goes, never past ReadIndex. Removing the even
		// ones from 1, 2, 3, 4 moves 3 into slot 1, then destroys slots 2 and 3.
		int32 WriteIndex = 0;
		for (int32 ReadIndex = 0; ReadIndex < ArrayNum; ++ReadIndex)
		{
			if (Pred(Data[ReadIndex]))
			{
				continue;
			}
			if (WriteIndex != ReadIndex)
			{
				// The target slot still holds an object, even if a moved-from one, so it is
				// assigned and not constructed.
				Data[WriteIndex] = MoveTemp(Data[ReadIndex]);
			}
			++WriteIndex;
		}
		const int32 Removed = ArrayNum - WriteIndex;
		DestructItems(Data + WriteIndex, Removed);
		// Capacity stays as it is, unlike after RemoveAt; Shrink releases it.
		ArrayNum = WriteIndex;
		return Removed;
	}

	// May change the order. Pred sees each element once, as those swapped in come from the
	// untested end.
	template <typename Predicate>
	void RemoveAllSwap(const Predicate& Pred, bool bAllowShrinking = true)
	{
		for (int32 Index = 0; Index < ArrayNum;)
		{
			if (Pred(Data[Index]))
			{
				RemoveAtSwap(Index, 1, false);
			}
			else
			{
				++Index;
			}
		}
		if (bAllowShrinking)
		{
			ShrinkIfWasteful();
		}
	}

	// Destroys every element and keeps storage for Slack elements (0 releases it).
	void Empty(int32 Slack = 0)
	{
		check(Slack >= 0);
		DestructItems(Data, ArrayNum);
		// Cleared before the resize: ResizeStorage moves the first ArrayNum elements, which are
		// already destroyed, and its check would fail for a Slack below the old count.
		ArrayNum = 0;
		if (ArrayMax != Slack)
		{
			ResizeStorage(Slack);
		}
	}

	// Destroys every element and keeps the storage (grown to NewSize if it is smaller).
	void Reset(int32 NewSize = 0)
	{
		if (NewSize <= ArrayMax)
		{
			DestructItems(Data, ArrayNum);
			ArrayNum = 0;
		}
		else
		{
			Empty(NewSize);
		}
	}

	// Capacity becomes exactly Number with no extra, so calling this before each single Add would
	// move the elements every time instead of now and then.
	void Reserve(int32 Number)
	{
		check(Number >= 0);
		if (Number > ArrayMax)
		{
			ResizeStorage(Number);
		}
	}

	void Shrink()
	{
		if (ArrayMax != ArrayNum)
		{
			ResizeStorage(ArrayNum);
		}
	}

	// Grows with value-initialised elements or shrinks by destroying the last ones.
	void SetNum(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		// From 3 to 5 this adds two T() elements, from 5 to 3 it destroys the last two, and an
		// equal count changes nothing.
		if (NewNum > ArrayNum)
		{
			AddDefaulted(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// Elements already present keep their values; only the new slots are zeroed, without a
	// constructor.
	void SetNumZeroed(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddZeroed(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	void SetNumUninitialized(int32 NewNum, bool bAllowShrinking = true)
	{
		check(NewNum >= 0);
		if (NewNum > ArrayNum)
		{
			AddUninitialized(NewNum - ArrayNum);
		}
		else if (NewNum < ArrayNum)
		{
			RemoveAt(NewNum, ArrayNum - NewNum, bAllowShrinking);
		}
	}

	// Sets the count without constructing or destroying anything; only for shrinking plain data.
	void SetNumUnsafeInternal(int32 NewNum)
	{
		check(NewNum >= 0 && NewNum <= ArrayNum);
		ArrayNum = NewNum;
	}

	void Init(const T& Element, int32 Number)
	{
		// Element may live in this array, and Empty destroys it before the loop reads it.
		const T Copy = Element;
		Empty(Number);
		for (int32 i = 0; i < Number; ++i)
		{
			::new (static_cast<void*>(Data + i)) T(Copy);
		}
		ArrayNum = Number;
	}

	// Key may be of another type as long as an element can be compared to it with ==. The first
	// match wins; INDEX_NONE means there is none.
	template <typename KeyType>
	int32 IndexOfByKey(const KeyType& Key) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Data[Index] == Key)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	template <typename Predicate>
	int32 IndexOfByPredicate(Predicate Pred) const
	{
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	int32 Find(const T& Item) const { return IndexOfByKey(Item); }

	bool Find(const T& Item, int32& Index) const
	{
		Index = Find(Item);
		return Index != INDEX_NONE;
	}

	int32 FindLast(const T& Item) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Data[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	bool FindLast(const T& Item, int32& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}

	template <typename Predicate>
	int32 FindLastByPredicate(Predicate Pred) const
	{
		for (int32 Index = ArrayNum - 1; Index >= 0; --Index)
		{
			if (Pred(Data[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	// The pointer goes into the storage, so it is good only until elements are added, removed or
	// reordered. It is null when nothing matches.
	template <typename KeyType>
	T* FindByKey(const KeyType& Key)
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename KeyType>
	const T* FindByKey(const KeyType& Key) const
	{
		const int32 Index = IndexOfByKey(Key);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename Predicate>
	T* FindByPredicate(Predicate Pred)
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}
	template <typename Predicate>
	const T* FindByPredicate(Predicate Pred) const
	{
		const int32 Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : Data + Index;
	}

	template <typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (Pred(Data[Index]))
			{
				Result.Add(Data[Index]);
			}
		}
		return Result;
	}

	template <typename KeyType>
	bool Contains(const KeyType& Key) const
	{
		return IndexOfByKey(Key) != INDEX_NONE;
	}

	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return IndexOfByPredicate(Pred) != INDEX_NONE;
	}

	// Sorts with operator< or a predicate; for an array of pointers the predicate compares the pointees.
	// Not stable: equal elements may change their order.
	void Sort() { Sort(TLess()); }

	// Pred must be a strict ordering: one that is true for equal elements, such as <=, breaks the
	// precondition of std::sort.
	template <typename Predicate>
	void Sort(const Predicate& Pred)
	{
		std::sort(Data, Data + ArrayNum, TDereferenceWrapper<T, Predicate>(Pred));
	}

	void StableSort() { StableSort(TLess()); }

	template <typename Predicate>
	void StableSort(const Predicate& Pred)
	{
		std::stable_sort(Data, Data + ArrayNum, TDereferenceWrapper<T, Predicate>(Pred));
	}

	void Swap(int32 A, int32 B)
	{
		RangeCheck(A);
		RangeCheck(B);
		if (A != B)
		{
			::Swap(Data[A], Data[B]);
		}
	}

	void SwapMemory(int32 A, int32 B) { Swap(A, B); }

	bool operator==(const TArray& Other) const
	{
		if (ArrayNum != Other.ArrayNum)
		{
			return false;
		}
		for (int32 Index = 0; Index < ArrayNum; ++Index)
		{
			if (!(Data[Index] == Other.Data[Index]))
			{
				return false;
			}
		}
		return true;
	}
	bool operator!=(const TArray& Other) const { return !(*this == Other); }

	using TIterator = TIndexedContainerIterator<TArray, T, int32>;
	using TConstIterator = TIndexedContainerIterator<const TArray, const T, int32>;

	TIterator CreateIterator() { return TIterator(*this); }
	TConstIterator CreateConstIterator() const { return TConstIterator(*this); }

	// Range-for walks raw pointers: adding to or removing from the array inside the loop is not allowed.
	FORCEINLINE T* begin() { return Data; }
	// For an empty array without storage both ends are null, and a range-for does not enter its
	// body.
	FORCEINLINE T* end() { return Data + ArrayNum; }
	FORCEINLINE const T* begin() const { return Data; }
	FORCEINLINE const T* end() const { return Data + ArrayNum; }

private:
	static constexpr bool bRelocatable = TIsBitwiseRelocatable<T>::Value;
	// Realloc is given no alignment, so types aligned beyond the default take the Malloc path,
	// which passes alignof(T).
	static constexpr bool bUseRealloc = bRelocatable && alignof(T) <= FMemory::DefaultAlignment;

	static FORCEINLINE void DestructItems(T* Items, int32 Count)
	{
		if constexpr (!std::is_trivially_destructible_v<T>)
		{
			for (int32 i = 0; i < Count; ++i)
			{
				Items[i].~T();
			}
		}
	}

	// Dest must be raw memory: whatever it held is overwritten without a destructor call.
	static FORCEINLINE void CopyConstructItems(T* Dest, const T* Source, int32 Count)
	{
		if constexpr (std::is_trivially_copy_constructible_v<T>)
		{
			FMemory::Memcpy(Dest, Source, static_cast<SIZE_T>(Count) * sizeof(T));
		}
		else
		{
			for (int32 i = 0; i < Count; ++i)
			{
				::new (static_cast<void*>(Dest + i)) T(Source[i]);
			}
		}
	}

	// For relocatable types no destructor runs on the old slots: the object now lives at Dest and
	// its former bytes are simply forgotten. Either way the caller must treat Source as raw memory
	// afterwards.
	static FORCEINLINE void MoveConstructItems(T* Dest, T* Source, int32 Count)
	{
		// Leaves Source destroyed.
		if constexpr (bRelocatable)
		{
			FMemory::Memcpy(Dest, Source, static_cast<SIZE_T>(Count) * sizeof(T));
		}
		else
		{
			for (int32 i = 0; i < Count; ++i)
			{
				::new (static_cast<void*>(Dest + i)) T(MoveTemp(Source[i]));
				Source[i].~T();
			}
		}
	}

	// Moves Count live elements from Source to the dead slots at Dest (ranges do not overlap).
	static FORCEINLINE void RelocateItems(T* Dest, T* Source, int32 Count) { MoveConstructItems(Dest, Source, Count); }

	// Moves the Count live elements at From one block of Gap slots up (into uninitialised storage).
	void ShiftUp(int32 From, int32 Count, int32 Gap)
	{
		if (Count <= 0 || Gap <= 0)
		{
			return;
		}
		if constexpr (bRelocatable)
		{
			// Memmove, because the two ranges overlap when Gap is smaller than Count.
			FMemory::Memmove(Data + From + Gap, Data + From, static_cast<SIZE_T>(Count) * sizeof(T));
		}
		else
		{
			// From the top down: with Gap 1, going upwards would build element i over element i +
			// 1 before that one had moved.
			for (int32 i = Count - 1; i >= 0; --i)
			{
				::new (static_cast<void*>(Data + From + Gap + i)) T(MoveTemp(Data[From + i]));
				Data[From + i].~T();
			}
		}
	}

	// Moves the Count live elements at From down by Gap slots, into destroyed storage.
	void ShiftDown(int32 From, int32 Count, int32 Gap)
	{
		if (Count <= 0)
		{
			return;
		}
		if constexpr (bRelocatable)
		{
			FMemory::Memmove(Data + From - Gap, Data + From, static_cast<SIZE_T>(Count) * sizeof(T));
		}
		else
		{
			// Upwards, the mirror of ShiftUp: each target is either part of the destroyed gap or a
			// slot this loop has just vacated.
			for (int32 i = 0; i < Count; ++i)
			{
				::new (static_cast<void*>(Data + From - Gap + i)) T(MoveTemp(Data[From + i]));
				Data[From + i].~T();
			}
		}
	}

	// For constructors only, while Data is null and both counts are 0, so the resize has nothing
	// to move. Capacity comes out exact, and an empty source without slack allocates nothing.
	void CopyToEmpty(const T* Source, int32 Count, int32 ExtraSlack)
	{
		check(Count >= 0 && ExtraSlack >= 0);
		if (Count + ExtraSlack > 0)
		{
			ResizeStorage(Count + ExtraSlack);
			CopyConstructItems(Data, Source, Count);
		}
		ArrayNum = Count;
	}

	static void FreeStorage(T* Storage)
	{
		if (Storage)
		{
			FMemory::Free(Storage, alignof(T));
		}
	}

	// Sets the capacity to exactly NewMax (>= ArrayNum), moving the live elements.
	void ResizeStorage(int32 NewMax)
	{
		check(NewMax >= ArrayNum);
		// Widened before multiplying: 300 million elements of 16 bytes are 4.8 billion bytes, past
		// the range of int32.
		const SIZE_T Bytes = static_cast<SIZE_T>(NewMax) * sizeof(T);
		if constexpr (bUseRealloc)
		{
			// Realloc carries the bytes across and disposes of the old block if it moves, so no
			// element is constructed or destroyed.
			Data = static_cast<T*>(FMemory::Realloc(Data, Bytes));
		}
		else
		{
			T* NewData = static_cast<T*>(FMemory::Malloc(Bytes, alignof(T)));
			MoveConstructItems(NewData, Data, ArrayNum);
			FreeStorage(Data);
			Data = NewData;
		}
		ArrayMax = NewMax;
	}

	// Geometric growth (about 1.5x, at least 4 elements) so that n Adds cost O(n) moves in total.
	void ResizeGrow(int32 MinMax)
	{
		checkf(MinMax >= 0, "Array size overflow");
		// Adding one at a time takes the capacity through 0, 4, 10, 19, 32. The sum is made in
		// int64 so that 2 billion plus its half does not overflow; the result is then clamped to
		// the int32 maximum.
		int64 NewMax = static_cast<int64>(ArrayMax) + ArrayMax / 2 + 4;
		if (NewMax < MinMax)
		{
			NewMax = MinMax;
		}
		if (NewMax > std::numeric_limits<int32>::max())
		{
			NewMax = std::numeric_limits<int32>::max();
		}
		ResizeStorage(static_cast<int32>(NewMax));
	}

	// After removals: release storage that is mostly unused (all of it when the array is empty).
	void ShrinkIfWasteful()
	{
		const int32 Unused = ArrayMax - ArrayNum;
		// With room for 300, 199 elements are shrunk to fit (597 < 600) but 200 are not. Up to 64
		// unused slots are tolerated in a non-empty array, so small arrays do not reallocate on
		// each removal.
		if (ArrayNum == 0 ? ArrayMax > 0 : (Unused > 64 && ArrayNum * 3 < ArrayMax * 2))
		{
			ResizeStorage(ArrayNum);
		}
	}

	T* Data = nullptr;
	int32 ArrayNum = 0;
	int32 ArrayMax = 0;
};

// An array is a pointer and two counts, with nothing pointing into the object itself, so it can be
// moved as bytes whatever T is. An array of arrays thus grows without touching the inner elements.
template <typename T>
struct TIsBitwiseRelocatable<TArray<T>>
{
	static constexpr bool Value = true;
};

// True only for TArray<T> itself, through the specialisation below; a const array type or a
// reference to an array gives false.
template <typename T>
struct TIsTArray
{
	static constexpr bool Value = false;
};

template <typename T>
struct TIsTArray<TArray<T>>
{
	static constexpr bool Value = true;
};

// Equal arrays give equal hashes as long as equal elements do. Capacity plays no part, and an
// empty array gives 0.
template <typename T>
uint32 GetTypeHash(const TArray<T>& Array)
{
	uint32 Hash = 0;
	for (const T& Element : Array)
	{
		Hash = HashCombine(Hash, GetTypeHash(Element));
	}
	return Hash;
}
