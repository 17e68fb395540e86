#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/TickTaskManager.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/CollisionShape.h"

class AActor;
class AController;
class AGameModeBase;
class AGameStateBase;
class APawn;
class APlayerController;
class AWorldSettings;
class UGameInstance;
class ULevel;
class UPrimitiveComponent;
class FSceneInterface;
class FPhysScene;
struct FHitResult;
struct FOverlapResult;

// How SpawnActor builds the new actor.
struct ENGINE_API FActorSpawnParameters
{
	FName Name;                 // none: the engine makes "Class_N"; taken: the spawn fails
	AActor* Template = nullptr; // property values come from this actor instead of the class default
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;     // the pawn responsible for what this actor does (damage it deals)
	ULevel* OverrideLevel = nullptr; // none: the world's persistent level
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	bool bNoFail = false;            // spawn even when the template's class differs from the class asked for
	bool bDeferConstruction = false; // true: the caller finishes with AActor::FinishSpawning
	EObjectFlags ObjectFlags = RF_NoFlags;
};

// A running world: one persistent level of actors, its clocks, its tick functions, and the per-world
// scenes of physics and rendering. Created and destroyed by the engine (or a test fixture); it keeps
// itself alive (rooted) from CreateWorld to DestroyWorld.
UCLASS()
class ENGINE_API UWorld : public UObject
{
	GENERATED_CLASS(UWorld, UObject)
public:
	UWorld();
	virtual ~UWorld();

	static UWorld* CreateWorld(EWorldType::Type InWorldType, FName WorldName = NAME_None);

	// Creates the persistent level and the world settings actor, then lets the scenes attach.
	void InitWorld();
	// Ends play of every actor with the reason, unregisters their components, releases the scenes and
	// unroots the world; garbage collection frees it afterwards.
	void DestroyWorld(EEndPlayReason::Type Reason);

	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }

	// Spawning. Location and rotation (or the transform) are those of the new actor's root component
	// combined with its class's default relative transform; none means the class default transform.
	// Returns none (and logs why) when the class is missing, abstract or not an actor, the name is taken,
	// the world is being torn down, or the collision handling refuses the spot.
	AActor* SpawnActor(UClass* Class, const FVector* Location = nullptr, const FRotator* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, const FTransform* Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());

	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(const FVector& Location, const FRotator& Rotation, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FVector& Location, const FRotator& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FTransform& Transform, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	// Spawns without running construction; call FinishSpawning on the result.
	template <class T>
	T* SpawnActorDeferred(UClass* Class, const FTransform& Transform, AActor* Owner = nullptr, APawn* Instigator = nullptr,
		ESpawnActorCollisionHandlingMethod CollisionHandling = ESpawnActorCollisionHandlingMethod::Undefined)
	{
		FActorSpawnParameters Parameters;
		Parameters.Owner = Owner;
		Parameters.Instigator = Instigator;
		Parameters.SpawnCollisionHandlingOverride = CollisionHandling;
		Parameters.bDeferConstruction = true;
		return Cast<T>(SpawnActor(Class, &Transform, Parameters));
	}

	// Ends the actor's play (EEndPlayReason::Destroyed), unregisters its components and takes it out of
	// the level. Returns true when the actor is (or already was) destroyed.
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);

	// Encroachment tests used by the spawn collision handling; they answer through the physics scene and
	// report no collision while there is none.
	bool EncroachingBlockingGeometry(
		const AActor* TestActor, const FVector& TestLocation, const FRotator& TestRotation, FVector* ProposedAdjustment = nullptr);
	bool FindTeleportSpot(const AActor* TestActor, FVector& TestLocation, const FRotator& TestRotation);

	// Play.
	void InitializeActorsForPlay(); // runs the component initialisation of the actors loaded so far
	void BeginPlay();               // through the game mode when there is one
	// Dispatches BeginPlay to every actor in world order (actors spawned meanwhile included), then the
	// world has begun play. Called by the game state, or by BeginPlay without a game mode.
	void NotifyBeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }
	bool AreActorsInitialized() const { return bActorsInitialized; }
	bool IsTearingDown() const { return bIsTearingDown; }
	bool IsGameWorld() const { return WorldType == EWorldType::Game; }

	// One frame: clocks, tick groups in order (physics stepped between StartPhysics and EndPhysics),
	// life spans, then the end-of-frame render updates.
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Sends dirty render state and transforms of every registered component to the render scene.
	void SendAllEndOfFrameUpdates();
	void MarkComponentForEndOfFrameUpdate(class UActorComponent* Component);
	void ClearComponentEndOfFrameUpdate(class UActorComponent* Component);

	// Clocks, in seconds since play began. TimeSeconds and AudioTimeSeconds stop while paused and follow
	// time dilation; RealTimeSeconds always advances with the undilated frame time.
	float GetTimeSeconds() const { return TimeSeconds; }
	float GetRealTimeSeconds() const { return RealTimeSeconds; }
	float GetAudioTimeSeconds() const { return AudioTimeSeconds; }
	float GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	float GetDeltaSeconds() const { return DeltaTimeSeconds; }
	uint64 GetFrameNumber() const { return FrameNumber; }

	bool IsPaused() const { return bPaused; }
	void SetPaused(bool bInPaused) { bPaused = bInPaused; }

	// The world's gravity in cm/s^2 along Z (negative pulls down), from its world settings.
	float GetGravityZ() const;

	// Framework.
	AGameModeBase* GetAuthGameMode() const { return AuthorityGameMode; }
	template <class T>
	T* GetAuthGameMode() const
	{
		return Cast<T>(AuthorityGameMode);
	}
	// Spawns the game mode: the world settings' override, else the given default, else AGameModeBase.
	bool SetGameMode(UClass* GlobalDefaultGameMode);
	AGameStateBase* GetGameState() const { return GameState; }
	void SetGameState(AGameStateBase* NewGameState) { GameState = NewGameState; }
	UGameInstance* GetGameInstance() const { return OwningGameInstance; }
	void SetGameInstance(UGameInstance* NewGameInstance) { OwningGameInstance = NewGameInstance; }
	AWorldSettings* GetWorldSettings() const;
	ULevel* GetCurrentLevel() const { return PersistentLevel; }

	// Controllers register themselves when initialised and leave when destroyed.
	void AddController(AController* Controller);
	void RemoveController(AController* Controller);
	APlayerController* GetFirstPlayerController() const;
	template <class T>
	T* GetFirstPlayerController() const
	{
		return Cast<T>(GetFirstPlayerController());
	}
	TArray<AController*> GetControllers() const;
	TArray<APlayerController*> GetPlayerControllers() const;
	int32 GetNumPlayerControllers() const;

	// Actors alive in the world, in spawn order (destroyed ones excluded).
	TArray<AActor*> GetActors() const;
	int32 GetNumActors() const;

	// How many actors of a class came into the world after its play began, and how many left it before
	// it was torn down (what a run's report tells); one entry per class, in the order each first did.
	struct FActorTally
	{
		FName ClassName;
		int32 Spawned = 0;
		int32 Destroyed = 0;
	};
	const TArray<FActorTally>& GetActorTallies() const { return ActorTallies; }

	FTickTaskManager& GetTickTaskManager() { return TickTaskManager; }
	const FTickTaskManager& GetTickTaskManager() const { return TickTaskManager; }

	// The render scene: made and released by the renderer through FWorldDelegates; none without a
	// renderer (then primitives keep their own proxies). The physics scene: owned by the world, made
	// by InitWorld and deleted by DestroyWorld after every body is gone.
	FSceneInterface* Scene = nullptr;
	FPhysScene* PhysicsScene = nullptr;
	FPhysScene* GetPhysicsScene() const { return PhysicsScene; }

	// Collision queries; their bodies live with the physics scene (Physics/).
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	UPROPERTY() ULevel* PersistentLevel = nullptr;
	UPROPERTY() AGameModeBase* AuthorityGameMode = nullptr;
	UPROPERTY() AGameStateBase* GameState = nullptr;
	UPROPERTY() UGameInstance* OwningGameInstance = nullptr;

	EWorldType::Type WorldType = EWorldType::None;

private:
	friend class AActor;

	void UpdateLifeSpans(float DeltaSeconds);
	void CompactDestroyedActors();
	// Applies the spawn collision handling to a constructed, unregistered actor; false refuses the spot.
	bool ResolveSpawnCollision(AActor* Actor, ESpawnActorCollisionHandlingMethod Method, FTransform& InOutTransform);
	void RemoveActor(AActor* Actor);
	FActorTally& FindOrAddTally(const UClass* Class);

	FTickTaskManager TickTaskManager;
	TArray<TWeakObjectPtr<AController>> ControllerList;
	TArray<TWeakObjectPtr<APlayerController>> PlayerControllerList;
	TArray<TWeakObjectPtr<AActor>> LifeSpanActors;
	TArray<TWeakObjectPtr<UActorComponent>> ComponentsThatNeedEndOfFrameUpdate;
	TArray<FActorTally> ActorTallies;

	float TimeSeconds = 0.f;
	float RealTimeSeconds = 0.f;
	float AudioTimeSeconds = 0.f;
	float UnpausedTimeSeconds = 0.f;
	float DeltaTimeSeconds = 0.f;
	uint64 FrameNumber = 0;

	bool bBegunPlay = false;
	bool bStartingPlay = false; // BeginPlay is dispatching to the actors
	bool bActorsInitialized = false;
	bool bIsTearingDown = false;
	bool bInTick = false;
	bool bPaused = false;
	bool bHasDestroyedActors = false;
};
