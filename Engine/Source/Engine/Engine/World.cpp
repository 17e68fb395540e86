/*
 * Runs the life of a game world, from creation through play and frames to teardown. CreateWorld
 * roots and sets up a world, SetGameMode and InitializeActorsForPlay prepare it, BeginPlay starts
 * its actors, Tick advances the clocks and the tick groups, and DestroyWorld ends it. SpawnActor
 * and DestroyActor share the persistent level's Actors array, where a destroyed actor leaves a
 * null slot until CompactDestroyedActors closes it, so loops over that array must check for null.
 * End-of-frame component updates are collected here but sent by a separate call, not by Tick.
 * Collision queries go to the physics scene, which the world owns.
 */
#include "Engine/World.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/EngineLog.h"
#include "Engine/GameInstance.h"
#include "Engine/Level.h"
#include "Engine/WorldDelegates.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/WorldSettings.h"
#include "Physics/HitResult.h"
#include "Physics/OverlapResult.h"
#include "Physics/PhysScene.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UWorld, "/Script/Engine", CLASS_Transient)
{
	Builder.Property("PersistentLevel", &UWorld::PersistentLevel, CPF_Transient);
	Builder.Property("AuthorityGameMode", &UWorld::AuthorityGameMode, CPF_Transient);
	Builder.Property("GameState", &UWorld::GameState, CPF_Transient);
	Builder.Property("OwningGameInstance", &UWorld::OwningGameInstance, CPF_Transient);
}

UWorld::UWorld() = default;

// DestroyWorld deletes the scene and nulls the pointer, so this finds work only for a world that
// was never taken down that way. Deleting null is harmless.
UWorld::~UWorld()
{
	delete PhysicsScene;
	PhysicsScene = nullptr;
}

// Returns a world that is rooted and has its level, physics scene and world settings actor. The
// caller ends it with DestroyWorld, which takes it off the root set again.
UWorld* UWorld::CreateWorld(EWorldType::Type InWorldType, FName WorldName)
{
	UPackage* Outer = GetTransientPackage();
	const FName BaseName = WorldName.IsNone() ? FName(TEXT("World")) : WorldName;
	// A world of the same name may still wait for collection.
	const FName UniqueName = StaticFindObjectFast(nullptr, Outer, BaseName) ? MakeUniqueObjectName(Outer, UWorld::StaticClass(), BaseName)
																			: BaseName;
	UWorld* World = NewObject<UWorld>(Outer, UWorld::StaticClass(), UniqueName, RF_Transient);
	World->WorldType = InWorldType;
	// Rooted before InitWorld creates more objects, so that a garbage collection cannot take a
	// world nothing refers to yet.
	World->AddToRoot();
	World->InitWorld();
	return World;
}

// PersistentLevel doubles as the "already initialised" mark, so a second call does nothing. The
// level has to exist before the settings actor is spawned, because SpawnActor gives up without a
// level.
void UWorld::InitWorld()
{
	if (PersistentLevel)
	{
		return;
	}
	PersistentLevel = NewObject<ULevel>(this, ULevel::StaticClass(), FName(TEXT("PersistentLevel")));
	PersistentLevel->OwningWorld = this;
	PhysicsScene = new FPhysScene();
	// Listeners find the level and the physics scene in place, but GetWorldSettings still returns
	// null at this point.
	FWorldDelegates::OnPostWorldInitialization().Broadcast(this);

	FActorSpawnParameters Parameters;
	Parameters.Name = FName(TEXT("WorldSettings"));
	PersistentLevel->SetWorldSettings(SpawnActor<AWorldSettings>(Parameters));
}

AWorldSettings* UWorld::GetWorldSettings() const
{
	return PersistentLevel ? PersistentLevel->GetWorldSettings() : nullptr;
}

// Falls back to -980 while there is no settings actor, for instance during the initialization
// broadcast or after DestroyWorld.
float UWorld::GetGravityZ() const
{
	const AWorldSettings* WorldSettings = GetWorldSettings();
	return WorldSettings ? WorldSettings->GetGravityZ() : -980.f;
}

// Spawning

AActor* UWorld::SpawnActor(UClass* Class, const FVector* Location, const FRotator* Rotation, const FActorSpawnParameters& SpawnParameters)
{
	// An omitted location or rotation keeps the default transform's value; scale can be given only
	// through the transform overload.
	FTransform Transform;
	if (Location)
	{
		Transform.SetLocation(*Location);
	}
	if (Rotation)
	{
		Transform.SetRotation(Rotation->Quaternion());
	}
	return SpawnActor(Class, &Transform, SpawnParameters);
}

// All refusals that need no actor come first, so a rejected request leaves nothing behind. After
// that the actor is created, listed in the level, tested for collision and initialised, in that
// order. Callers must expect null, also for an actor that was killed during its own
// initialization.
AActor* UWorld::SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class)
	{
		UE_LOG(LogEngine, Warning, TEXT("SpawnActor failed because no class was specified"));
		return nullptr;
	}
	if (!Class->IsChildOf(AActor::StaticClass()))
	{
		UE_LOG(LogEngine, Error, TEXT("SpawnActor failed because %s is not an actor class"), *Class->GetName());
		return nullptr;
	}
	if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Deprecated))
	{
		UE_LOG(LogEngine, Error, TEXT("SpawnActor failed because class %s is abstract or deprecated"), *Class->GetName());
		return nullptr;
	}
	// bNoFail waives this check alone; the other refusals in this method still apply.
	if (SpawnParameters.Template && SpawnParameters.Template->GetClass() != Class && !SpawnParameters.bNoFail)
	{
		UE_LOG(LogEngine, Warning, TEXT("SpawnActor failed because the template's class %s is not %s"),
			*SpawnParameters.Template->GetClass()->GetName(), *Class->GetName());
		return nullptr;
	}
	// EndPlay code run by DestroyWorld may try to spawn. A new actor would slip in behind a
	// teardown that is already under way.
	if (bIsTearingDown)
	{
		UE_LOG(LogEngine, Warning, TEXT("SpawnActor of %s refused: the world is being torn down"), *Class->GetName());
		return nullptr;
	}
	ULevel* Level = SpawnParameters.OverrideLevel ? SpawnParameters.OverrideLevel : PersistentLevel;
	if (!Level)
	{
		return nullptr;
	}
	if (!SpawnParameters.Name.IsNone())
	{
		// A live object keeps its name and the spawn fails. One that is pending kill is moved to
		// the transient package, which frees the name, so an actor can be destroyed and respawned
		// under the same name before garbage collection has run.
		if (UObject* Existing = StaticFindObjectFast(nullptr, Level, SpawnParameters.Name))
		{
			if (!Existing->IsPendingKill() || !Existing->Rename(nullptr, GetTransientPackage()))
			{
				UE_LOG(LogEngine, Error, TEXT("SpawnActor failed: an actor named '%s' already exists in the level"),
					*SpawnParameters.Name.ToString());
				return nullptr;
			}
		}
	}

	// The class default object stands in here only to supply the collision method; NewObject below
	// still gets the caller's template, which may be null.
	AActor* Template = SpawnParameters.Template ? SpawnParameters.Template : Cast<AActor>(Class->GetDefaultObject());
	// An explicit method in the parameters wins over the one set on the template or class.
	const ESpawnActorCollisionHandlingMethod Method = SpawnParameters.SpawnCollisionHandlingOverride !=
			ESpawnActorCollisionHandlingMethod::Undefined
		? SpawnParameters.SpawnCollisionHandlingOverride
		: (Template ? Template->SpawnCollisionHandlingMethod : ESpawnActorCollisionHandlingMethod::AlwaysSpawn);

	AActor* Actor = NewObject<AActor>(Level, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags, SpawnParameters.Template);
	if (!Actor)
	{
		return nullptr;
	}
	Level->AddActor(Actor);

	// A copy, because the collision step may shift it and the caller's transform must stay as it
	// was.
	FTransform UserTransform = Transform ? *Transform : FTransform::Identity;
	if (!ResolveSpawnCollision(Actor, Method, UserTransform))
	{
		UE_LOG(LogEngine, Log, TEXT("SpawnActor of %s refused: the spot is blocked"), *Class->GetName());
		RemoveActor(Actor);
		// PostSpawnInitialize has not run yet, so the refused actor is dropped directly rather
		// than through DestroyActor, with no destroyed event.
		for (UActorComponent* Component : Actor->GetComponents())
		{
			Component->MarkPendingKill();
		}
		Actor->MarkPendingKill();
		return nullptr;
	}

	Actor->PostSpawnInitialize(UserTransform, SpawnParameters.Owner, SpawnParameters.Instigator, SpawnParameters.bDeferConstruction);
	// Counts spawns after play has begun. NotifyBeginPlay sets bBegunPlay after its loop, so
	// actors spawned while the world is starting are left out.
	if (bBegunPlay)
	{
		++FindOrAddTally(Class).Spawned;
	}
	// Initialization can destroy the actor. With deferred construction the pointer is handed back
	// regardless, and the caller has to check it before finishing the spawn.
	if (Actor->IsPendingKill() && !SpawnParameters.bDeferConstruction)
	{
		return nullptr;
	}
	return Actor;
}

// Tallies are keyed by the class's short name, so classes of the same name share one. The
// reference points into the array and may dangle after the next Add, which is why callers
// increment it at once and do not keep it.
UWorld::FActorTally& UWorld::FindOrAddTally(const UClass* Class)
{
	const FName ClassName = Class->GetFName();
	for (FActorTally& Tally : ActorTallies)
	{
		if (Tally.ClassName == ClassName)
		{
			return Tally;
		}
	}
	ActorTallies.Add(FActorTally{ClassName});
	return ActorTallies.Last();
}

// Answers whether the spawn may go ahead, and may move InOutTransform to a free spot. AlwaysSpawn
// and Undefined skip the test altogether.
bool UWorld::ResolveSpawnCollision(AActor* Actor, ESpawnActorCollisionHandlingMethod Method, FTransform& InOutTransform)
{
	if (Method == ESpawnActorCollisionHandlingMethod::AlwaysSpawn || Method == ESpawnActorCollisionHandlingMethod::Undefined)
	{
		return true;
	}
	FTransform RootTransform = InOutTransform;
	// The test needs the place where the root will end up, which includes the root's own relative
	// transform. With a root offset of (0, 0, 50) and an unrotated spawn at (100, 0, 0), the
	// tested location is (100, 0, 50).
	if (const USceneComponent* Root = Actor->GetRootComponent())
	{
		RootTransform = Root->GetRelativeTransform() * InOutTransform;
	}
	FVector Location = RootTransform.GetLocation();
	const FRotator Rotation = RootTransform.Rotator();
	if (!EncroachingBlockingGeometry(Actor, Location, Rotation))
	{
		return true;
	}
	switch (Method)
	{
		case ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn:
		case ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding:
		{
			const FVector Original = Location;
			if (FindTeleportSpot(Actor, Location, Rotation))
			{
				// Only the shift is applied, otherwise the root's offset would count twice. If the
				// tested (100, 0, 50) moves to (100, 0, 150), a spawn transform at (100, 0, 0)
				// becomes (100, 0, 100).
				InOutTransform.AddToTranslation(Location - Original);
				return true;
			}
			// With no free spot found the transform is unchanged, so the AlwaysSpawn variant
			// places the actor at the blocked spot it asked for.
			return Method == ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn;
		}
		case ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding:
		default:
			return false;
	}
}

bool UWorld::EncroachingBlockingGeometry(
	const AActor* TestActor, const FVector& TestLocation, const FRotator& TestRotation, FVector* ProposedAdjustment)
{
	if (ProposedAdjustment)
	{
		*ProposedAdjustment = FVector::ZeroVector;
	}
	if (!TestActor || !PhysicsScene)
	{
		return false;
	}
	// Only the root component stands for the actor; shapes on its other components are not tested.
	// A root that is not a primitive, or has no query collision, counts as not encroaching.
	const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(TestActor->GetRootComponent());
	if (!Root || !CollisionEnabledHasQuery(Root->BodyInstance.GetCollisionEnabled()) || !TestActor->GetActorEnableCollision())
	{
		return false;
	}
	// Slightly smaller than the shape, so that touching is not encroaching.
	const FCollisionShape Shape = Root->GetCollisionShape(-0.15f);
	if (Shape.IsLine() || Shape.IsNearlyZero())
	{
		return false;
	}
	// The actor is passed as the one to ignore, since its own shapes must not block it.
	const FCollisionQueryParams Params(FName(TEXT("EncroachingBlockingGeometry")), false, TestActor);
	// Uses the root's own object type and channel responses, so the spot is judged by what would
	// block this particular component.
	const FCollisionResponseParams ResponseParams(Root->GetCollisionResponseToChannels());
	return PhysicsScene->OverlapBlockingTestByChannel(
		TestLocation, TestRotation.Quaternion(), Root->GetCollisionObjectType(), Shape, Params, ResponseParams);
}

// Returns true with TestLocation unchanged if the spot is already free, or with the first free
// candidate written to it. On false TestLocation is untouched. At most 27 candidates are tried:
// nine directions at three distances.
bool UWorld::FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, const FRotator& TestRotation)
{
	if (!EncroachingBlockingGeometry(TestActor, TestLocation, TestRotation))
	{
		return true;
	}
	const UPrimitiveComponent* Root = Cast<UPrimitiveComponent>(TestActor->GetRootComponent());
	const FVector Extent = Root ? Root->GetCollisionShape().GetExtent() : FVector(50.f, 50.f, 50.f);
	// Extents are half sizes, so doubling them makes one step a full body length, and at least 2
	// units. An extent of (34, 34, 88) gives steps of 68 sideways and 176 upwards, so the upward
	// tries are at 176, 352 and 528.
	const float Horizontal = FMath::Max(FMath::Max(Extent.X, Extent.Y), 1.f) * 2.f;
	const float Vertical = FMath::Max(Extent.Z, 1.f) * 2.f;
	// Up first (most spawn spots are on a floor), then around, at growing distances.
	const FVector Directions[] = {FVector(0.f, 0.f, 1.f), FVector(1.f, 0.f, 0.f), FVector(-1.f, 0.f, 0.f), FVector(0.f, 1.f, 0.f),
		FVector(0.f, -1.f, 0.f), FVector(0.7071f, 0.7071f, 0.f), FVector(-0.7071f, 0.7071f, 0.f), FVector(0.7071f, -0.7071f, 0.f),
		FVector(-0.7071f, -0.7071f, 0.f)};
	for (int32 Step = 1; Step <= 3; ++Step)
	{
		for (const FVector& Direction : Directions)
		{
			const float Distance = (Direction.Z != 0.f ? Vertical : Horizontal) * float(Step);
			// Measured from the starting location each time, so the tries do not add up.
			const FVector Candidate = TestLocation + Direction * Distance;
			if (!EncroachingBlockingGeometry(TestActor, Candidate, TestRotation))
			{
				TestLocation = Candidate;
				return true;
			}
		}
	}
	return false;
}

// Destroying

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	(void)bNetForce;
	(void)bShouldModifyLevel;
	// False means null or an actor of another world. An actor already destroyed, or on its way
	// there, gives true, so repeated calls do no harm.
	if (!Actor)
	{
		return false;
	}
	if (Actor->IsPendingKill() || Actor->bActorIsBeingDestroyed)
	{
		return true;
	}
	if (Actor->GetWorld() != this)
	{
		UE_LOG(LogEngine, Warning, TEXT("DestroyActor: %s is not in this world"), *Actor->GetName());
		return false;
	}
	// Set before any callback runs: a DestroyActor call from within the actor's own EndPlay then
	// returns at the check above instead of recursing.
	Actor->bActorIsBeingDestroyed = true;
	if (bBegunPlay && !bIsTearingDown)
	{
		++FindOrAddTally(Actor->GetClass()).Destroyed;
	}

	// EndPlay (reason Destroyed) and the destroyed event.
	Actor->Destroyed();

	// Attached actors outlive their parent. They are gathered first because detaching changes the
	// attachment list, and they keep their place in the world.
	TArray<AActor*> AttachedActors;
	Actor->GetAttachedActors(AttachedActors);
	for (AActor* Attached : AttachedActors)
	{
		Attached->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	}
	if (USceneComponent* Root = Actor->GetRootComponent())
	{
		Root->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	if (Actor->GetOwner())
	{
		Actor->SetOwner(nullptr);
	}

	// From here on the actor is taken apart. The tick manager holds raw pointers, so the tick
	// functions of the actor and its components must leave it before the objects can be collected;
	// marking them pending kill comes last.
	RemoveActor(Actor);
	Actor->UnregisterAllComponents();
	Actor->RegisterAllActorTickFunctions(false, true);
	for (UActorComponent* Component : Actor->GetComponents())
	{
		Component->MarkPendingKill();
	}
	Actor->MarkPendingKill();
	return true;
}

void UWorld::RemoveActor(AActor* Actor)
{
	if (!PersistentLevel)
	{
		return;
	}
	const int32 Index = PersistentLevel->FindActorSlot(Actor);
	if (Index != INDEX_NONE)
	{
		// A null slot keeps the indices of running iterations valid; compacted at the end of the frame.
		PersistentLevel->Actors[Index] = nullptr;
		bHasDestroyedActors = true;
	}
}

// Shifts the remaining actors down, so it may run only when no loop is holding an index into
// Actors. Tick and NotifyBeginPlay call it after their loops are done; the flag makes it free when
// nothing was destroyed.
void UWorld::CompactDestroyedActors()
{
	if (bHasDestroyedActors && PersistentLevel)
	{
		PersistentLevel->CompactActors();
		bHasDestroyedActors = false;
	}
}

// Play

void UWorld::InitializeActorsForPlay()
{
	if (bActorsInitialized || !PersistentLevel)
	{
		return;
	}
	// Set before the loop, so that a nested call from an actor's initialization returns at once.
	bActorsInitialized = true;
	// Actors spawned meanwhile (the game state) initialise themselves and are skipped here.
	for (int32 Index = 0; Index < PersistentLevel->Actors.Num(); ++Index)
	{
		AActor* Actor = PersistentLevel->Actors[Index];
		if (!Actor || Actor->IsPendingKill() || Actor->bActorInitialized)
		{
			continue;
		}
		Actor->PreInitializeComponents();
		// Each phase can destroy the actor, so the next one runs only if it is still alive, and it
		// counts as initialised only if it survived all three.
		if (!Actor->IsPendingKill())
		{
			Actor->InitializeComponents();
		}
		if (!Actor->IsPendingKill())
		{
			Actor->PostInitializeComponents();
			Actor->bActorInitialized = !Actor->IsPendingKill();
		}
	}
}

// Picks the class in order of preference: the world settings, then the caller's default if it
// really is a game mode class, then AGameModeBase. A world that already has a game mode keeps it.
bool UWorld::SetGameMode(UClass* GlobalDefaultGameMode)
{
	if (AuthorityGameMode)
	{
		return true;
	}
	UClass* GameModeClass = nullptr;
	if (const AWorldSettings* WorldSettings = GetWorldSettings())
	{
		GameModeClass = WorldSettings->DefaultGameMode.Get();
	}
	if (!GameModeClass && GlobalDefaultGameMode && GlobalDefaultGameMode->IsChildOf(AGameModeBase::StaticClass()))
	{
		GameModeClass = GlobalDefaultGameMode;
	}
	if (!GameModeClass)
	{
		GameModeClass = AGameModeBase::StaticClass();
	}
	FActorSpawnParameters Parameters;
	Parameters.ObjectFlags = RF_Transient;
	// The spawn can still be refused, for example for an abstract class, and then the world is
	// left without a game mode.
	AuthorityGameMode = Cast<AGameModeBase>(SpawnActor(GameModeClass, nullptr, nullptr, Parameters));
	if (!AuthorityGameMode)
	{
		return false;
	}
	FString Error;
	// An error from InitGame is logged but does not undo the spawn; the result is still true.
	AuthorityGameMode->InitGame(PersistentLevel->MapName, FString(), Error);
	if (!Error.IsEmpty())
	{
		UE_LOG(LogEngine, Error, TEXT("InitGame: %s"), *Error);
	}
	return true;
}

void UWorld::BeginPlay()
{
	if (bBegunPlay || bStartingPlay)
	{
		return;
	}
	// StartPlay may itself lead to NotifyBeginPlay. In that case the call below finds bBegunPlay
	// set and returns.
	if (AuthorityGameMode)
	{
		AuthorityGameMode->StartPlay();
	}
	// A game mode that did not start play (an override that skipped it) still starts the world.
	NotifyBeginPlay();
}

void UWorld::NotifyBeginPlay()
{
	if (bBegunPlay || bStartingPlay || !PersistentLevel)
	{
		return;
	}
	// Guards against a nested start while actors begin play. The loop reads Num afresh each round,
	// so actors appended meanwhile are reached too.
	bStartingPlay = true;
	for (int32 Index = 0; Index < PersistentLevel->Actors.Num(); ++Index)
	{
		AActor* Actor = PersistentLevel->Actors[Index];
		if (Actor && !Actor->IsPendingKill())
		{
			Actor->DispatchBeginPlay();
		}
	}
	bStartingPlay = false;
	bBegunPlay = true;
	// Safe for the indices only now that the loop has ended; slots nulled during it are closed
	// here.
	CompactDestroyedActors();
}

void UWorld::DestroyWorld(EEndPlayReason::Type Reason)
{
	if (bIsTearingDown || !PersistentLevel)
	{
		return;
	}
	// Set first because it makes SpawnActor refuse, turns Tick into a no-op and stops the
	// destroyed tally while EndPlay code runs.
	bIsTearingDown = true;

	// End play first for everybody, in world order, then take the actors apart.
	for (int32 Index = 0; Index < PersistentLevel->Actors.Num(); ++Index)
	{
		AActor* Actor = PersistentLevel->Actors[Index];
		if (Actor && !Actor->IsPendingKill())
		{
			Actor->RouteEndPlay(Reason);
		}
	}
	// Works on a copy, so changes to the level's array during unregistering cannot disturb the
	// loop.
	for (AActor* Actor : TArray<AActor*>(PersistentLevel->Actors))
	{
		if (!Actor || Actor->IsPendingKill())
		{
			continue;
		}
		Actor->UnregisterAllComponents();
		Actor->RegisterAllActorTickFunctions(false, true);
		for (UActorComponent* Component : Actor->GetComponents())
		{
			Component->MarkPendingKill();
		}
		Actor->MarkPendingKill();
	}
	PersistentLevel->Actors.Empty();
	PersistentLevel->SetWorldSettings(nullptr);
	ComponentsThatNeedEndOfFrameUpdate.Empty();
	LifeSpanActors.Empty();
	ControllerList.Empty();
	PlayerControllerList.Empty();
	AuthorityGameMode = nullptr;
	GameState = nullptr;

	// Listeners are told after the actors are gone but while the physics scene still exists, so
	// this is the last moment to release anything that lives in it.
	FWorldDelegates::OnWorldCleanup().Broadcast(this);
	delete PhysicsScene;
	PhysicsScene = nullptr;

	PersistentLevel->MarkPendingKill();
	// Undoes the AddToRoot of CreateWorld. After this the collector may free the world, so
	// pointers to it must not be kept.
	RemoveFromRoot();
	MarkPendingKill();
}

// The frame

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	if (bIsTearingDown)
	{
		return;
	}
	bInTick = true;
	++FrameNumber;

	// Real time ignores dilation, and only the last two clocks stop in a pause. A 0.02 s frame at
	// dilation 0.5 adds 0.02 to RealTimeSeconds and 0.01 to UnpausedTimeSeconds; TimeSeconds and
	// AudioTimeSeconds gain 0.01 unless paused.
	const AWorldSettings* WorldSettings = GetWorldSettings();
	const float Dilation = WorldSettings ? WorldSettings->GetEffectiveTimeDilation() : 1.f;
	const float RealDeltaSeconds = DeltaSeconds;
	const float GameDeltaSeconds = DeltaSeconds * Dilation;
	DeltaTimeSeconds = GameDeltaSeconds;
	RealTimeSeconds += RealDeltaSeconds;
	UnpausedTimeSeconds += GameDeltaSeconds;
	if (!bPaused)
	{
		TimeSeconds += GameDeltaSeconds;
		AudioTimeSeconds += GameDeltaSeconds;
	}

	// When paused, the tick manager runs only functions with bTickEvenWhenPaused. The groups are
	// still walked in order, while the physics broadcasts and life spans are left out.
	TickTaskManager.StartFrame(GameDeltaSeconds, bPaused ? LEVELTICK_PauseTick : TickType);
	TickTaskManager.RunTickGroup(TG_PrePhysics);
	if (!bPaused)
	{
		// Comes after TG_PrePhysics so that movement done there is in place for the physics step;
		// the end broadcast likewise precedes TG_EndPhysics, whose functions can read the results.
		FWorldDelegates::OnStartPhysics().Broadcast(this, GameDeltaSeconds);
	}
	TickTaskManager.RunTickGroup(TG_StartPhysics);
	TickTaskManager.RunTickGroup(TG_DuringPhysics);
	if (!bPaused)
	{
		FWorldDelegates::OnEndPhysics().Broadcast(this);
	}
	TickTaskManager.RunTickGroup(TG_EndPhysics);
	TickTaskManager.RunTickGroup(TG_PostPhysics);
	if (!bPaused)
	{
		// Runs inside the tick manager's frame. Tick functions removed by an expiring actor become
		// holes there, and the later groups pass over them.
		UpdateLifeSpans(GameDeltaSeconds);
	}
	TickTaskManager.RunTickGroup(TG_PostUpdateWork);
	TickTaskManager.RunTickGroup(TG_LastDemotable);
	TickTaskManager.EndFrame();

	// Listeners get the caller's TickType even in a pause. Actors they destroy are still swept up
	// by the compaction below.
	FWorldDelegates::OnWorldPostActorTick().Broadcast(this, TickType, GameDeltaSeconds);
	bInTick = false;
	CompactDestroyedActors();
}

void UWorld::UpdateLifeSpans(float DeltaSeconds)
{
	TArray<AActor*> Expired;
	// The actors that keep running are moved up in one pass (removing one by one would be quadratic).
	int32 Kept = 0;
	// Kept is the next slot to fill and never passes Index, so no unread entry is overwritten.
	// With 1.0, 0.01 and 2.0 seconds left and a delta of 0.02, the first stays in slot 0, the
	// second expires, the third moves to slot 1 and the list shrinks to two.
	for (int32 Index = 0; Index < LifeSpanActors.Num(); ++Index)
	{
		AActor* Actor = LifeSpanActors[Index].Get();
		if (!Actor)
		{
			continue;
		}
		// An entry whose remaining time is already zero had its life span cleared: it leaves the
		// list without expiring.
		if (Actor->LifeSpanRemaining > 0.f)
		{
			Actor->LifeSpanRemaining -= DeltaSeconds;
			if (Actor->LifeSpanRemaining > 0.f)
			{
				LifeSpanActors[Kept++] = LifeSpanActors[Index];
				continue;
			}
			Actor->LifeSpanRemaining = 0.f;
			Expired.Add(Actor);
		}
		Actor->bInLifeSpanList = false;
	}
	LifeSpanActors.SetNum(Kept);
	// Expiry waits until the list is settled, because LifeSpanExpired can run code that changes
	// it. An earlier expiry may also have destroyed a later actor, hence the validity check.
	for (AActor* Actor : Expired)
	{
		if (IsValid(Actor))
		{
			Actor->LifeSpanExpired();
		}
	}
}

void UWorld::MarkComponentForEndOfFrameUpdate(UActorComponent* Component)
{
	// The flag on the component keeps it in the list once without a search, so it must change
	// together with the list.
	if (Component && !Component->bMarkedForEndOfFrameUpdate)
	{
		Component->bMarkedForEndOfFrameUpdate = true;
		ComponentsThatNeedEndOfFrameUpdate.Add(Component);
	}
}

void UWorld::ClearComponentEndOfFrameUpdate(UActorComponent* Component)
{
	if (Component && Component->bMarkedForEndOfFrameUpdate)
	{
		Component->bMarkedForEndOfFrameUpdate = false;
		ComponentsThatNeedEndOfFrameUpdate.Remove(Component);
	}
}

// Four passes at most, so components that keep marking each other cannot hang the frame. Marks
// made in the last pass stay listed for the next call.
void UWorld::SendAllEndOfFrameUpdates()
{
	// Updates may mark further components (a proxy rebuild that moves something): loop until done.
	for (int32 Pass = 0; Pass < 4 && ComponentsThatNeedEndOfFrameUpdate.Num() > 0; ++Pass)
	{
		// The list is moved out first, so marks made during the updates go into a fresh array and
		// not the one being walked.
		TArray<TWeakObjectPtr<UActorComponent>> Pending = MoveTemp(ComponentsThatNeedEndOfFrameUpdate);
		ComponentsThatNeedEndOfFrameUpdate.Reset();
		for (const TWeakObjectPtr<UActorComponent>& Weak : Pending)
		{
			UActorComponent* Component = Weak.Get();
			if (!Component)
			{
				continue;
			}
			// Cleared before the update, so that the update can mark the same component again for
			// the next pass.
			Component->bMarkedForEndOfFrameUpdate = false;
			if (Component->IsRegistered())
			{
				Component->DoDeferredRenderUpdates_Concurrent();
			}
		}
	}
}

// Controllers and actors

void UWorld::AddController(AController* Controller)
{
	if (!Controller)
	{
		return;
	}
	// A player controller goes into both lists, and adding a controller twice has no effect.
	if (!ControllerList.Contains(Controller))
	{
		ControllerList.Add(Controller);
	}
	if (APlayerController* PlayerController = Cast<APlayerController>(Controller))
	{
		if (!PlayerControllerList.Contains(PlayerController))
		{
			PlayerControllerList.Add(PlayerController);
		}
	}
}

void UWorld::RemoveController(AController* Controller)
{
	// Passing true lets the weak pointers resolve objects that are pending kill, so a controller
	// can be removed during its own destruction. Entries whose object has been collected are
	// dropped along the way.
	ControllerList.RemoveAll(
		[Controller](const TWeakObjectPtr<AController>& Weak) { return !Weak.IsValid(true) || Weak.Get(true) == Controller; });
	PlayerControllerList.RemoveAll(
		[Controller](const TWeakObjectPtr<APlayerController>& Weak) { return !Weak.IsValid(true) || Weak.Get(true) == Controller; });
}

APlayerController* UWorld::GetFirstPlayerController() const
{
	for (const TWeakObjectPtr<APlayerController>& Weak : PlayerControllerList)
	{
		if (APlayerController* PlayerController = Weak.Get())
		{
			return PlayerController;
		}
	}
	return nullptr;
}

// Returns a separate array, so callers may add or remove controllers while walking it.
TArray<AController*> UWorld::GetControllers() const
{
	TArray<AController*> Result;
	for (const TWeakObjectPtr<AController>& Weak : ControllerList)
	{
		if (AController* Controller = Weak.Get())
		{
			Result.Add(Controller);
		}
	}
	return Result;
}

TArray<APlayerController*> UWorld::GetPlayerControllers() const
{
	TArray<APlayerController*> Result;
	for (const TWeakObjectPtr<APlayerController>& Weak : PlayerControllerList)
	{
		if (APlayerController* PlayerController = Weak.Get())
		{
			Result.Add(PlayerController);
		}
	}
	return Result;
}

int32 UWorld::GetNumPlayerControllers() const
{
	return GetPlayerControllers().Num();
}

// A snapshot without the null slots and dying actors. Callers can spawn or destroy during their
// loop, but an actor destroyed after the call is still in their copy.
TArray<AActor*> UWorld::GetActors() const
{
	TArray<AActor*> Result;
	if (PersistentLevel)
	{
		for (AActor* Actor : PersistentLevel->Actors)
		{
			if (Actor && !Actor->IsPendingKill())
			{
				Result.Add(Actor);
			}
		}
	}
	return Result;
}

// Builds the whole array to count it, so avoid it in tight loops. The result can be lower than the
// size of Actors, which includes null slots.
int32 UWorld::GetNumActors() const
{
	return GetActors().Num();
}

// Collision queries: the physics scene answers; a world without one has nothing to hit.

bool UWorld::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return PhysicsScene && PhysicsScene->LineTraceTestByChannel(Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	// The hit is still filled in as a miss from Start to End, so the caller does not read an old
	// result.
	if (!PhysicsScene)
	{
		OutHit = FHitResult(Start, End);
		return false;
	}
	return PhysicsScene->LineTraceSingleByChannel(OutHit, Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	// Emptied before the scene check, so that hits from an earlier query do not survive in a world
	// without a scene.
	OutHits.Reset();
	return PhysicsScene && PhysicsScene->LineTraceMultiByChannel(OutHits, Start, End, TraceChannel, Params, ResponseParam);
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	if (!PhysicsScene)
	{
		OutHit = FHitResult(Start, End);
		return false;
	}
	return PhysicsScene->SweepSingleByChannel(OutHit, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	OutHits.Reset();
	return PhysicsScene && PhysicsScene->SweepMultiByChannel(OutHits, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return PhysicsScene && PhysicsScene->OverlapBlockingTestByChannel(Pos, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

bool UWorld::OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	OutOverlaps.Reset();
	return PhysicsScene && PhysicsScene->OverlapMultiByChannel(OutOverlaps, Pos, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}
