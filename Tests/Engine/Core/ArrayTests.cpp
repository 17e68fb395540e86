/*
 * Pins down how TArray behaves when it removes, grows, sorts, searches and copies, including the
 * order of the elements left and the capacity kept. Most cases use small integer arrays whose
 * values reveal where each element came from. Tracked values and strings cover what integers
 * cannot: construction and destruction counts, and arguments that refer into the array's own
 * storage.
 */
#include "CoreMinimal.h"
#include "TrackedValue.h"

#include <gtest/gtest.h>

// Every non-template member compiled for element types that need real construction and destruction.
template class TArray<FString>;
template class TArray<FTrackedValue>;

namespace
{
// Gives 0 to Count - 1, so every value equals its starting index and any later move is visible in
// the value itself.
TArray<int32> Iota(int32 Count)
{
	TArray<int32> Result;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Result.Add(Index);
	}
	return Result;
}
}

TEST(Array, RemoveAtClosesTheGapKeepingTheOrder)
{
	struct FCase
	{
		int32 Index;
		int32 Count;
		TArray<int32> Expected;
	};
	// Covers the front, the last element, the middle, the whole array and an empty range. For {2,
	// 2} the values 2 and 3 go, and 4 and 5 slide down behind 1.
	const FCase Cases[] = {
		{0, 1, {1, 2, 3, 4, 5}},
		{5, 1, {0, 1, 2, 3, 4}},
		{2, 2, {0, 1, 4, 5}},
		{0, 6, {}},
		{3, 0, {0, 1, 2, 3, 4, 5}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<int32> Array = Iota(6);
		Array.RemoveAt(Case.Index, Case.Count);
		EXPECT_EQ(Array, Case.Expected) << "RemoveAt(" << Case.Index << ", " << Case.Count << ")";
	}
}

TEST(Array, RemoveAtSwapFillsTheGapFromTheEnd)
{
	TArray<int32> Array = Iota(6);
	// The last element, 5, moves into slot 1 and the others stay where they are.
	Array.RemoveAtSwap(1);
	EXPECT_EQ(Array, (TArray<int32>{0, 5, 2, 3, 4}));
	// Slots 0 and 1 of {0, 5, 2, 3, 4} open up, and the last two elements, 3 and 4, fill them in
	// their own order.
	Array.RemoveAtSwap(0, 2);
	EXPECT_EQ(Array, (TArray<int32>{3, 4, 2}));
	// Removing the last element leaves no gap to fill.
	Array.RemoveAtSwap(2);
	EXPECT_EQ(Array, (TArray<int32>{3, 4}));
}

TEST(Array, RemoveRemoveSingleAndRemoveAllReportWhatTheyRemoved)
{
	TArray<int32> Array{1, 2, 1, 3, 1};
	EXPECT_EQ(Array.RemoveSingle(1), 1);
	EXPECT_EQ(Array, (TArray<int32>{2, 1, 3, 1}));
	EXPECT_EQ(Array.Remove(1), 2);
	EXPECT_EQ(Array, (TArray<int32>{2, 3}));
	EXPECT_EQ(Array.Remove(7), 0);
	EXPECT_EQ(Array.RemoveAll([](int32 Value) { return Value > 2; }), 1);
	EXPECT_EQ(Array, (TArray<int32>{2}));

	// The item passed to Remove may be one of the elements.
	TArray<FString> Names{TEXT("a"), TEXT("b"), TEXT("a")};
	// Names[0] is itself removed, so a Remove that kept comparing through the reference could end
	// up comparing with whatever had moved into slot 0.
	EXPECT_EQ(Names.Remove(Names[0]), 2);
	EXPECT_EQ(Names, (TArray<FString>{TEXT("b")}));
}

TEST(Array, EmptyReleasesStorageAndResetKeepsIt)
{
	TArray<int32> Array = Iota(100);
	const int32 Capacity = Array.Max();
	ASSERT_GE(Capacity, 100);

	Array.Reset();
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), Capacity);
	EXPECT_NE(Array.GetData(), nullptr);

	Array.Append(Iota(10));
	// Empty sets the capacity to exactly the number asked for, even though the storage held at
	// least 100 before.
	Array.Empty(16);
	EXPECT_EQ(Array.Num(), 0);
	EXPECT_EQ(Array.Max(), 16);

	Array.Empty();
	EXPECT_EQ(Array.Max(), 0);
	EXPECT_EQ(Array.GetData(), nullptr);

	// Reset to a size above the capacity grows the storage.
	Array.Reset(40);
	EXPECT_GE(Array.Max(), 40);
}

TEST(Array, GrowsGeometricallySoManyAddsMoveTheStorageRarely)
{
	TArray<int32> Array;
	int32 Reallocations = 0;
	int32 LastMax = Array.Max();
	for (int32 Index = 0; Index < 100000; ++Index)
	{
		Array.Add(Index);
		// A changed capacity stands for a move of the storage.
		if (Array.Max() != LastMax)
		{
			++Reallocations;
			LastMax = Array.Max();
		}
	}
	// Growing by half each time needs roughly 29 steps to reach 100000, whereas adding a fixed
	// small amount each time would need thousands.
	EXPECT_LT(Reallocations, 40);
	EXPECT_EQ(Array.Last(), 99999);
}

TEST(Array, NonTrivialElementsAreConstructedAndDestroyedExactlyOnce)
{
	FTrackedValueScope Scope;
	{
		// The inner block ends the life of both arrays while Scope still exists, so the last count
		// also covers their destructors.
		TArray<FTrackedValue> Array;
		for (int32 Index = 0; Index < 50; ++Index)
		{
			Array.Emplace(Index);
		}
		Array.Insert(FTrackedValue(-1), 0);
		Array.RemoveAt(10, 5);
		Array.RemoveAtSwap(3);
		Array.InsertDefaulted(2, 3);
		// Array holds 50 + 1 - 5 - 1 + 3 = 48 elements here, so this destroys 18, and the next
		// call constructs 30 new ones.
		Array.SetNum(30);
		Array.SetNum(60);
		TArray<FTrackedValue> Copy = Array;
		Copy.Append(Array);
		Copy.Sort();
		Copy.StableSort([](const FTrackedValue& A, const FTrackedValue& B) { return B < A; });
		Array = MoveTemp(Copy);
		// Counting Copy as well makes the sum hold whatever the move leaves in it.
		EXPECT_EQ(Scope.Live(), Array.Num() + Copy.Num());
		Array.Reset();
		// Only Array was reset, so zero live values also means that the moved-from Copy holds
		// none.
		EXPECT_EQ(Scope.Live(), 0);
		// Leaves one element for the array's destructor to destroy.
		Array.Add(FTrackedValue(7));
	}
	EXPECT_EQ(Scope.Live(), 0);
	EXPECT_EQ(Scope.BadMoves(), 0);
}

TEST(Array, NestedArraysOfStringsSurviveGrowthAndCopies)
{
	TArray<TArray<FString>> Rows;
	for (int32 Row = 0; Row < 20; ++Row)
	{
		TArray<FString>& Cells = Rows.AddDefaulted_GetRef();
		for (int32 Column = 0; Column <= Row; ++Column)
		{
			Cells.Add(FString::Printf(TEXT("%d:%d"), Row, Column));
		}
	}
	// Shifts all 20 rows by one, so whole inner arrays have to move without losing their strings.
	Rows.Insert(TArray<FString>{TEXT("head")}, 0);
	const TArray<TArray<FString>> Copy = Rows;
	Rows.RemoveAt(0);
	ASSERT_EQ(Copy.Num(), 21);
	EXPECT_EQ(Copy[0][0], TEXT("head"));
	EXPECT_EQ(Rows[19].Num(), 20);
	EXPECT_EQ(Rows[19][19], TEXT("19:19"));
	// The copy still has the head row, so its index 20 matches index 19 in Rows.
	EXPECT_EQ(Copy[20], Rows[19]);
}

TEST(Array, AddingAnElementOfTheArrayItselfIsSafeWhenItGrows)
{
	TArray<FString> Array{TEXT("first")};
	// With no spare capacity the next Add must reallocate while its argument still refers to the
	// old storage.
	Array.Shrink();
	ASSERT_EQ(Array.Num(), Array.Max());
	Array.Add(Array[0]);
	Array.Emplace(Array[1]);
	Array.Insert(Array[0], 0);
	Array.Append(Array);
	// Add, Emplace and Insert bring one element to four, and appending the array to itself doubles
	// that.
	EXPECT_EQ(Array.Num(), 8);
	for (const FString& Element : Array)
	{
		EXPECT_EQ(Element, TEXT("first"));
	}
}

TEST(Array, FindAndContainsReportIndicesOrNone)
{
	const TArray<int32> Array{5, 7, 5, 9};
	EXPECT_EQ(Array.Find(5), 0);
	EXPECT_EQ(Array.FindLast(5), 2);
	EXPECT_EQ(Array.Find(4), INDEX_NONE);
	int32 Index = 123;
	EXPECT_TRUE(Array.Find(9, Index));
	EXPECT_EQ(Index, 3);
	EXPECT_FALSE(Array.Find(4, Index));
	// A failed search overwrites the 3 left by the successful one.
	EXPECT_EQ(Index, INDEX_NONE);
	EXPECT_EQ(Array.IndexOfByPredicate([](int32 V) { return V > 6; }), 1);
	EXPECT_EQ(*Array.FindByPredicate([](int32 V) { return V > 7; }), 9);
	EXPECT_EQ(Array.FindByKey(8), nullptr);
	EXPECT_TRUE(Array.ContainsByPredicate([](int32 V) { return V == 7; }));
	EXPECT_FALSE(Array.Contains(8));
}

TEST(Array, AddUniqueReturnsTheIndexOfTheExistingElement)
{
	TArray<FString> Array;
	EXPECT_EQ(Array.AddUnique(TEXT("a")), 0);
	EXPECT_EQ(Array.AddUnique(TEXT("b")), 1);
	EXPECT_EQ(Array.AddUnique(TEXT("A")), 0); // FString equality ignores case
	EXPECT_EQ(Array.Num(), 2);
}

TEST(Array, SortOfPointersComparesThePointees)
{
	int32 Values[] = {30, 10, 20};
	TArray<int32*> Pointers{&Values[0], &Values[1], &Values[2]};
	Pointers.Sort();
	EXPECT_EQ(*Pointers[0], 10);
	EXPECT_EQ(*Pointers[2], 30);
	// The predicate receives the integers, not the pointers; only the pointers are reordered.
	Pointers.Sort([](const int32& A, const int32& B) { return A > B; });
	EXPECT_EQ(*Pointers[0], 30);
}

TEST(Array, StableSortKeepsTheOrderOfEqualElements)
{
	TArray<TPair<int32, int32>> Array;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		// The key repeats every three elements while the value records the insertion order, so
		// within equal keys the values must still rise after the sort.
		Array.Add({Index % 3, Index});
	}
	Array.StableSort([](const TPair<int32, int32>& A, const TPair<int32, int32>& B) { return A.Key < B.Key; });
	for (int32 Index = 1; Index < Array.Num(); ++Index)
	{
		const bool bOrdered = Array[Index - 1].Key < Array[Index].Key ||
			(Array[Index - 1].Key == Array[Index].Key && Array[Index - 1].Value < Array[Index].Value);
		ASSERT_TRUE(bOrdered) << "at " << Index;
	}
}

TEST(Array, SetNumZeroedAndAddDefaultedGiveZeroes)
{
	TArray<int32> Array{1, 2};
	Array.SetNumZeroed(5);
	EXPECT_EQ(Array, (TArray<int32>{1, 2, 0, 0, 0}));
	Array.SetNum(1);
	EXPECT_EQ(Array, (TArray<int32>{1}));
	// Slot 1 held 2 before SetNum cut it off, so a zero there shows that the new element is
	// initialized rather than left as it was.
	Array.AddDefaulted(2);
	EXPECT_EQ(Array, (TArray<int32>{1, 0, 0}));
	Array.InsertZeroed(1);
	EXPECT_EQ(Array, (TArray<int32>{1, 0, 0, 0}));
}

TEST(Array, LastTopPopAndPushWorkAtTheEnd)
{
	TArray<int32> Array;
	Array.Push(1);
	Array.Push(2);
	Array.Push(3);
	EXPECT_EQ(Array.Top(), 3);
	// The argument counts back from the end: 0 would be the 3, and 2 is the 1.
	EXPECT_EQ(Array.Last(2), 1);
	EXPECT_EQ(Array.Pop(), 3);
	EXPECT_EQ(Array, (TArray<int32>{1, 2}));
}

TEST(Array, IteratorRemoveCurrentVisitsEveryRemainingElement)
{
	TArray<int32> Array = Iota(10);
	TArray<int32> Visited;
	for (auto It = Array.CreateIterator(); It; ++It)
	{
		Visited.Add(*It);
		if (*It % 3 == 0)
		{
			// The next element slides into the current slot, so the iterator has to step back for
			// ++It to land on it. Otherwise removing 0 would skip 1.
			It.RemoveCurrent();
		}
	}
	EXPECT_EQ(Visited, Iota(10));
	EXPECT_EQ(Array, (TArray<int32>{1, 2, 4, 5, 7, 8}));
}

TEST(ArrayDeathTest, IndexOutOfRangeStopsTheProgram)
{
	TArray<int32> Array{1, 2, 3};
	// Each death statement runs in a child process, so Array still has its three elements for the
	// next one.
	EXPECT_DEATH(Array[3] = 0, "Array index out of bounds: 3 from an array of size 3");
	EXPECT_DEATH(Array[-1] = 0, "out of bounds");
	// Index 2 is valid, but two elements from there would run one past the end.
	EXPECT_DEATH(Array.RemoveAt(2, 2), "RemoveAt");
	TArray<int32> Empty;
	EXPECT_DEATH(Empty.Pop(), "out of bounds");
}
