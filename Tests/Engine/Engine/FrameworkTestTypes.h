#pragma once

// Test-only actors and components of the engine tests, registered in "/Script/EngineTests". Their
// life-cycle calls are written to one shared event log, so tests can compare orders.

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "Components/BoxComponent.h"
#include "Components/SceneComponent.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Controller.h"
#include "GameFramework/Pawn.h"

// "BeginPlay Name", "EndPlay Name Destroyed", "Tick Name", "TickComponent Owner.Name" ...
struct FEventLog
{
	static TArray<FString>& Get();
	static void Add(const FString& Line) { Get().Add(Line); }
	static void Reset() { Get().Reset(); }
	// The lines that start with Prefix, in order.
	static TArray<FString> With(const TCHAR* Prefix);
};

const TCHAR* EndPlayReasonName(EEndPlayReason::Type Reason);

UCLASS()
class UTestRecorderComponent : public UActorComponent
{
	GENERATED_CLASS(UTestRecorderComponent, UActorComponent)
public:
	UTestRecorderComponent();
	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
};

// Ticks, has a ticking component "Recorder", logs its life.
UCLASS()
class ATestRecorderActor : public AActor
{
	GENERATED_CLASS(ATestRecorderActor, AActor)
public:
	ATestRecorderActor();

	UPROPERTY() UTestRecorderComponent* Recorder = nullptr;
	UPROPERTY() AActor* Friend = nullptr; // a reflected reference, for collection tests
	UPROPERTY() float Speed = 1.f;
	UPROPERTY() FName Label;

	bool bOwnerSetAtBeginPlay = false;
	bool bInstigatorSetAtBeginPlay = false;
	int32 NumTicks = 0;

	virtual void BeginPlay() override;
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
	virtual void Tick(float DeltaSeconds) override;
};

UCLASS()
class ATestRecorderSubActor : public ATestRecorderActor
{
	GENERATED_CLASS(ATestRecorderSubActor, ATestRecorderActor)
public:
	ATestRecorderSubActor();
};

// Spawns a recorder from its BeginPlay and notes whether that one had begun play when SpawnActor returned.
UCLASS()
class ATestSpawnerActor : public AActor
{
	GENERATED_CLASS(ATestSpawnerActor, AActor)
public:
	ATestSpawnerActor();

	UPROPERTY() ATestRecorderActor* Spawned = nullptr;
	bool bSpawnedHadBegunPlay = false;

	virtual void BeginPlay() override;
};

// Ticks; on its first tick spawns a recorder named "SpawnedInTick".
UCLASS()
class ATestTickSpawnerActor : public AActor
{
	GENERATED_CLASS(ATestTickSpawnerActor, AActor)
public:
	ATestTickSpawnerActor();
	virtual void Tick(float DeltaSeconds) override;

private:
	bool bSpawned = false;
};

// A scene hierarchy for transforms and map overrides: "Root" (at z 50 by default) with a child box "Box".
UCLASS()
class ATestSceneActor : public AActor
{
	GENERATED_CLASS(ATestSceneActor, AActor)
public:
	ATestSceneActor();

	UPROPERTY() USceneComponent* Root = nullptr;
	UPROPERTY() UBoxComponent* Box = nullptr;
	UPROPERTY() int32 Count = 0;
};

// A native subclass of the scene actor, as a game's character derives from the engine's: its default
// object is made from its base's, and it adds a "Marker" under the box.
UCLASS()
class ATestDerivedSceneActor : public ATestSceneActor
{
	GENERATED_CLASS(ATestDerivedSceneActor, ATestSceneActor)
public:
	ATestDerivedSceneActor();

	UPROPERTY() USceneComponent* Marker = nullptr;
};

// A pawn with a root and a logging life.
UCLASS()
class ATestPawn : public APawn
{
	GENERATED_CLASS(ATestPawn, APawn)
public:
	ATestPawn();

	UPROPERTY() USceneComponent* Root = nullptr;
	int32 NumPossessions = 0;

	virtual void PossessedBy(AController* NewController) override;
};

UCLASS()
class ATestAIController : public AController
{
	GENERATED_CLASS(ATestAIController, AController)
public:
	ATestAIController();
};

UCLASS(abstract)
class ATestAbstractActor : public AActor
{
	GENERATED_CLASS(ATestAbstractActor, AActor)
public:
	ATestAbstractActor();
};
