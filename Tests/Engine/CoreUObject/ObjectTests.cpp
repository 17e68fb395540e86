/*
 * Pins down the object model: naming, outers and paths, default objects, default subobjects,
 * templates, iteration, weak pointers and renaming. Most tests create a few objects with NewObject
 * and compare what the object, its class and the global lookups say about them. Objects and class
 * defaults outlive the test that made them until a collection, so the tests compare against their
 * own objects and relative positions, not against totals. Fatal errors are checked with death
 * tests, which run the failing statement in a child process.
 */
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

TEST(Object, UnnamedObjectsGetClassNameAndNumberUniqueInTheirOuter)
{
	UTestItem* Outer = NewObject<UTestItem>();
	UTestItem* A = NewObject<UTestItem>(Outer);
	UTestItem* B = NewObject<UTestItem>(Outer);
	// The generated name uses the class name without its U prefix, followed by an underscore and a
	// number.
	EXPECT_TRUE(A->GetName().StartsWith(TEXT("TestItem_")));
	EXPECT_NE(A->GetFName(), B->GetFName());
	EXPECT_EQ(A->GetOuter(), Outer);

	UTestItem* Named = NewObject<UTestItem>(Outer, TEXT("Named"));
	EXPECT_EQ(FindObject<UTestItem>(Outer, TEXT("Named")), Named);
	UTestItem* OtherOuter = NewObject<UTestItem>();
	EXPECT_NE(NewObject<UTestItem>(OtherOuter, TEXT("Named")), nullptr); // names are unique per outer only
}

TEST(ObjectDeathTest, ASecondObjectOfTheSameNameInTheSameOuterIsFatal)
{
	UTestItem* Outer = NewObject<UTestItem>();
	NewObject<UTestItem>(Outer, TEXT("Twin"));
	// The second argument is a pattern for the error output, so the message must mention the
	// clashing name, not just abort.
	EXPECT_DEATH(NewObject<UTestItem>(Outer, TEXT("Twin")), "Twin");
}

TEST(ObjectDeathTest, AnUnnamedObjectInsideAConstructorIsFatal)
{
	// The static flag is set inside the death statement, so it changes only in the child process
	// and later tests see it as it was.
	EXPECT_DEATH(
		{
			UTestUnnamedMaker::bMakeUnnamed = true;
			NewObject<UTestUnnamedMaker>();
		},
		"CreateDefaultSubobject");
}

TEST(ObjectDeathTest, AbstractClassesCannotBeInstantiated)
{
	EXPECT_DEATH(NewObject<UTestGoalBase>(), "abstract");
}

TEST(Object, OuterChainPathsAndTypedOuters)
{
	UPackage* Package = CreatePackage(nullptr, TEXT("/Game/Tests/Chain"));
	UTestActor* Actor = NewObject<UTestActor>(Package, TEXT("Chain"));
	UTestItem* Item = NewObject<UTestItem>(Actor, TEXT("Inner"));
	UTestItem* Deeper = NewObject<UTestItem>(Item, TEXT("Deeper"));
	// The separators depend on depth: a dot after the package, a colon between the top-level
	// object and its first inner, and dots again below that.
	EXPECT_EQ(Deeper->GetPathName(), FString(TEXT("/Game/Tests/Chain.Chain:Inner.Deeper")));
	EXPECT_EQ(Deeper->GetOutermost(), Package);
	EXPECT_EQ(Deeper->GetTypedOuter<UTestActor>(), Actor);
	// The search starts at the outer, so an actor is not its own typed outer.
	EXPECT_EQ(Actor->GetTypedOuter<UTestActor>(), nullptr);
	EXPECT_TRUE(Deeper->IsIn(Actor));
	EXPECT_FALSE(Actor->IsIn(Deeper));
	EXPECT_EQ(Deeper->GetWorld(), nullptr);
	// With a null outer, the name is resolved as a full path from the package down.
	EXPECT_EQ(FindObject<UTestItem>(nullptr, TEXT("/Game/Tests/Chain.Chain:Inner.Deeper")), Deeper);
	EXPECT_TRUE(Deeper->IsValidLowLevel());
	EXPECT_TRUE(Deeper->IsA<UObject>());
	EXPECT_EQ(Cast<UTestActor>(Deeper), nullptr);
	EXPECT_EQ(Cast<UTestItem>(static_cast<UObject*>(Deeper)), Deeper);
}

TEST(Object, DefaultObjectsAreBuiltOnceAndAreTemplates)
{
	UTestActor* Defaults = GetMutableDefault<UTestActor>();
	EXPECT_EQ(Defaults, UTestActor::StaticClass()->GetDefaultObject());
	EXPECT_EQ(Defaults->GetName(), FString(TEXT("Default__TestActor")));
	EXPECT_TRUE(Defaults->HasAllFlags(RF_ClassDefaultObject | RF_ArchetypeObject));
	EXPECT_TRUE(Defaults->IsTemplate());
	ASSERT_NE(Defaults->Root, nullptr);
	EXPECT_TRUE(Defaults->Root->IsTemplate()); // inside a template
	EXPECT_TRUE(Defaults->Root->HasAllFlags(RF_DefaultSubObject | RF_ArchetypeObject));

	UTestActor* Instance = NewObject<UTestActor>();
	EXPECT_FALSE(Instance->IsTemplate());
	EXPECT_EQ(Instance->GetArchetype(), Defaults);
	EXPECT_NE(GetDefault<UTestGoalChild>(), nullptr);
	EXPECT_NE(UTestGoalBase::StaticClass()->GetDefaultObject(), nullptr); // abstract classes have one too
}

TEST(Object, DefaultSubobjectsAreMadePerObjectWithReferencesToTheirSiblings)
{
	UTestActor* Actor = NewObject<UTestActor>();
	UTestActor* Defaults = GetMutableDefault<UTestActor>();
	ASSERT_TRUE(Actor->Root && Actor->Mesh);
	EXPECT_NE(Actor->Root, Defaults->Root);
	EXPECT_EQ(Actor->Root->GetOuter(), Actor);
	EXPECT_EQ(Actor->Root->GetName(), FString(TEXT("Root")));
	EXPECT_TRUE(Actor->Root->IsDefaultSubobject());
	EXPECT_FALSE(Actor->Root->IsTemplate());
	// The reference must point to this actor's own Root. A plain copy of the default object's
	// value would tie every instance to the default Root.
	EXPECT_EQ(Actor->Mesh->AttachParent, Actor->Root);
	EXPECT_EQ(Actor->Mesh->Scale, 2.f);
	EXPECT_EQ(Actor->GetDefaultSubobjectByName(TEXT("Mesh")), Actor->Mesh);
	// A subobject's archetype is the subobject of the same name in the owner's archetype, not the
	// default object of its own class.
	EXPECT_EQ(Actor->Mesh->GetArchetype(), Defaults->Mesh);
	TArray<UObject*> Subobjects;
	Actor->GetDefaultSubobjects(Subobjects);
	EXPECT_EQ(Subobjects.Num(), 2);
}

TEST(Object, ExplicitTemplatesGiveTheirValuesAndTheirSubobjects)
{
	UTestActor* Template = NewObject<UTestActor>(nullptr, TEXT("ActorTemplate"), RF_ArchetypeObject);
	Template->Health = 42.f;
	Template->Label = TEXT("FromTemplate");
	Template->Root->Scale = 9.f;
	UTestItem* Outside = NewObject<UTestItem>();
	Template->Target = Outside;

	// The last argument replaces the class default object as the source of initial values.
	UTestActor* Made = NewObject<UTestActor>(nullptr, UTestActor::StaticClass(), NAME_None, RF_NoFlags, Template);
	EXPECT_EQ(Made->Health, 42.f);
	EXPECT_EQ(Made->Label, FString(TEXT("FromTemplate")));
	EXPECT_EQ(Made->Target, Outside); // references to outside objects are kept
	EXPECT_NE(Made->Root, Template->Root);
	// The 9 was set on the template's Root, so the new Root must be initialised from that
	// subobject and not from the class defaults.
	EXPECT_EQ(Made->Root->Scale, 9.f);
	// References inside the template are redirected to the matching new subobject, while Target
	// above, which points outside, is copied unchanged.
	EXPECT_EQ(Made->Mesh->AttachParent, Made->Root);
	EXPECT_EQ(Made->GetArchetype(), Template);
}

TEST(Object, ObjectIteratorGoesInCreationOrderAndCanSkipDefaultObjects)
{
	UTestItem* First = NewObject<UTestItem>();
	UTestItem* Second = NewObject<UTestItem>();
	// Minus one means not seen. If Second were missed, SecondAt would stay -1 and the comparison
	// with a non-negative FirstAt would fail.
	int32 FirstAt = -1;
	int32 SecondAt = -1;
	bool bSawDefault = false;
	int32 Position = 0;
	for (TObjectIterator<UTestItem> It; It; ++It, ++Position)
	{
		FirstAt = *It == First ? Position : FirstAt;
		SecondAt = *It == Second ? Position : SecondAt;
		bSawDefault |= It->HasAnyFlags(RF_ClassDefaultObject);
	}
	EXPECT_TRUE(bSawDefault);
	EXPECT_GE(FirstAt, 0);
	EXPECT_LT(FirstAt, SecondAt);

	// The constructor argument lists flags to exclude; objects carrying them are skipped.
	for (TObjectIterator<UTestItem> It(RF_ClassDefaultObject); It; ++It)
	{
		EXPECT_FALSE(It->HasAnyFlags(RF_ClassDefaultObject));
	}
	// A marked object disappears from iteration at once, before a collection has freed it.
	Second->MarkPendingKill();
	for (TObjectIterator<UTestItem> It; It; ++It)
	{
		EXPECT_NE(*It, Second);
	}
}

TEST(Object, ClassesIterateInCreationOrderBasesFirst)
{
	int32 ObjectAt = -1;
	int32 ActorAt = -1;
	int32 Position = 0;
	for (TObjectIterator<UClass> It(RF_ClassDefaultObject); It; ++It, ++Position)
	{
		ObjectAt = *It == UObject::StaticClass() ? Position : ObjectAt;
		ActorAt = *It == UTestActor::StaticClass() ? Position : ActorAt;
	}
	// UTestActor derives from UObject, so the base class has to come first in the walk.
	EXPECT_GE(ObjectAt, 0);
	EXPECT_LT(ObjectAt, ActorAt);
}

TEST(Object, WeakPointersReadNoneOnceTheObjectIsDestroyed)
{
	UTestItem* Item = NewObject<UTestItem>();
	TWeakObjectPtr<UTestItem> Weak(Item);
	TWeakObjectPtr<UTestItem> Empty;
	EXPECT_EQ(Weak.Get(), Item);
	EXPECT_TRUE(Weak.IsValid());
	EXPECT_FALSE(Empty.IsValid());
	// A pointer that was never set is invalid but not stale; stale is kept for pointers whose
	// object has gone.
	EXPECT_FALSE(Empty.IsStale());

	Item->MarkPendingKill();
	EXPECT_EQ(Weak.Get(), nullptr);
	// Passing true also accepts objects that are marked but not yet collected. After the
	// collection below even this form reads null.
	EXPECT_EQ(Weak.Get(true), Item);
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_FALSE(IsValid(Item));

	CollectGarbage();
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_TRUE(Weak == nullptr);
}

TEST(Object, InnersStayInCreationOrderAndFindableThroughRenamesAndRemovals)
{
	UTestItem* Outer = NewObject<UTestItem>();
	UTestItem* Elsewhere = NewObject<UTestItem>();
	TArray<UTestItem*> Made;
	for (int32 Index = 0; Index < 60; ++Index)
	{
		Made.Add(NewObject<UTestItem>(Outer, FName(*FString::Printf(TEXT("Item%d"), Index))));
	}
	// Most leave (enough to close the gaps they leave), two come back, one changes its name in place.
	for (int32 Index = 0; Index < 60; ++Index)
	{
		// The 15 multiples of four stay and 45 items move to Elsewhere under their old names.
		if (Index % 4 != 0)
		{
			ASSERT_TRUE(Made[Index]->Rename(*Made[Index]->GetName(), Elsewhere));
		}
	}
	// Item 9 returns before item 2 on purpose: the list must still read 0, 2, 4, 8, 9, 12 and so
	// on, which appending on arrival would not give.
	ASSERT_TRUE(Made[9]->Rename(TEXT("Back9"), Outer));
	ASSERT_TRUE(Made[2]->Rename(TEXT("Back2"), Outer));
	ASSERT_TRUE(Made[8]->Rename(TEXT("Renamed8")));

	TArray<UObject*> Expected;
	for (int32 Index = 0; Index < 60; ++Index)
	{
		if (Index % 4 == 0 || Index == 9 || Index == 2)
		{
			Expected.Add(Made[Index]);
		}
	}
	TArray<UObject*> Inners;
	GetObjectsWithOuter(Outer, Inners, false);
	EXPECT_EQ(Inners, Expected) << "creation order, whatever order they arrived in";
	EXPECT_EQ(FindObject<UTestItem>(Outer, TEXT("Back2")), Made[2]);
	EXPECT_EQ(FindObject<UTestItem>(Outer, TEXT("Renamed8")), Made[8]);
	// A rename has to drop the old name from the lookup as well as add the new one.
	EXPECT_EQ(FindObject<UTestItem>(Outer, TEXT("Item8")), nullptr);
	EXPECT_EQ(FindObject<UTestItem>(Outer, TEXT("Item5")), nullptr);
	EXPECT_EQ(FindObject<UTestItem>(Elsewhere, TEXT("Item5")), Made[5]);
	TArray<UObject*> Moved;
	GetObjectsWithOuter(Elsewhere, Moved, false);
	// 15 stayed and 2 came back, so 17 are expected in Outer and 43 in Elsewhere.
	EXPECT_EQ(Moved.Num(), 60 - Expected.Num());
}
