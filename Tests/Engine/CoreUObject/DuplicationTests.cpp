/*
 * Checks how StaticDuplicateObject copies an actor together with the objects it owns. References
 * to objects inside the source must point at the new copies, while references to outside objects
 * stay as they were. Reflected values carry over, and the second test adds a caller-chosen name
 * and class.
 */
#include "TestObjects.h"

#include "UObject/Class.h"

#include <gtest/gtest.h>

TEST(Duplication, CopiesReflectedValuesAndTheSubobjectsInsideTheSource)
{
	UPackage* AssetPackage = CreatePackage(nullptr, TEXT("/Game/Tests/DuplicateSource"));
	UTestActor* Source = NewObject<UTestActor>(AssetPackage, TEXT("DuplicateSource"), RF_Public | RF_Standalone);
	Source->Health = 12.f;
	Source->Goal = ETestGoal::Hide;
	Source->Label = TEXT("Source");
	Source->Tags.Add(TEXT("Loud"));
	// This member is not reflected, so 99 must not reach the copy, which keeps the 7 set by its
	// constructor.
	Source->Unreflected = 99;
	Source->Root->Scale = 3.f;
	UTestItem* Outside = NewObject<UTestItem>();
	Source->Target = Outside;
	// Passing Source as the outer makes this item part of what is duplicated. Outside has a
	// different outer, so Items holds one reference of each kind, in a known order.
	UTestItem* InsideItem = NewObject<UTestItem>(Source, TEXT("Owned"));
	InsideItem->Value = 5;
	Source->Items.Add(InsideItem);
	Source->Items.Add(Outside);

	UTestActor* Holder = NewObject<UTestActor>();
	UTestActor* Copy = Cast<UTestActor>(StaticDuplicateObject(Source, Holder));
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->GetClass(), UTestActor::StaticClass());
	EXPECT_EQ(Copy->GetOuter(), Holder);
	EXPECT_NE(Copy->GetFName(), Source->GetFName());
	EXPECT_EQ(Copy->Health, 12.f);
	EXPECT_EQ(Copy->Goal, ETestGoal::Hide);
	EXPECT_EQ(Copy->Label, FString(TEXT("Source")));
	EXPECT_TRUE(Copy->Tags.Contains(TEXT("Loud")));
	EXPECT_EQ(Copy->Unreflected, 7); // constructor value

	EXPECT_EQ(Copy->Target, Outside); // outside references kept
	ASSERT_NE(Copy->Root, nullptr);
	EXPECT_NE(Copy->Root, Source->Root);
	EXPECT_EQ(Copy->Root->GetOuter(), Copy);
	EXPECT_EQ(Copy->Root->Scale, 3.f);
	// A reference between two subobjects is remapped too: the copied Mesh attaches to the copied
	// Root, not to Source's.
	EXPECT_EQ(Copy->Mesh->AttachParent, Copy->Root);
	ASSERT_EQ(Copy->Items.Num(), 2);
	EXPECT_NE(Copy->Items[0], InsideItem); // inner objects are duplicated and references remapped
	EXPECT_EQ(Copy->Items[0]->GetOuter(), Copy);
	EXPECT_EQ(Copy->Items[0]->Value, 5);
	EXPECT_EQ(Copy->Items[1], Outside);

	// Flags carry over except those that would keep the copy alive for ever.
	EXPECT_TRUE(Copy->HasAnyFlags(RF_Public));
	EXPECT_FALSE(Copy->HasAnyFlags(RF_Standalone));
}

TEST(Duplication, NameAndClassCanBeGiven)
{
	UClass* Script = UClass::CreateRuntimeSubclass(UTestActor::StaticClass(), TEXT("TestActor_DuplicateTarget_C"));
	UTestActor* Source = NewObject<UTestActor>();
	Source->Health = 3.f;
	// Script derives from the source's class, so the reflected Health of 3 still has a matching
	// property in the copy. RF_AllFlags is the mask of flags that may carry over.
	UObject* Copy = StaticDuplicateObject(Source, GetTransientPackage(), TEXT("NamedCopy"), RF_AllFlags, Script);
	ASSERT_NE(Copy, nullptr);
	EXPECT_EQ(Copy->GetName(), FString(TEXT("NamedCopy")));
	EXPECT_EQ(Copy->GetClass(), Script);
	EXPECT_EQ(Cast<UTestActor>(Copy)->Health, 3.f);
	// A null source yields null instead of a fatal error.
	EXPECT_EQ(DuplicateObject<UTestActor>(nullptr, nullptr), nullptr);
}
