#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"
#include "UObject/Delegates.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Math/Transform.h"

class AController;
class APawn;
class UActorComponent;
class UDamageType;
class UInputComponent;
class ULevel;
class UPrimitiveComponent;
class USceneComponent;
class UWorld;
struct FDamageEvent;
struct FHitResult;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FTakeAnyDamageSignature, AActor*, DamagedActor, float, Damage, const UDamageType*, DamageType,
	AController*, InstigatedBy, AActor*, DamageCauser);
// Nine parameters: declared with the delegate type macro directly.
BRENN_DELEGATE_TYPE(FTakePointDamageSignature,
	BRENN_COMMA_WRAP(TDynamicMulticastDelegate<FTakePointDamageSignature, AActor*, float, AController*, FVector, UPrimitiveComponent*,
		FName, FVector, const UDamageType*, AActor*>),
	"DamagedActor,Damage,InstigatedBy,HitLocation,FHitComponent,BoneName,ShotFromDirection,DamageType,DamageCauser");
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FActorEndPlaySignature, AActor*, Actor, uint8, EndPlayReason);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActorDestroyedSignature, AActor*, DestroyedActor);

// Something placed in or spawned into a world. Its position is that of its root component; its
// components are registered with the world while it is in play.
//
// Life: constructed -> spawn transform, owner, instigator -> components registered -> component
// initialisation (PostInitializeComponents) -> BeginPlay (inside SpawnActor when the world is already
// playing) -> ticks -> EndPlay(reason) -> components unregistered -> collected.
UCLASS()
class ENGINE_API AActor : public UObject
{
	GENERATED_CLASS(AActor, UObject)
public:
	AActor();
	explicit AActor(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() FActorTickFunction PrimaryActorTick;

	UPROPERTY() bool bHidden = false;
	UPROPERTY() bool bCanBeDamaged = true;
	UPROPERTY() bool bActorEnableCollision = true;
	UPROPERTY() bool bFindCameraComponentWhenViewTarget = true;
	UPROPERTY() bool bAutoDestroyWhenFinished = false;
	UPROPERTY() float InitialLifeSpan = 0.f; // seconds; set as the life span at BeginPlay; 0 means forever
	UPROPERTY() float CustomTimeDilation = 1.f;
	UPROPERTY() ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	UPROPERTY() TArray<FName> Tags;
	UPROPERTY() APawn* Instigator = nullptr;
	UPROPERTY() TArray<AActor*> Children; // actors whose owner this is

	UPROPERTY() FTakeAnyDamageSignature OnTakeAnyDamage;
	UPROPERTY() FTakePointDamageSignature OnTakePointDamage;
	UPROPERTY() FActorEndPlaySignature OnEndPlay;
	UPROPERTY() FActorDestroyedSignature OnDestroyed;

	// The input component that EnableInput or possession made for this actor; none otherwise.
	UPROPERTY() UInputComponent* InputComponent = nullptr;

	virtual UWorld* GetWorld() const override;
	ULevel* GetLevel() const;

	// Life.
	virtual void PostActorCreated() {}
	virtual void OnConstruction(const FTransform& Transform) { (void)Transform; }
	virtual void PreInitializeComponents() {}
	virtual void PostInitializeComponents();
	virtual void BeginPlay();
	virtual void Tick(float DeltaSeconds);
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void Destroyed();
	virtual void PostLoad() override;

	// Spawning, called by UWorld::SpawnActor and the map loader.
	void PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bDeferConstruction);
	void FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform = false);
	void PostActorConstruction();
	void InitializeComponents();
	void UninitializeComponents();
	void DispatchBeginPlay();
	void RouteEndPlay(const EEndPlayReason::Type EndPlayReason);

	bool HasActorBegunPlay() const { return BeginPlayState == EBeginPlayState::HasBegunPlay; }
	bool IsActorBeginningPlay() const { return BeginPlayState == EBeginPlayState::BeginningPlay; }
	bool IsActorInitialized() const { return bActorInitialized; }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	// Destroys this actor through its world; returns true when it is (or already was) destroyed.
	bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);

	// Life span: the actor is destroyed when it runs out. 0 or less clears it.
	virtual void SetLifeSpan(float InLifespan);
	// Seconds left of the life span; 0 when none is set.
	virtual float GetLifeSpan() const;
	virtual void LifeSpanExpired();

	// Ticking.
	virtual void TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction);
	void SetActorTickEnabled(bool bEnabled);
	bool IsActorTickEnabled() const;
	void SetActorTickInterval(float TickInterval);
	virtual void RegisterActorTickFunctions(bool bRegister);
	void RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents);
	void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
	void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);

	// Components.
	USceneComponent* GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);
	void RegisterAllComponents();
	void UnregisterAllComponents();
	virtual void PostRegisterAllComponents() {}
	virtual void PostUnregisterAllComponents() {}
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);
	// Every component of this actor, in the order they were created.
	const TArray<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	void GetComponents(TArray<UActorComponent*>& OutComponents) const { OutComponents = OwnedComponents; }
	template <class T>
	void GetComponents(TArray<T*>& OutComponents) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	// The components of the class, subclasses included, in the order they were created.
	TArray<UActorComponent*> GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	UActorComponent* FindComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* FindComponentByClass() const
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				return Typed;
			}
		}
		return nullptr;
	}
	UActorComponent* FindComponentByName(FName ComponentName) const;
	// The union of the world bounds of the primitive components (colliding ones only unless asked).
	FBox GetComponentsBoundingBox(bool bNonColliding = false) const;

	// Where the actor is: its root component's world transform (identity without a root).
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	const FTransform& GetActorTransform() const;
	FVector GetActorForwardVector() const;
	FVector GetActorRightVector() const;
	FVector GetActorUpVector() const;
	// Velocity of the root component (what its movement component sets), in cm/s.
	virtual FVector GetVelocity() const;

	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldOffset(
		FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorWorldRotation(
		FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddActorLocalOffset(
		FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// Attachment of this actor's root to another actor's component.
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);
	AActor* GetAttachParentActor() const;
	void GetAttachedActors(TArray<AActor*>& OutActors) const;

	// Owner and instigator.
	virtual void SetOwner(AActor* NewOwner);
	AActor* GetOwner() const { return Owner; }
	bool IsOwnedBy(const AActor* TestOwner) const;
	APawn* GetInstigator() const { return Instigator; }
	template <class T>
	T* GetInstigator() const
	{
		return Cast<T>(Instigator);
	}
	// The controller of the instigator pawn, or none.
	AController* GetInstigatorController() const;
	bool HasAuthority() const { return true; }

	// Damage. Returns the damage actually taken. Raises OnTakePointDamage for point damage and
	// OnTakeAnyDamage for every non-zero amount (negative amounts included).
	virtual float TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser);

	// Visibility and collision of all components.
	void SetActorHiddenInGame(bool bNewHidden);
	bool IsHidden() const { return bHidden; }
	void SetActorEnableCollision(bool bNewActorEnableCollision);
	bool GetActorEnableCollision() const { return bActorEnableCollision; }

	bool ActorHasTag(FName Tag) const { return Tags.Contains(Tag); }

	// The point and direction the actor looks from (a pawn: its eyes).
	virtual void GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const;

	// Script events with no native body; a subclass registered at run time may provide them.
	UFUNCTION(BlueprintImplementableEvent) void ReceiveBeginPlay();
	UFUNCTION(BlueprintImplementableEvent) void ReceiveTick(float DeltaSeconds);

protected:
	UPROPERTY() USceneComponent* RootComponent = nullptr;
	UPROPERTY() AActor* Owner = nullptr;

private:
	friend class UWorld;
	friend class ULevel;
	friend class UActorComponent;

	enum class EBeginPlayState : uint8
	{
		HasNotBegunPlay,
		BeginningPlay,
		HasBegunPlay
	};

	// Every component whose outer is this actor, in creation order (each component adds itself when
	// constructed). Reflected as transient: kept alive with the actor, never copied from an archetype.
	UPROPERTY() TArray<UActorComponent*> OwnedComponents;

	FTransform DeferredSpawnTransform; // the transform a deferred spawn was made with
	float LifeSpanRemaining = 0.f;     // seconds; 0 when no life span is set
	EBeginPlayState BeginPlayState = EBeginPlayState::HasNotBegunPlay;
	bool bActorInitialized = false;
	bool bActorIsBeingDestroyed = false;
	bool bPendingFinishSpawning = false;
	bool bInLifeSpanList = false; // in the world's list of actors whose life span runs
	int32 LevelSlot = INDEX_NONE; // its index in the level's actors, so that removal does not search
};
