/*
 * Implements the actors and components that engine tests spawn, with a shared log that shows which
 * play events ran and in what order. Recorder types write a line at begin play, tick and end play,
 * after calling the base class, and tests search those lines by text. Other types spawn an actor
 * during begin play or a tick, or offer a small component tree with known offsets. Each class is
 * registered under the tests' script path, by which data files can name it.
 */
#include "FrameworkTestTypes.h"

#include "Engine/World.h"
#include "UObject/Reflection.h"

// Built on first use and returned by reference, so the same list serves all users and keeps its
// lines until someone clears it.
TArray<FString>& FEventLog::Get()
{
	static TArray<FString> Lines;
	return Lines;
}

// Returns copies in logged order, so later events do not change the result. Only the start of a
// line is compared: "Tick Lamp" also finds "Tick Lamp2" and "Tick Lamp.Switch".
TArray<FString> FEventLog::With(const TCHAR* Prefix)
{
	TArray<FString> Result;
	for (const FString& Line : Get())
	{
		if (Line.StartsWith(Prefix, ESearchCase::CaseSensitive))
		{
			Result.Add(Line);
		}
	}
	return Result;
}

const TCHAR* EndPlayReasonName(EEndPlayReason::Type Reason)
{
	switch (Reason)
	{
		case EEndPlayReason::Destroyed:
			return TEXT("Destroyed");
		case EEndPlayReason::LevelTransition:
			return TEXT("LevelTransition");
		case EEndPlayReason::EndPlayInEditor:
			return TEXT("EndPlayInEditor");
		case EEndPlayReason::RemovedFromWorld:
			return TEXT("RemovedFromWorld");
		case EEndPlayReason::Quit:
			return TEXT("Quit");
	}
	// Reached only by a value outside the listed reasons, so the log line is still written and
	// stands out.
	return TEXT("?");
}

REGISTER_CLASS(UTestRecorderComponent, "/Script/EngineTests", CLASS_None)
{
}

UTestRecorderComponent::UTestRecorderComponent()
{
	// Set in the constructor because tick functions are set up when the component registers.
	// Without it TickComponent would not be called and no tick lines would appear.
	PrimaryComponentTick.bCanEverTick = true;
}

void UTestRecorderComponent::BeginPlay()
{
	Super::BeginPlay();
	FEventLog::Add(FString::Printf(TEXT("BeginPlay %s.%s"), *GetOwner()->GetName(), *GetName()));
}

void UTestRecorderComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	FEventLog::Add(FString::Printf(TEXT("EndPlay %s.%s %s"), *GetOwner()->GetName(), *GetName(), EndPlayReasonName(EndPlayReason)));
}

void UTestRecorderComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	FEventLog::Add(FString::Printf(TEXT("Tick %s.%s"), *GetOwner()->GetName(), *GetName()));
}

REGISTER_CLASS(ATestRecorderActor, "/Script/EngineTests", CLASS_None)
{
	// The strings are the names reflection and data files use, so renaming a member does not
	// change them by itself.
	Builder.Property("Recorder", &ATestRecorderActor::Recorder);
	Builder.Property("Friend", &ATestRecorderActor::Friend);
	Builder.Property("Speed", &ATestRecorderActor::Speed, CPF_Edit);
	Builder.Property("Label", &ATestRecorderActor::Label, CPF_Edit);
}

ATestRecorderActor::ATestRecorderActor()
{
	PrimaryActorTick.bCanEverTick = true;
	RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
	Recorder = CreateDefaultSubobject<UTestRecorderComponent>(FName(TEXT("Recorder")));
}

void ATestRecorderActor::BeginPlay()
{
	Super::BeginPlay();
	// Sampled at this moment, so a test can tell an owner or instigator set before play began from
	// one set afterwards.
	bOwnerSetAtBeginPlay = GetOwner() != nullptr;
	bInstigatorSetAtBeginPlay = GetInstigator() != nullptr;
	FEventLog::Add(FString::Printf(TEXT("BeginPlay %s"), *GetName()));
}

void ATestRecorderActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	Super::EndPlay(EndPlayReason);
	FEventLog::Add(FString::Printf(TEXT("EndPlay %s %s"), *GetName(), EndPlayReasonName(EndPlayReason)));
}

void ATestRecorderActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	++NumTicks;
	FEventLog::Add(FString::Printf(TEXT("Tick %s"), *GetName()));
}

REGISTER_CLASS(ATestRecorderSubActor, "/Script/EngineTests", CLASS_None)
{
}

ATestRecorderSubActor::ATestRecorderSubActor() = default;

REGISTER_CLASS(ATestSpawnerActor, "/Script/EngineTests", CLASS_None)
{
	Builder.Property("Spawned", &ATestSpawnerActor::Spawned);
}

ATestSpawnerActor::ATestSpawnerActor() = default;

void ATestSpawnerActor::BeginPlay()
{
	Super::BeginPlay();
	// Logged before the spawn, so this actor's line precedes whatever the spawned actor logs.
	FEventLog::Add(FString::Printf(TEXT("BeginPlay %s"), *GetName()));
	FActorSpawnParameters Parameters;
	Parameters.Name = FName(TEXT("SpawnedBySpawner"));
	Spawned = GetWorld()->SpawnActor<ATestRecorderActor>(Parameters);
	// Records whether play had already begun when SpawnActor returned. A failed spawn leaves it
	// false.
	bSpawnedHadBegunPlay = Spawned && Spawned->HasActorBegunPlay();
}

REGISTER_CLASS(ATestTickSpawnerActor, "/Script/EngineTests", CLASS_None)
{
}

ATestTickSpawnerActor::ATestTickSpawnerActor()
{
	PrimaryActorTick.bCanEverTick = true;
}

void ATestTickSpawnerActor::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	if (!bSpawned)
	{
		// Limits the spawn to the first tick. A second one would ask for a name that is already
		// taken.
		bSpawned = true;
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(TEXT("SpawnedInTick"));
		GetWorld()->SpawnActor<ATestRecorderActor>(Parameters);
	}
}

REGISTER_CLASS(ATestSceneActor, "/Script/EngineTests", CLASS_None)
{
	Builder.Property("Root", &ATestSceneActor::Root);
	Builder.Property("Box", &ATestSceneActor::Box);
	Builder.Property("Count", &ATestSceneActor::Count, CPF_Edit);
}

ATestSceneActor::ATestSceneActor()
{
	Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
	// Added to the spawn location, so an actor spawned at Z = -50 has its root at the origin.
	// Tests' expected positions depend on this offset and on the box's 10 in X.
	Root->RelativeLocation = FVector(0.f, 0.f, 50.f);
	RootComponent = Root;
	Box = CreateDefaultSubobject<UBoxComponent>(FName(TEXT("Box")));
	Box->SetupAttachment(Root);
	Box->RelativeLocation = FVector(10.f, 0.f, 0.f);
	Box->SetCollisionProfileName(FName(TEXT("NoCollision")));
}

REGISTER_CLASS(ATestDerivedSceneActor, "/Script/EngineTests", CLASS_None)
{
	Builder.Property("Marker", &ATestDerivedSceneActor::Marker);
}

ATestDerivedSceneActor::ATestDerivedSceneActor()
{
	Marker = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Marker")));
	// Box already exists here, because the base constructor runs first.
	Marker->SetupAttachment(Box);
}

REGISTER_CLASS(ATestPawn, "/Script/EngineTests", CLASS_None)
{
	Builder.Property("Root", &ATestPawn::Root);
}

ATestPawn::ATestPawn()
{
	Root = CreateDefaultSubobject<USceneComponent>(FName(TEXT("Root")));
	RootComponent = Root;
	// Names the controller class for AI control of this pawn, so tests get the one defined below.
	AIControllerClass = ATestAIController::StaticClass();
}

void ATestPawn::PossessedBy(AController* NewController)
{
	Super::PossessedBy(NewController);
	++NumPossessions;
}

REGISTER_CLASS(ATestAIController, "/Script/EngineTests", CLASS_None)
{
}

ATestAIController::ATestAIController() = default;

// The abstract flag gives tests a class that must not be instantiated.
REGISTER_CLASS(ATestAbstractActor, "/Script/EngineTests", CLASS_Abstract)
{
}

ATestAbstractActor::ATestAbstractActor() = default;
