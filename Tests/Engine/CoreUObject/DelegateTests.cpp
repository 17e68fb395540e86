/*
 * Exercises multicast and single-cast script delegates on UTestActor objects. MakeListener creates
 * labelled actors, and handlers append to a log shared through UTestActor::HandlerLog(), so a test
 * that reads the log resets it first. Bindings are added, a broadcast runs, and the log, the call
 * counters and Num() show who was called and in which order. The remaining tests check the
 * reflected signature functions and a single binding that is handed a raw parameter block.
 */
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Properties.h"

#include <gtest/gtest.h>

namespace
{
UTestActor* MakeListener(const TCHAR* Label)
{
	// The new actor is not rooted here. A listener that has to outlive a CollectGarbage() call
	// needs AddToRoot() from the test itself.
	UTestActor* Actor = NewObject<UTestActor>();
	Actor->Label = Label;
	return Actor;
}
} // namespace

TEST(Delegate, SignatureFunctionsAreNamedAfterTheTypeInTheDeclaringPackage)
{
	struct FCase
	{
		UFunction* Signature;
		const TCHAR* Path;
		int32 NumParms;
	};
	// The path drops the leading F of the C++ type and appends a suffix: FTestFiredEvent becomes
	// TestFiredEvent__DelegateSignature.
	const FCase Cases[] = {
		{FTestDeathEvent::StaticSignature(), TEXT("/Script/CoreUObjectTests.TestDeathEvent__DelegateSignature"), 0},
		{FTestFiredEvent::StaticSignature(), TEXT("/Script/CoreUObjectTests.TestFiredEvent__DelegateSignature"), 1},
		{FTestBounceEvent::StaticSignature(), TEXT("/Script/CoreUObjectTests.TestBounceEvent__DelegateSignature"), 2},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(Case.Signature->GetPathName(), FString(Case.Path));
		EXPECT_TRUE(Case.Signature->HasAllFunctionFlags(FUNC_Public | FUNC_Delegate | FUNC_MulticastDelegate)) << Case.Path;
		EXPECT_EQ(Case.Signature->NumParms(), Case.NumParms) << Case.Path;
	}
	UProperty* ShotItem = FTestFiredEvent::StaticSignature()->GetProperties()[0];
	EXPECT_EQ(ShotItem->GetName(), FString(TEXT("ShotItem")));
	EXPECT_EQ(Cast<UObjectProperty>(ShotItem)->PropertyClass, UTestItem::StaticClass());
	EXPECT_TRUE(ShotItem->HasAnyPropertyFlags(CPF_Parm));
	// ShotItem is a plain pointer parameter, so CPF_Parm must come without the flags for out,
	// reference or const parameters.
	EXPECT_FALSE(ShotItem->HasAnyPropertyFlags(CPF_OutParm | CPF_ReferenceParm | CPF_ConstParm));
	EXPECT_EQ(FTestBounceEvent::StaticSignature()->GetProperties()[1]->GetName(), FString(TEXT("Speed")));
}

TEST(Delegate, AddDynamicBindsByFunctionNameAndBroadcastsInBindingOrder)
{
	UTestActor::HandlerLog().Reset();
	UTestActor* Source = MakeListener(TEXT("Source"));
	UTestActor* First = MakeListener(TEXT("First"));
	UTestActor* Second = MakeListener(TEXT("Second"));
	// Second is bound before First although it was created later, so the log can tell binding
	// order from creation order.
	Source->OnFired.AddDynamic(Second, &UTestActor::HandleFired);
	// The extra ThisClass:: qualifier must not matter: the IsAlreadyBound check below finds this
	// binding through the plain spelling.
	Source->OnFired.AddDynamic(First, &UTestActor::ThisClass::HandleFired);
	ASSERT_EQ(Source->OnFired.Num(), 2);
	EXPECT_EQ(Source->OnFired.GetInvocationList()[0].GetFunctionName(), FName(TEXT("HandleFired")));
	EXPECT_TRUE(Source->OnFired.IsBound());
	EXPECT_TRUE(Source->OnFired.IsAlreadyBound(First, &UTestActor::HandleFired));

	UTestItem* Item = NewObject<UTestItem>();
	Source->OnFired.Broadcast(Item);
	ASSERT_EQ(UTestActor::HandlerLog().Num(), 2);
	EXPECT_EQ(UTestActor::HandlerLog()[0], FString(TEXT("Second")));
	EXPECT_EQ(UTestActor::HandlerLog()[1], FString(TEXT("First")));
	EXPECT_EQ(First->Target, Item);

	// First is already bound to this function, so the count stays at 2 where a plain add would be
	// expected to give 3.
	Source->OnFired.AddUniqueDynamic(First, &UTestActor::HandleFired);
	EXPECT_EQ(Source->OnFired.Num(), 2);
	Source->OnFired.RemoveDynamic(Second, &UTestActor::HandleFired);
	Source->OnFired.Broadcast(Item);
	// Second heard the first broadcast alone, while First heard both, hence 1 and 2.
	EXPECT_EQ(Second->FiredCalls, 1);
	EXPECT_EQ(First->FiredCalls, 2);
}

TEST(Delegate, HandlerThatUnbindsItselfDuringABroadcastDoesNotBreakIt)
{
	UTestActor::HandlerLog().Reset();
	UTestActor* Source = MakeListener(TEXT("Source"));
	UTestActor* Once = MakeListener(TEXT("Once"));
	UTestActor* After = MakeListener(TEXT("After"));
	Once->FiredFrom = Source;
	Source->OnFired.AddDynamic(Once, &UTestActor::HandleFiredOnce);
	Source->OnFired.AddDynamic(After, &UTestActor::HandleFired);

	Source->OnFired.Broadcast(nullptr);
	EXPECT_EQ(Once->FiredCalls, 1);
	EXPECT_EQ(After->FiredCalls, 1); // the handler behind it still ran
	// Two bindings went in and one is left, because Once's was removed while the list was being
	// run. The next broadcast therefore raises After to 2 and leaves Once at 1.
	EXPECT_EQ(Source->OnFired.Num(), 1);

	Source->OnFired.Broadcast(nullptr);
	EXPECT_EQ(Once->FiredCalls, 1);
	EXPECT_EQ(After->FiredCalls, 2);
}

TEST(Delegate, DestroyedListenersAreNotCalled)
{
	UTestActor::HandlerLog().Reset();
	UTestActor* Source = MakeListener(TEXT("Source"));
	// Source and Kept are rooted because CollectGarbage() runs below and local pointers do not
	// keep objects alive. Gone is left unrooted so that it can be collected.
	Source->AddToRoot();
	UTestActor* Gone = MakeListener(TEXT("Gone"));
	UTestActor* Kept = MakeListener(TEXT("Kept"));
	Kept->AddToRoot();
	Source->OnDeath.AddDynamic(Gone, &UTestActor::HandleDeath);
	Source->OnDeath.AddDynamic(Kept, &UTestActor::HandleDeath);

	// Gone is marked but not yet collected, so this first broadcast covers skipping a listener
	// that still occupies memory. The broadcast after the collection covers one that is gone.
	Gone->MarkPendingKill();
	Source->OnDeath.Broadcast();
	ASSERT_EQ(UTestActor::HandlerLog().Num(), 1);
	EXPECT_EQ(UTestActor::HandlerLog()[0], FString(TEXT("Kept:death")));

	CollectGarbage();
	UTestActor::HandlerLog().Reset();
	Source->OnDeath.Broadcast();
	EXPECT_EQ(UTestActor::HandlerLog().Num(), 1);
	// The list holds the stale binding to Gone and the one to Kept. Adding Fresh gives 2 instead
	// of 3 because the stale entry goes at that moment.
	UTestActor* Fresh = MakeListener(TEXT("Fresh"));
	Source->OnDeath.AddDynamic(Fresh, &UTestActor::HandleDeath);
	EXPECT_EQ(Source->OnDeath.Num(), 2); // the binding to the collected listener was dropped when adding
	Source->RemoveFromRoot();
	Kept->RemoveFromRoot();
}

TEST(Delegate, SingleBindingRunsThroughProcessEvent)
{
	UTestActor* Actor = NewObject<UTestActor>();
	FScriptDelegate Delegate;
	EXPECT_FALSE(Delegate.IsBound());
	Delegate.BindUFunction(Actor, TEXT("SetAlive"));
	EXPECT_TRUE(Delegate.IsBound());
	// SetAlive takes a single bool, which fills one byte, so the address of this byte serves as
	// the whole parameter block. Zero means false.
	uint8 Alive = 0;
	Delegate.ProcessDelegate(&Alive);
	EXPECT_FALSE(Actor->bAlive);

	// A live object is not enough: IsBound() also needs the function name to resolve on it.
	FScriptDelegate Unknown(Actor, TEXT("NoSuchFunction"));
	EXPECT_FALSE(Unknown.IsBound());
}
