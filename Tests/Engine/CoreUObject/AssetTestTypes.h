/*
 * Declares object graphs for loading tests: a wide object with many property types, meshes that
 * point at sockets and at each other, a blob with unregistered data, an actor that builds its own
 * component, and a small config hierarchy. Members marked UPROPERTY are also listed in the
 * registration blocks of the source file, and the two lists have to be kept in step. Unmarked
 * members are either written by Serialize or hold what a test inspects after a load. The initial
 * values matter, since a saved file holds only what differs from them.
 */
#pragma once

// Test-only reflected types for the text, config, asset and data-class tests, in "/Script/CoreUObjectTests".

#include "CoreMinimal.h"
#include "Containers/Map.h"
#include "Containers/Set.h"
#include "Math/Color.h"
#include "Math/LinearColor.h"
#include "Math/Rotator.h"
#include "Math/Vector.h"
#include "Math/Vector2D.h"
#include "UObject/Delegates.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"

// One byte wide, against four for ETextTestFireMode, so enum properties of both sizes are covered.
UENUM()
enum class ETextTestGoal : uint8
{
	Idle,
	Flee,
	Hide,
};
DECLARE_ENUM(ETextTestGoal)

UENUM()
enum class ETextTestFireMode : int32
{
	Burst,
	Continous,
};
DECLARE_ENUM(ETextTestFireMode)

USTRUCT()
struct FTextTestItem
{
	GENERATED_STRUCT(FTextTestItem)

	UPROPERTY() FName Name;
	UPROPERTY() FString Label;
	UPROPERTY() int32 Count = 0;
	UPROPERTY() ETextTestGoal Goal = ETextTestGoal::Idle;
	UPROPERTY() FVector Offset;
	UPROPERTY() TArray<int32> Values;
	UPROPERTY() UObject* Ref = nullptr;

	// Compares member by member. Ref is compared by address, so two items that point at equal but
	// separate objects are not equal.
	bool operator==(const FTextTestItem& Other) const = default;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTextTestEvent);

// One property of every kind.
UCLASS()
class UTextTestObject : public UObject
{
	GENERATED_CLASS(UTextTestObject, UObject)
public:
	UTextTestObject();

	UPROPERTY() bool bFlag = false;
	UPROPERTY() int8 I8 = 0;
	UPROPERTY() int16 I16 = 0;
	UPROPERTY() int32 I32 = 0;
	UPROPERTY() int64 I64 = 0;
	UPROPERTY() uint8 U8 = 0;
	UPROPERTY() uint16 U16 = 0;
	UPROPERTY() uint32 U32 = 0;
	UPROPERTY() uint64 U64 = 0;
	UPROPERTY() float F = 0.f;
	UPROPERTY() double D = 0.0;
	UPROPERTY() float Size = 1.f; // may not be negative
	UPROPERTY() FName Name;
	UPROPERTY() FString Str;
	UPROPERTY() ETextTestGoal Goal = ETextTestGoal::Idle;
	UPROPERTY() ETextTestFireMode Mode = ETextTestFireMode::Burst;
	// Not zero, so a Vec that was left alone can be told from one that was cleared.
	UPROPERTY() FVector Vec = FVector(7.f, 8.f, 9.f);
	UPROPERTY() FVector2D Range;
	UPROPERTY() FRotator Rot;
	UPROPERTY() FColor Color;
	UPROPERTY() FLinearColor Linear;
	UPROPERTY() FTextTestItem Item;
	UPROPERTY() TArray<int32> Ints;
	UPROPERTY() TArray<float> Floats;
	UPROPERTY() TArray<FString> Strings;
	UPROPERTY() TArray<FTextTestItem> Items;
	UPROPERTY() TArray<uint8> Bytes;
	UPROPERTY() TArray<ETextTestGoal> Goals;
	UPROPERTY() TMap<FName, int32> NameToInt;
	UPROPERTY() TMap<uint8, FTextTestItem> ByteToItem;
	UPROPERTY() TMap<ETextTestGoal, FString> GoalToText;
	UPROPERTY() TSet<uint8> ByteSet;
	UPROPERTY() TSet<FName> NameSet;
	UPROPERTY() UObject* Ref = nullptr;
	UPROPERTY() TArray<UObject*> Refs;
	UPROPERTY() TSubclassOf<UObject> ClassRef;
	// Doesn't keep its target alive, so read it through Get and expect null once the object is
	// gone.
	UPROPERTY() TWeakObjectPtr<UObject> WeakRef;
	// Same type as its owner, so a test can nest objects and let the inner one point back.
	UPROPERTY() UTextTestObject* Child = nullptr;
	UPROPERTY() float TransientValue = 0.f;
	UPROPERTY() FTextTestEvent OnEvent;

	UFUNCTION() void Handle() {}
};

// Records the custom version its Serialize saw and how PostLoad ran.
UCLASS()
class UAssetTestSocket : public UObject
{
	GENERATED_CLASS(UAssetTestSocket, UObject)
public:
	UPROPERTY() FName SocketName;
	UPROPERTY() FVector RelativeScale = FVector(1.f, 1.f, 1.f);

	void Serialize(FArchive& Ar) override;
	void PostLoad() override;

	// -1 means Serialize has not run. A file that records no version gives 0, so the two cases
	// stay apart.
	int32 SeenFrameworkVersion = -1;
	int32 PostLoadCount = 0;
};

UCLASS()
class UAssetTestMesh : public UObject
{
	GENERATED_CLASS(UAssetTestMesh, UObject)
public:
	UPROPERTY() TArray<UAssetTestSocket*> Sockets;
	// Two meshes can name each other here, which gives the loader a reference cycle to deal with.
	UPROPERTY() UAssetTestMesh* Other = nullptr;
	UPROPERTY() int32 Size = 0;

	void PostLoad() override;

	int32 PostLoadCount = 0;
	int32 SocketsPostLoadedBeforeMe = 0; // sockets whose PostLoad had run when this one's ran
};

// Writes native data after its tagged properties: a number, a string and a reference.
UCLASS()
class UAssetTestBlob : public UObject
{
	GENERATED_CLASS(UAssetTestBlob, UObject)
public:
	void Serialize(FArchive& Ar) override;

	// None of these three is a registered property, so they reach a file through Serialize alone.
	int32 Secret = 0;
	FString Note;
	UObject* Linked = nullptr;
	// Shared by all blobs, so a test that sets it must clear it again before the next load.
	static inline bool bReadPastEnd = false; // asks Serialize to read more than was written
};

UCLASS()
class UDataTestComponent : public UObject
{
	GENERATED_CLASS(UDataTestComponent, UObject)
public:
	UPROPERTY() float Radius = 10.f;
	UPROPERTY() FName Tag;
};

UCLASS()
class UDataTestActor : public UObject
{
	GENERATED_CLASS(UDataTestActor, UObject)
public:
	// Takes the initializer only to hand it to the base class; the body then creates Mesh.
	UDataTestActor(const FObjectInitializer& ObjectInitializer);

	// Null only until the constructor body has run.
	UPROPERTY() UDataTestComponent* Mesh = nullptr;
	UPROPERTY() int32 Health = 100;
	UPROPERTY() float Speed = 1.f;
	UPROPERTY() TSubclassOf<UDataTestActor> SpawnClass;
};

// Config classes: an abstract base that names the Game config, and a subclass with its own values.
UCLASS(Abstract, Config = Game)
class UConfigTestGoal : public UObject
{
	GENERATED_CLASS(UConfigTestGoal, UObject)
public:
	// The subclasses replace this 0 in their constructors, with 0.7 and 0.2.
	UPROPERTY(Config) float TickRate = 0.f;
	UPROPERTY(Config) FString Label;
	UPROPERTY() int32 NotConfig = 0;
};

UCLASS(Config = Game)
class UConfigTestHide : public UConfigTestGoal
{
	GENERATED_CLASS(UConfigTestHide, UConfigTestGoal)
public:
	UConfigTestHide();

	// Default for a config value made of two numbers; the members below cover arrays and an enum.
	UPROPERTY(Config) FVector2D StayInCoverRange = FVector2D(300.f, 3000.f);
	UPROPERTY(Config) TArray<FString> Tags;
	UPROPERTY(Config) TArray<int32> Numbers;
	UPROPERTY(Config) ETextTestGoal Next = ETextTestGoal::Idle;
};

UCLASS(Config = Game)
class UConfigTestIdle : public UConfigTestGoal
{
	GENERATED_CLASS(UConfigTestIdle, UConfigTestGoal)
public:
	UConfigTestIdle();
};
