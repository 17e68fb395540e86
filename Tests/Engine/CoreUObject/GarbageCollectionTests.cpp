/*
 * Exercises the collector on small object graphs whose expected survivors are known. Each test
 * builds objects, watches them through weak pointers, which do not keep their targets alive, calls
 * CollectGarbage and then checks which pointers still resolve. The tests share one process-wide
 * object table, so those that root an object, set a keep flag or add a root collector undo it
 * before they end. Later tests rely on that table directly: they check that freed slots are used
 * again and that a reused slot confuses neither old weak pointers nor creation order.
 */
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectArray.h"

#include <gtest/gtest.h>

TEST(GarbageCollection, ReclaimsAnUnreferencedGoalWhileAReferencedOneSurvives)
{
	UTestActor* Character = NewObject<UTestActor>();
	Character->AddToRoot();
	// Kept is reachable through the Items array, the next two through a struct member and a map
	// value, and Chained only through Kept. Together they make the collector follow each of these
	// reference kinds and go more than one step deep.
	UTestItem* Kept = NewObject<UTestItem>(Character);
	UTestItem* KeptInStruct = NewObject<UTestItem>();
	UTestItem* KeptInMap = NewObject<UTestItem>();
	UTestItem* Chained = NewObject<UTestItem>();
	Kept->Next = Chained;
	Character->Items.Add(Kept);
	Character->Pair.Item = KeptInStruct;
	Character->ItemMap.Add(1, KeptInMap);
	// Character is the outer of Lost, but no property refers to it. An outer does not keep its
	// inners alive, so this object has to go in the first collection.
	TWeakObjectPtr<UTestItem> Lost = NewObject<UTestItem>(Character);
	TWeakObjectPtr<UTestItem> WeakKept = Kept;
	TWeakObjectPtr<UTestItem> WeakChained = Chained;
	TWeakObjectPtr<UTestItem> WeakStruct = KeptInStruct;
	TWeakObjectPtr<UTestItem> WeakMap = KeptInMap;
	TWeakObjectPtr<UTestComponent> WeakRoot = Character->Root;

	CollectGarbage();
	EXPECT_FALSE(Lost.IsValid());
	EXPECT_TRUE(WeakKept.IsValid());
	EXPECT_TRUE(WeakChained.IsValid());
	EXPECT_TRUE(WeakStruct.IsValid());
	EXPECT_TRUE(WeakMap.IsValid());
	EXPECT_TRUE(WeakRoot.IsValid()); // default subobjects live with their object
	EXPECT_EQ(Kept->Next, Chained);
	Character->RemoveFromRoot();

	// With the root gone nothing holds the graph, so actor, items and subobject go together. From
	// the next collection on, the raw pointers above dangle and only the weak ones may be read.
	TWeakObjectPtr<UTestActor> WeakCharacter = Character;
	CollectGarbage();
	EXPECT_FALSE(WeakCharacter.IsValid());
	EXPECT_FALSE(WeakKept.IsValid());
	EXPECT_FALSE(WeakRoot.IsValid());
}

TEST(GarbageCollection, ReferencesToDestroyedObjectsReadNoneAfterwards)
{
	UTestActor* Holder = NewObject<UTestActor>();
	Holder->AddToRoot();
	UTestItem* Doomed = NewObject<UTestItem>();
	UTestItem* Survivor = NewObject<UTestItem>();
	Holder->Target = Doomed;
	Holder->Items = {Survivor, Doomed};
	Holder->Pair.Item = Doomed;
	Holder->ItemMap.Add(2, Doomed);
	// Holder still refers to Doomed in four places. Marking it makes the collector destroy it
	// anyway and clear those references instead of treating them as a reason to keep it.
	Doomed->MarkPendingKill();

	CollectGarbage();
	EXPECT_EQ(Holder->Target, nullptr);
	// The array entry is set to null, not removed: the length stays 2 and Survivor keeps index 0.
	ASSERT_EQ(Holder->Items.Num(), 2);
	EXPECT_EQ(Holder->Items[0], Survivor);
	EXPECT_EQ(Holder->Items[1], nullptr);
	EXPECT_EQ(Holder->Pair.Item, nullptr);
	EXPECT_EQ(Holder->ItemMap.FindRef(2), nullptr);
	Holder->RemoveFromRoot();
}

TEST(GarbageCollection, RootsIncludeStandaloneObjectsTypesAndRootCollectors)
{
	UTestItem* Standalone = NewObject<UTestItem>(nullptr, NAME_None, RF_Standalone);
	UTestItem* ByCollector = NewObject<UTestItem>();
	TWeakObjectPtr<UTestItem> WeakStandalone = Standalone;
	TWeakObjectPtr<UTestItem> WeakByCollector = ByCollector;
	UTestItem* Slot = ByCollector;
	// The lambda captures Slot by reference, so the collector must be removed before Slot leaves
	// scope. The handle is what identifies it for removal below.
	const int32 Handle = AddGarbageCollectionRootCollector(
		[&Slot](FReferenceCollector& Collector) { Collector.AddReferencedObject(Slot); });

	// Nothing refers to this class or roots it explicitly; it must survive because it is a type.
	UClass* Runtime = UClass::CreateRuntimeSubclass(UTestItem::StaticClass(), TEXT("TestItem_Collected_C"));
	TWeakObjectPtr<UClass> WeakRuntime = Runtime;
	TWeakObjectPtr<UTestItem> WeakDefaults = GetMutableDefault<UTestItem>();

	CollectGarbage();
	EXPECT_TRUE(WeakStandalone.IsValid());
	EXPECT_TRUE(WeakByCollector.IsValid());
	EXPECT_TRUE(WeakRuntime.IsValid());
	EXPECT_TRUE(WeakDefaults.IsValid());
	EXPECT_NE(UTestActor::StaticClass()->FindFunctionByName(TEXT("Add")), nullptr);

	// Each object loses its only reason to live, the collector entry for one and the flag for the
	// other, so the next collection must take both.
	RemoveGarbageCollectionRootCollector(Handle);
	Standalone->ClearFlags(RF_Standalone);
	CollectGarbage();
	EXPECT_FALSE(WeakStandalone.IsValid());
	EXPECT_FALSE(WeakByCollector.IsValid());
}

TEST(GarbageCollection, CollectedObjectsGiveTheirSlotsToNewOnesWhichWeakPointersToTheOldDoNotReach)
{
	FUObjectArray& Array = FUObjectArray::Get();
	// Clears what earlier tests left behind, so that the slot count measured below reflects this
	// test's own waves.
	CollectGarbage();
	// Waves of short-lived objects, as a long fight makes bullets: the object table grows to one wave
	// and no further, however many waves come.
	TMap<int32, TWeakObjectPtr<UTestItem>> FirstWaveBySlot;
	for (int32 Index = 0; Index < 200; ++Index)
	{
		UTestItem* Item = NewObject<UTestItem>();
		// Keyed by slot number. The weak pointers leave the items collectable and later show what
		// a pointer to a former occupant reads.
		FirstWaveBySlot.Add(Item->GetUniqueID(), Item);
	}
	CollectGarbage();
	const int32 SlotsAfterOneWave = Array.Num();
	for (int32 Wave = 0; Wave < 5; ++Wave)
	{
		for (int32 Index = 0; Index < 200; ++Index)
		{
			NewObject<UTestItem>();
		}
		CollectGarbage();
	}
	// Five more waves make 1000 objects; without reuse of freed slots the table would have
	// outgrown the size it had after the first 200.
	EXPECT_EQ(Array.Num(), SlotsAfterOneWave);

	UTestItem* New = NewObject<UTestItem>();
	const TWeakObjectPtr<UTestItem>* Old = FirstWaveBySlot.Find(New->GetUniqueID());
	ASSERT_NE(Old, nullptr) << "the new object took a slot of the first wave";
	EXPECT_FALSE(Old->IsValid());
	// Stale differs from empty: the pointer once had an object, and that object is gone, even
	// though its slot is occupied again.
	EXPECT_TRUE(Old->IsStale());
	// Both pointers name the same slot, so they can differ only if a weak pointer compares more
	// than the slot number.
	EXPECT_NE(*Old, TWeakObjectPtr<UTestItem>(New));
	EXPECT_EQ(TWeakObjectPtr<UTestItem>(New).Get(), New);
}

TEST(GarbageCollection, InnersStayInCreationOrderWhenANewerObjectTakesAnOlderSlot)
{
	UTestActor* Outer = NewObject<UTestActor>();
	Outer->AddToRoot();
	// The inner in the highest slot is kept; the others go, and the next object takes the lowest slot freed.
	TArray<UTestItem*> Candidates;
	for (int32 Index = 0; Index < 16; ++Index)
	{
		Candidates.Add(NewObject<UTestItem>(Outer));
	}
	UTestItem* First = Candidates[0];
	for (UTestItem* Candidate : Candidates)
	{
		// Slot numbers need not rise with creation, since freed slots are handed out again, so the
		// highest one has to be searched for.
		First = Candidate->GetUniqueID() > First->GetUniqueID() ? Candidate : First;
	}
	Outer->Items.Add(First);
	CollectGarbage();
	UTestItem* Second = NewObject<UTestItem>(Outer, TEXT("Second"));
	Outer->Items.Add(Second);
	// Guards the premise: the newer object must sit in the lower slot, or the order check below
	// would also pass for a list sorted by slot.
	ASSERT_LT(Second->GetUniqueID(), First->GetUniqueID());
	EXPECT_LT(First->GetSerialNumber(), Second->GetSerialNumber());

	TArray<UObject*> Inners;
	GetObjectsWithOuter(Outer, Inners, false);
	ASSERT_TRUE(Inners.Contains(First) && Inners.Contains(Second));
	EXPECT_LT(Inners.Find(First), Inners.Find(Second));
	EXPECT_EQ(FindObject<UTestItem>(Outer, TEXT("Second")), Second);
	Outer->RemoveFromRoot();
}
