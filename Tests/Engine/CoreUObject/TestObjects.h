/*
 * Declares a small set of types that together cover the cases the object model tests need: enums
 * of two sizes, delegates, a struct, and classes with inheritance, components and config. Each
 * UPROPERTY() marker here has a matching Builder.Property call in TestObjects.cpp, and the two
 * must be changed together. Default member values are part of the tests' expectations, for example
 * the 300 to 3000 range of FTestPair.
 */
#pragma once

// Test-only reflected types of the object model tests, in package "/Script/CoreUObjectTests".

#include "CoreMinimal.h"
#include "UObject/Delegates.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

UENUM()
enum class ETestGoal : uint8
{
	Idle,
	Flee,
	Hide,
	Melee,
	Ranged,
	Cover,
	BulletFinisher,
	Die,
	// Stands last, so its value, 8, is the number of goals before it. UTestActor starts with it as
	// its Goal.
	Num
};
DECLARE_ENUM(ETestGoal)

UENUM()
enum class ETestFlee : uint8
{
	None,
	Normal,
	Smart,
	Cover
};
DECLARE_ENUM(ETestFlee)

UENUM()
enum class ETestCover : uint8
{
	Low
};
DECLARE_ENUM(ETestCover)

UENUM()
enum class ETestMode : int32
{
	Burst,
	Continous
};
DECLARE_ENUM(ETestMode)

class UTestItem;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTestDeathEvent);
// The forward declaration above is enough, as only a pointer is passed. Handlers must take the
// same parameter, as HandleFired does.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTestFiredEvent, UTestItem*, ShotItem);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTestBounceEvent, const FVector&, Where, float, Speed);

USTRUCT()
struct FTestPair
{
	GENERATED_STRUCT(FTestPair)
	UPROPERTY() FVector2D Range = FVector2D(300.f, 3000.f);
	UPROPERTY() int32 Count = 0;
	// Registered like the other members, so the garbage collector can see an item held by a struct
	// inside an object.
	UPROPERTY() UTestItem* Item = nullptr;
};

UCLASS()
class UTestItem : public UObject
{
	GENERATED_CLASS(UTestItem, UObject)
public:
	UTestItem() = default;

	UPROPERTY() int32 Value = 1;
	UPROPERTY() UTestItem* Next = nullptr;
	// One property with three elements, not three properties.
	UPROPERTY() float Weights[3] = {1.f, 2.f, 3.f};
};

// Component-like: default to instanced, so object properties of it are instanced references.
UCLASS(DefaultToInstanced)
class UTestComponent : public UObject
{
	GENERATED_CLASS(UTestComponent, UObject)
public:
	UTestComponent() = default;

	UPROPERTY() float Scale = 1.f;
	UPROPERTY() UTestComponent* AttachParent = nullptr;
};

// Adds no properties or flags, so whatever the tests find on it was inherited from UTestComponent.
UCLASS()
class UTestSubComponent : public UTestComponent
{
	GENERATED_CLASS(UTestSubComponent, UTestComponent)
public:
	UTestSubComponent() = default;
};

// Holds members of many different property kinds, plus functions that differ in parameters, return
// value, constness and static linkage, so that lookups and calls by name can be tested on one
// class.
UCLASS()
class UTestActor : public UObject
{
	GENERATED_CLASS(UTestActor, UObject)
public:
	UTestActor(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() float Health = 100.f;
	UPROPERTY() bool bAlive = true;
	UPROPERTY() ETestGoal Goal = ETestGoal::Num;
	UPROPERTY() ETestMode Mode = ETestMode::Burst;
	UPROPERTY() UTestItem* Target = nullptr;
	UPROPERTY() TArray<UTestItem*> Items;
	UPROPERTY() TMap<uint8, UTestItem*> ItemMap;
	UPROPERTY() TSet<FName> Tags;
	UPROPERTY() TWeakObjectPtr<UTestItem> WeakTarget;
	UPROPERTY() TSubclassOf<UTestItem> ItemClass;
	UPROPERTY() FTestPair Pair;
	UPROPERTY() FString Label;
	UPROPERTY() FName Tag;
	UPROPERTY() UTestComponent* Root = nullptr;
	UPROPERTY() UTestComponent* Mesh = nullptr;
	UPROPERTY() UTestActor* FiredFrom = nullptr; // whose OnFired HandleFiredOnce leaves
	UPROPERTY() FTestFiredEvent OnFired;
	UPROPERTY() FTestDeathEvent OnDeath;

	// Not reflected: duplicates keep their constructor values.
	int32 DieCalls = 0;
	int32 FiredCalls = 0;
	int32 Unreflected = 7;

	UFUNCTION() void Hit(UTestItem* Other) { Target = Other; }
	// Takes one argument by value and one by reference. The cast drops the fraction: A = 2 and B.X
	// = 3.9 give 5.
	UFUNCTION() int32 Add(int32 A, const FVector& B) const { return A + int32(B.X); }
	UFUNCTION() bool IsAlive() const { return bAlive; }
	UFUNCTION() void SetAlive(bool bNewAlive) { bAlive = bNewAlive; }
	UFUNCTION() static float Twice(float X) { return 2.f * X; }
	UFUNCTION() void HandleFired(UTestItem* ShotItem);
	UFUNCTION() void HandleFiredOnce(UTestItem* ShotItem);
	UFUNCTION() void HandleDeath();

	// Callers use Die, which goes through ProcessEvent to Die_Implementation. A subclass changes
	// the behaviour by overriding the latter.
	UFUNCTION(BlueprintNativeEvent) void Die();
	virtual void Die_Implementation();
	UFUNCTION(BlueprintImplementableEvent) void Explode(float Delay, bool bBig);

	// Order in which handlers ran, across objects (each appends its Label).
	static TArray<FString>& HandlerLog();

private:
	// Registered from outside the private section, which shows that the registration block may
	// name private members.
	UPROPERTY() int32 Secret = 3;
};

// Abstract, config=Game: its subclasses inherit the config file and the Config flag, not Abstract.
UCLASS(Abstract, Config = Game)
class UTestGoalBase : public UObject
{
	GENERATED_CLASS(UTestGoalBase, UObject)
public:
	UTestGoalBase() = default;
	// Registered with CPF_Config in the base, so UTestGoalChild has it without registering
	// anything.
	UPROPERTY() float TickRate = 0.5f;
};

UCLASS()
class UTestGoalChild : public UTestGoalBase
{
	GENERATED_CLASS(UTestGoalChild, UTestGoalBase)
public:
	UTestGoalChild() = default;
};

// When asked, its constructor makes an object without a name (a fatal error).
UCLASS()
class UTestUnnamedMaker : public UObject
{
	GENERATED_CLASS(UTestUnnamedMaker, UObject)
public:
	UTestUnnamedMaker();
	static bool bMakeUnnamed;
};
