/*
 * Pins down the order, slot reuse and lookup behaviour of the hashed set and map. Elements sit in
 * numbered slots, iteration walks the slots in order, and removal leaves a hole that the next
 * addition fills, the last hole first. The tests therefore compare whole sequences through InOrder
 * and KeysOf rather than mere membership. FTrackedValue is used where the number of live objects
 * matters.
 */
#include "CoreMinimal.h"
#include "TrackedValue.h"

#include <gtest/gtest.h>

// Explicit instantiation compiles each member of the container for these types, including those no
// test calls.
template class TSet<FString>;
template class TSet<FTrackedValue>;
template class TMap<FString, TArray<int32>>;
template class TMap<FName, FTrackedValue>;

namespace
{
// Copies the elements in iteration order, so a slot layout can be checked with one array
// comparison.
template <typename SetType>
TArray<typename SetType::ElementType> InOrder(const SetType& Set)
{
	TArray<typename SetType::ElementType> Result;
	for (const auto& Element : Set)
	{
		Result.Add(Element);
	}
	return Result;
}

TArray<int32> KeysOf(const TMap<int32, FString>& Map)
{
	TArray<int32> Keys;
	Map.GenerateKeyArray(Keys);
	return Keys;
}
}

TEST(Set, IteratesInInsertionOrderAndReusesTheMostRecentlyFreedSlot)
{
	// A registry of markers: they join in order, some leave, later ones take the freed slots.
	int32 Markers[8] = {};
	TSet<int32*> Registry;
	for (int32 Index = 0; Index < 5; ++Index)
	{
		Registry.Add(&Markers[Index]);
	}
	EXPECT_EQ(InOrder(Registry), (TArray<int32*>{&Markers[0], &Markers[1], &Markers[2], &Markers[3], &Markers[4]}));

	Registry.Remove(&Markers[1]);
	Registry.Remove(&Markers[3]);
	EXPECT_EQ(InOrder(Registry), (TArray<int32*>{&Markers[0], &Markers[2], &Markers[4]}));

	Registry.Add(&Markers[5]); // takes slot 3, freed last
	Registry.Add(&Markers[6]); // takes slot 1
	Registry.Add(&Markers[7]); // appended
	EXPECT_EQ(InOrder(Registry), (TArray<int32*>{&Markers[0], &Markers[6], &Markers[2], &Markers[5], &Markers[4], &Markers[7]}));
	EXPECT_EQ(Registry.Num(), 6);
}

TEST(Set, LeavingWithAnElementThatIsNotThereChangesNothing)
{
	TSet<int32> Set{1, 2, 3};
	EXPECT_EQ(Set.Remove(4), 0);
	Set.Add(4);
	// Had the failed removal put a slot on the free list, 4 could land inside the sequence instead
	// of at its end.
	EXPECT_EQ(InOrder(Set), (TArray<int32>{1, 2, 3, 4}));
}

TEST(Set, AddingAnEqualElementKeepsOneInItsPlace)
{
	TSet<FString> Set;
	Set.Add(TEXT("alpha"));
	Set.Add(TEXT("beta"));
	bool bAlreadyInSet = false;
	// String elements compare without regard to case, so this matches "alpha" and reports it
	// through the flag.
	Set.Add(TEXT("ALPHA"), &bAlreadyInSet);
	EXPECT_TRUE(bAlreadyInSet);
	EXPECT_EQ(Set.Num(), 2);
	const TArray<FString> Order = InOrder(Set);
	EXPECT_TRUE(Order[0].Equals(TEXT("ALPHA"))); // replaced in its slot
	EXPECT_TRUE(Set.Contains(TEXT("Beta")));
}

TEST(Set, StaysConsistentThroughManyAdditionsRemovalsAndRehashes)
{
	TSet<int32> Set;
	for (int32 Value = 0; Value < 20000; ++Value)
	{
		// The factor 7 spreads the values out, so the hash does not simply see consecutive
		// integers.
		Set.Add(Value * 7);
	}
	for (int32 Value = 0; Value < 20000; Value += 2)
	{
		ASSERT_EQ(Set.Remove(Value * 7), 1);
	}
	// These 5000 additions follow 10000 removals, so they run while many freed slots are waiting.
	// The total is 20000 - 10000 + 5000 = 15000.
	for (int32 Value = 20000; Value < 25000; ++Value)
	{
		Set.Add(Value * 7);
	}
	EXPECT_EQ(Set.Num(), 15000);
	for (int32 Value = 0; Value < 25000; ++Value)
	{
		// Even values below 20000 were removed, the odd ones stayed, and everything from 20000 up
		// was added later.
		const bool bExpected = Value >= 20000 || Value % 2 == 1;
		ASSERT_EQ(Set.Contains(Value * 7), bExpected) << Value;
	}
	int32 Visited = 0;
	for (int32 Element : Set)
	{
		Visited += Element % 7 == 0 ? 1 : 0;
	}
	EXPECT_EQ(Visited, 15000);
}

TEST(Set, CopyKeepsTheOrderAndTheFreeSlots)
{
	TSet<int32> Set{10, 20, 30, 40};
	Set.Remove(20);
	TSet<int32> Copy = Set;
	// Both sets get the same addition after the copy. Each must put 50 in the slot that 20 left,
	// which only works if the copy took over the hole as well as the elements.
	Set.Add(50);
	Copy.Add(50);
	EXPECT_EQ(InOrder(Copy), (TArray<int32>{10, 50, 30, 40}));
	EXPECT_EQ(InOrder(Copy), InOrder(Set));
}

TEST(Set, UnionIntersectDifferenceAndIncludes)
{
	const TSet<int32> A{1, 2, 3};
	const TSet<int32> B{2, 3, 4};
	EXPECT_EQ(InOrder(A.Union(B)), (TArray<int32>{1, 2, 3, 4}));
	EXPECT_EQ(InOrder(A.Intersect(B)), (TArray<int32>{2, 3}));
	EXPECT_EQ(InOrder(A.Difference(B)), (TArray<int32>{1}));
	EXPECT_TRUE(A.Includes(TSet<int32>{3, 1}));
	EXPECT_FALSE(A.Includes(B));
}

TEST(Set, EmptyReleasesAndResetKeepsStorage)
{
	TSet<int32> Set{1, 2, 3};
	const SIZE_T Allocated = Set.GetAllocatedSize();
	Set.Reset();
	EXPECT_EQ(Set.Num(), 0);
	// An unchanged size after Reset means the storage is kept for refilling, while Empty below has
	// to bring it down to zero.
	EXPECT_EQ(Set.GetAllocatedSize(), Allocated);
	Set.Add(9);
	EXPECT_EQ(InOrder(Set), (TArray<int32>{9}));
	Set.Empty();
	EXPECT_EQ(Set.GetAllocatedSize(), 0u);
	EXPECT_FALSE(Set.Contains(9));
}

TEST(Map, AddReplacesTheValueOfAnExistingKeyWithoutMovingIt)
{
	TMap<int32, FString> Map;
	Map.Add(3, TEXT("three"));
	Map.Add(1, TEXT("one"));
	Map.Add(2, TEXT("two"));
	// Key 1 exists already, so only its value changes, and it stays second in the order 3, 1, 2.
	Map.Add(1, TEXT("uno"));
	EXPECT_EQ(KeysOf(Map), (TArray<int32>{3, 1, 2}));
	EXPECT_EQ(Map.Num(), 3);
	EXPECT_EQ(*Map.Find(1), TEXT("uno"));
}

TEST(Map, RemovedPairsFreeSlotsThatLaterAdditionsReuseMostRecentFirst)
{
	TMap<int32, FString> Map;
	for (int32 Key = 0; Key < 5; ++Key)
	{
		Map.Add(Key, FString::FromInt(Key));
	}
	EXPECT_EQ(Map.Remove(1), 1);
	EXPECT_EQ(Map.Remove(3), 1);
	// Removing a key twice must report 0 and must not free slot 3 again, or two later additions
	// would be given the same slot.
	EXPECT_EQ(Map.Remove(3), 0);
	Map.Add(10, TEXT("ten"));
	Map.Add(11, TEXT("eleven"));
	Map.Add(12, TEXT("twelve"));
	// Slot 1 was freed first and slot 3 last, so 10 goes to slot 3, 11 to slot 1, and 12 is
	// appended once no hole is left.
	EXPECT_EQ(KeysOf(Map), (TArray<int32>{0, 11, 2, 10, 4, 12}));
}

TEST(Map, RemovingThroughTheIteratorDuringIterationVisitsEveryPairOnce)
{
	TMap<int32, FString> Map;
	for (int32 Key = 0; Key < 10; ++Key)
	{
		Map.Add(Key, FString::FromInt(Key));
	}
	TArray<int32> Visited;
	for (auto It = Map.CreateIterator(); It; ++It)
	{
		Visited.Add(It.Key());
		EXPECT_EQ(It.Value(), FString::FromInt(It.Key()));
		if (It.Key() % 2 == 0)
		{
			// Removal leaves a hole and shifts nothing, so the following increment moves on to the
			// next pair without skipping one.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Visited, (TArray<int32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
	EXPECT_EQ(KeysOf(Map), (TArray<int32>{1, 3, 5, 7, 9}));
	Map.Add(20, TEXT("twenty")); // slot of 8, the last removed
	EXPECT_EQ(KeysOf(Map), (TArray<int32>{1, 3, 5, 7, 20, 9}));
}

TEST(Map, FindFindRefFindOrAddAndContains)
{
	TMap<FString, int32> Map;
	EXPECT_EQ(Map.Find(TEXT("missing")), nullptr);
	EXPECT_EQ(Map.FindRef(TEXT("missing")), 0);
	EXPECT_FALSE(Map.Contains(TEXT("missing")));
	EXPECT_EQ(Map.Num(), 0);

	// A missing key is added with the value 0 before the reference is returned, so the two
	// additions give 0 + 2 + 3 = 5.
	Map.FindOrAdd(TEXT("Count")) += 2;
	Map.FindOrAdd(TEXT("count")) += 3; // string keys ignore case
	EXPECT_EQ(Map.Num(), 1);
	EXPECT_EQ(Map[TEXT("COUNT")], 5);

	int32 Removed = 0;
	EXPECT_TRUE(Map.RemoveAndCopyValue(TEXT("Count"), Removed));
	EXPECT_EQ(Removed, 5);
	EXPECT_TRUE(Map.IsEmpty());
}

TEST(Map, RangeForGivesPairsWithWritableValues)
{
	TMap<FName, int32> Map{{FName(TEXT("A")), 1}, {FName(TEXT("B")), 2}};
	for (auto& Pair : Map)
	{
		Pair.Value *= 10;
	}
	TArray<int32> Values;
	Map.GenerateValueArray(Values);
	EXPECT_EQ(Values, (TArray<int32>{10, 20}));
	// FindKey searches by value, and names compare without regard to case, so "b" equals the
	// stored "B".
	EXPECT_EQ(*Map.FindKey(20), FName(TEXT("b")));
}

TEST(Map, KeySortAndValueSortReorderThePairs)
{
	TMap<int32, FString> Map{{3, TEXT("c")}, {1, TEXT("z")}, {2, TEXT("a")}};
	Map.KeySort(TLess());
	EXPECT_EQ(KeysOf(Map), (TArray<int32>{1, 2, 3}));
	Map.ValueSort([](const FString& A, const FString& B) { return A < B; });
	// The values in order are a, c, z, which belong to the keys 2, 3 and 1.
	EXPECT_EQ(KeysOf(Map), (TArray<int32>{2, 3, 1}));
	// A lookup after sorting shows that the hash was brought in line with the pairs' new places.
	EXPECT_EQ(Map.FindRef(1), TEXT("z"));
}

TEST(Map, NonTrivialValuesAreDestroyedExactlyOnce)
{
	FTrackedValueScope Scope;
	{
		TMap<int32, FTrackedValue> Map;
		for (int32 Key = 0; Key < 100; ++Key)
		{
			Map.Add(Key, FTrackedValue(Key));
		}
		// Removes 0, 3, up to 99, which is 34 keys, and leaves 66. Key 1 survives, so the later
		// Add replaces its value and the count stays 66.
		for (int32 Key = 0; Key < 100; Key += 3)
		{
			Map.Remove(Key);
		}
		Map.Add(1, FTrackedValue(-1));
		TMap<int32, FTrackedValue> Copy = Map;
		// Compacting closes the holes, which relocates elements, and that is where a value could
		// be destroyed twice or not at all.
		Copy.Compact();
		// By now the temporaries passed to Add are gone, so only the elements of the two maps may
		// be alive, 66 + 66 = 132.
		EXPECT_EQ(Scope.Live(), Map.Num() + Copy.Num());
		EXPECT_EQ(Copy.FindRef(1).Value, -1);
	}
	// The inner block has ended, so both maps have been destroyed while the scope that counts is
	// still there.
	EXPECT_EQ(Scope.Live(), 0);
	EXPECT_EQ(Scope.BadMoves(), 0);
}

TEST(MapDeathTest, IndexingAMissingKeyStopsTheProgram)
{
	TMap<int32, int32> Map{{1, 1}};
	// Unlike FindOrAdd, the index operator does not create a missing key, so even an assignment
	// through it must stop the program.
	EXPECT_DEATH(Map[2] = 0, "Key not found");
}
