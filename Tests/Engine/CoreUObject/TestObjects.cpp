/*
 * Registers the reflected test types and defines the UTestActor members that are not inline. Each
 * REGISTER_ block passes names and member pointers to a Builder, which is how lookups by name
 * later reach the members. Calls to Die and Explode go the other way: the C++ function looks up
 * its registered function by name and hands it to ProcessEvent. The event handlers write to one
 * shared log, so tests can see the order in which they ran.
 */
#include "TestObjects.h"

#include "UObject/Reflection.h"
#include "UObject/UObjectGlobals.h"

// Only names are given, in the order of the enumerators: Idle is 0 and Num is 8. A new enumerator
// in the header needs its name at the same place here.
REGISTER_ENUM(ETestGoal, "/Script/CoreUObjectTests", {"Idle", "Flee", "Hide", "Melee", "Ranged", "Cover", "BulletFinisher", "Die", "Num"});
REGISTER_ENUM(ETestFlee, "/Script/CoreUObjectTests", {"None", "Normal", "Smart", "Cover"});
REGISTER_ENUM(ETestCover, "/Script/CoreUObjectTests", {"Low"});
REGISTER_ENUM(ETestMode, "/Script/CoreUObjectTests", {"Burst", "Continous"});

REGISTER_DELEGATE(FTestDeathEvent, "/Script/CoreUObjectTests");
REGISTER_DELEGATE(FTestFiredEvent, "/Script/CoreUObjectTests");
REGISTER_DELEGATE(FTestBounceEvent, "/Script/CoreUObjectTests");

REGISTER_STRUCT(FTestPair, "/Script/CoreUObjectTests")
{
	Builder.Property("Range", &FTestPair::Range, CPF_Edit | CPF_Config);
	Builder.Property("Count", &FTestPair::Count);
	Builder.Property("Item", &FTestPair::Item);
}

REGISTER_CLASS(UTestItem, "/Script/CoreUObjectTests")
{
	Builder.Property("Value", &UTestItem::Value, CPF_Edit);
	Builder.Property("Next", &UTestItem::Next);
	Builder.Property("Weights", &UTestItem::Weights);
}

REGISTER_CLASS(UTestComponent, "/Script/CoreUObjectTests", CLASS_DefaultToInstanced)
{
	Builder.Property("Scale", &UTestComponent::Scale, CPF_Edit);
	Builder.Property("AttachParent", &UTestComponent::AttachParent);
}

// The class adds no members, but it still needs a block: the marker scan reports a reflected class
// that has none.
REGISTER_CLASS(UTestSubComponent, "/Script/CoreUObjectTests")
{
}

REGISTER_CLASS(UTestActor, "/Script/CoreUObjectTests", CLASS_RequiredAPI)
{
	Builder.Property("Health", &UTestActor::Health, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bAlive", &UTestActor::bAlive, CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("Goal", &UTestActor::Goal, CPF_Edit);
	Builder.Property("Mode", &UTestActor::Mode, CPF_Edit);
	Builder.Property("Target", &UTestActor::Target);
	Builder.Property("Items", &UTestActor::Items);
	Builder.Property("ItemMap", &UTestActor::ItemMap);
	Builder.Property("Tags", &UTestActor::Tags);
	Builder.Property("WeakTarget", &UTestActor::WeakTarget);
	Builder.Property("ItemClass", &UTestActor::ItemClass, CPF_Edit | CPF_Protected);
	Builder.Property("Pair", &UTestActor::Pair, CPF_Edit | CPF_Config);
	Builder.Property("Label", &UTestActor::Label);
	Builder.Property("Tag", &UTestActor::Tag, CPF_Transient);
	// No flags are passed for Root and Mesh. Their instancing flags follow from the class they
	// point to, UTestComponent.
	Builder.Property("Root", &UTestActor::Root);
	Builder.Property("Mesh", &UTestActor::Mesh);
	Builder.Property("FiredFrom", &UTestActor::FiredFrom);
	Builder.Property("OnFired", &UTestActor::OnFired, CPF_BlueprintAssignable);
	Builder.Property("OnDeath", &UTestActor::OnDeath, CPF_BlueprintAssignable);
	Builder.Property("Secret", &UTestActor::Secret, CPF_Private);

	// The list names the parameters in order. The return value has no entry, so IsAlive passes no
	// list at all.
	Builder.Function("Hit", &UTestActor::Hit, FUNC_Native | FUNC_Public, {"Other"});
	Builder.Function("Add", &UTestActor::Add, FUNC_Native | FUNC_Public | FUNC_BlueprintPure, {"A", "B"});
	Builder.Function("IsAlive", &UTestActor::IsAlive, FUNC_Native | FUNC_Public | FUNC_Final | FUNC_BlueprintPure);
	Builder.Function("SetAlive", &UTestActor::SetAlive, FUNC_Native | FUNC_Public, {"bNewAlive"});
	Builder.Function("Twice", &UTestActor::Twice, FUNC_Native | FUNC_Public, {"X"});
	Builder.Function("HandleFired", &UTestActor::HandleFired, FUNC_Native | FUNC_Private, {"ShotItem"});
	Builder.Function("HandleFiredOnce", &UTestActor::HandleFiredOnce, FUNC_Native | FUNC_Private, {"ShotItem"});
	Builder.Function("HandleDeath", &UTestActor::HandleDeath, FUNC_Native | FUNC_Private);
	// Bound to Die_Implementation, not Die. Die itself calls ProcessEvent, so binding it here
	// would make the event call itself without end.
	Builder.NativeEvent("Die", &UTestActor::Die_Implementation, FUNC_Public);
	// There is no native body whose signature could supply the parameter types, so they are
	// spelled out as template arguments.
	Builder.ImplementableEvent<float, bool>("Explode", FUNC_Public | FUNC_BlueprintCallable, {"Delay", "bBig"});
}

UTestActor::UTestActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	Root = CreateDefaultSubobject<UTestComponent>(TEXT("Root"));
	Mesh = ObjectInitializer.CreateDefaultSubobject<UTestComponent>(this, TEXT("Mesh"));
	// Root must already exist here, or AttachParent would stay null.
	Mesh->AttachParent = Root;
	Mesh->Scale = 2.f;
}

static const FName NAME_Die(TEXT("Die"));
static const FName NAME_Explode(TEXT("Explode"));

void UTestActor::Die()
{
	ProcessEvent(FindFunctionChecked(NAME_Die), nullptr);
}

void UTestActor::Die_Implementation()
{
	++DieCalls;
	bAlive = false;
}

void UTestActor::Explode(float Delay, bool bBig)
{
	// ProcessEvent gets the arguments as one untyped block, so the fields must keep the types and
	// order registered for "Explode": float, then bool.
	struct
	{
		float Delay;
		bool bBig;
	} Parms{Delay, bBig};
	ProcessEvent(FindFunctionChecked(NAME_Explode), &Parms);
}

TArray<FString>& UTestActor::HandlerLog()
{
	// One log for all actors, created on first use. Nothing here empties it, so entries from
	// earlier tests remain until a caller clears them.
	static TArray<FString> Log;
	return Log;
}

void UTestActor::HandleFired(UTestItem* ShotItem)
{
	++FiredCalls;
	Target = ShotItem;
	HandlerLog().Add(Label);
}

void UTestActor::HandleFiredOnce(UTestItem* ShotItem)
{
	// The handler removes itself after the normal handling, possibly while FiredFrom is still
	// broadcasting OnFired. With FiredFrom null it stays bound and runs again on the next
	// broadcast.
	HandleFired(ShotItem);
	if (FiredFrom)
	{
		FiredFrom->OnFired.RemoveDynamic(this, &UTestActor::HandleFiredOnce);
	}
}

void UTestActor::HandleDeath()
{
	// The suffix tells the two events apart in the log: an actor labelled "A" adds "A" when fired
	// and "A:death" here.
	HandlerLog().Add(Label + TEXT(":death"));
}

REGISTER_CLASS(UTestGoalBase, "/Script/CoreUObjectTests", CLASS_Abstract)
{
	Builder.Config("Game");
	Builder.Property("TickRate", &UTestGoalBase::TickRate, CPF_Edit | CPF_Config);
}

REGISTER_CLASS(UTestGoalChild, "/Script/CoreUObjectTests")
{
}

// Off by default, so constructing this class has no side effect until a test turns it on. The
// value is shared by all instances and stays set until it is reset.
bool UTestUnnamedMaker::bMakeUnnamed = false;

UTestUnnamedMaker::UTestUnnamedMaker()
{
	if (bMakeUnnamed)
	{
		NewObject<UTestItem>(this);
	}
}

REGISTER_CLASS(UTestUnnamedMaker, "/Script/CoreUObjectTests")
{
}
