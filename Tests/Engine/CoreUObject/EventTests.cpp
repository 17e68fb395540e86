/*
 * Checks how events declared on a native class dispatch when a class made at run time overrides
 * them. Calling Die or Explode on an actor looks up the function by name on the actor's own class,
 * so an override added with AddFunctionOverride replaces the native body unless it invokes the
 * parent itself. The tests build subclasses under distinct names, then compare call counters and
 * Health. The last one covers default objects and how the new class behaves as an ordinary UClass.
 */
#include "TestObjects.h"

#include "UObject/Class.h"
#include "UObject/UObjectIterator.h"
#include "UObject/Properties.h"

#include <gtest/gtest.h>

namespace
{
// A script-style subclass made at run time: its own body for Die, without calling the parent.
UClass* MakeScriptSubclass(const TCHAR* Name, int32* OverrideCalls)
{
	UClass* Class = UClass::CreateRuntimeSubclass(UTestActor::StaticClass(), FName(Name));
	// The lambda keeps the pointer, not a copy of the counter, so the caller's integer must
	// outlive every call of Die on instances of this class.
	Class->AddFunctionOverride(TEXT("Die"),
		[OverrideCalls](UObject* Self, void*)
		{
			++*OverrideCalls;
			static_cast<UTestActor*>(Self)->Health = -1.f;
		});
	return Class;
}
} // namespace

TEST(Event, NativeEventRunsItsImplementationWithoutAnOverride)
{
	UTestActor* Actor = NewObject<UTestActor>();
	Actor->Die();
	EXPECT_EQ(Actor->DieCalls, 1);
	EXPECT_FALSE(Actor->bAlive);
	UFunction* Die = Actor->FindFunctionChecked(TEXT("Die"));
	EXPECT_TRUE(Die->HasAllFunctionFlags(FUNC_Native | FUNC_Event | FUNC_BlueprintEvent | FUNC_Public));
}

TEST(Event, RuntimeSubclassOverridingDieReplacesTheImplementation)
{
	int32 OverrideCalls = 0;
	UClass* Script = MakeScriptSubclass(TEXT("TestActor_Script_C"), &OverrideCalls);
	EXPECT_TRUE(Script->IsChildOf(UTestActor::StaticClass()));
	EXPECT_FALSE(Script->IsNative());

	// The template argument fixes just the C++ pointer type; the class passed as an argument
	// decides what is created.
	UTestActor* Actor = NewObject<UTestActor>(GetTransientPackage(), Script);
	EXPECT_EQ(Actor->GetClass(), Script);
	Actor->Die();
	EXPECT_EQ(OverrideCalls, 1);
	EXPECT_EQ(Actor->DieCalls, 0); // the parent's body did not run
	EXPECT_TRUE(Actor->bAlive);
	// The override writes -1, a value the native default of 100 cannot be confused with, so this
	// proves that its body ran on this actor.
	EXPECT_EQ(Actor->Health, -1.f);

	// Dispatch is by name: the base class's function object still reaches the override.
	Actor->ProcessEvent(UTestActor::StaticClass()->FindFunctionByName(TEXT("Die")), nullptr);
	EXPECT_EQ(OverrideCalls, 2);

	// Objects of the native class are untouched.
	UTestActor* Native = NewObject<UTestActor>();
	Native->Die();
	EXPECT_EQ(Native->DieCalls, 1);
}

TEST(Event, OverrideMayCallTheParentBody)
{
	UClass* Script = UClass::CreateRuntimeSubclass(UTestActor::StaticClass(), TEXT("TestActor_CallsParent_C"));
	Script->AddFunctionOverride(TEXT("Die"),
		[Script](UObject* Self, void* Parms)
		{
			static_cast<UTestActor*>(Self)->Health = 0.f;
			// The lookup starts above Script and Invoke runs the function found there. Going
			// through Die() or ProcessEvent here would dispatch by name to this override again and
			// recurse without end.
			Script->FindSuperFunction(TEXT("Die"))->Invoke(Self, Parms);
		});
	UTestActor* Actor = NewObject<UTestActor>(nullptr, Script);
	Actor->Die();
	EXPECT_EQ(Actor->Health, 0.f);
	EXPECT_EQ(Actor->DieCalls, 1);
}

TEST(Event, ImplementableEventDoesNothingUnlessASubclassProvidesIt)
{
	UTestActor* Native = NewObject<UTestActor>();
	Native->Explode(1.5f, true); // nobody implements it
	EXPECT_EQ(Native->Health, 100.f);

	UClass* Script = UClass::CreateRuntimeSubclass(UTestActor::StaticClass(), TEXT("TestActor_Explodes_C"));
	float SeenDelay = 0.f;
	// 2 is neither false nor true as a parameter byte, so the later check for 1 proves that the
	// override stored something.
	uint8 SeenBig = 2;
	Script->AddFunctionOverride(TEXT("Explode"),
		[&](UObject* Self, void* Parms)
		{
			// The override receives an untyped block, so it finds each parameter by name and lets
			// the property apply its offset. The capture by reference is valid because Explode is
			// called while these locals are still in scope.
			UFunction* Explode = Self->FindFunctionChecked(TEXT("Explode"));
			SeenDelay = *Explode->FindPropertyByName(TEXT("Delay"))->ContainerPtrToValuePtr<float>(Parms);
			SeenBig = *Explode->FindPropertyByName(TEXT("bBig"))->ContainerPtrToValuePtr<uint8>(Parms);
		});
	UTestActor* Actor = NewObject<UTestActor>(nullptr, Script);
	Actor->Explode(1.5f, true);
	EXPECT_EQ(SeenDelay, 1.5f);
	EXPECT_EQ(SeenBig, 1);
}

TEST(Event, RuntimeClassDefaultsReachItsInstancesAndItIsAnOrdinaryClass)
{
	UClass* Script = UClass::CreateRuntimeSubclass(UTestActor::StaticClass(), TEXT("TestActor_Tough_C"));
	UTestActor* Defaults = Cast<UTestActor>(Script->GetDefaultObject());
	ASSERT_NE(Defaults, nullptr);
	EXPECT_EQ(Defaults->GetClass(), Script);
	// The defaults have to change before the actor is created, since a new instance takes its
	// starting values from its class's default object.
	Defaults->Health = 250.f;
	Defaults->Mesh->Scale = 5.f; // a default subobject's value, as a data class overrides it

	UTestActor* Actor = NewObject<UTestActor>(nullptr, Script);
	EXPECT_EQ(Actor->Health, 250.f);
	ASSERT_NE(Actor->Mesh, nullptr);
	// The instance gets its own Mesh with the overridden Scale of 5, attached to its own Root.
	// Sharing the default object's Mesh would let one actor alter the others.
	EXPECT_NE(Actor->Mesh, Defaults->Mesh);
	EXPECT_EQ(Actor->Mesh->Scale, 5.f);
	EXPECT_EQ(Actor->Mesh->AttachParent, Actor->Root);
	// The change stays on the runtime class: a plain UTestActor still starts at 100.
	EXPECT_EQ(NewObject<UTestActor>()->Health, 100.f);

	TSubclassOf<UTestActor> AsSubclass = Script;
	EXPECT_EQ(AsSubclass.Get(), Script);
	// Script does not derive from UTestItem, so the wrapper accepts the assignment but Get()
	// returns null.
	TSubclassOf<UTestItem> Wrong = Script;
	EXPECT_EQ(Wrong.Get(), nullptr);

	bool bListed = false;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		bListed |= *It == Script;
	}
	EXPECT_TRUE(bListed);
}
