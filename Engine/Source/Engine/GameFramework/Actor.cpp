/*
 * Carries an actor from spawn to destruction and passes transform, attachment and damage calls on
 * to its root component or listeners. PostSpawnInitialize places the root, registers components
 * and runs FinishSpawning, or leaves that to the caller when construction is deferred. From there
 * the actor is initialised and begun as far as its world has got. BeginPlayState and
 * bActorInitialized record how far that went, and teardown through RouteEndPlay reads them to
 * decide what to undo. The life-cycle loops walk a copy of OwnedComponents, since the calls they
 * make can add or remove components.
 */
#include "GameFramework/Actor.h"

#include "Components/PrimitiveComponent.h"
#include "Components/SceneComponent.h"
#include "Components/InputComponent.h"
#include "Engine/DamageEvents.h"
#include "Engine/EngineLog.h"
#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/DamageType.h"
#include "GameFramework/Pawn.h"
#include "UObject/Reflection.h"

REGISTER_DELEGATE(FTakeAnyDamageSignature, "/Script/Engine");
REGISTER_DELEGATE(FTakePointDamageSignature, "/Script/Engine");
REGISTER_DELEGATE(FActorEndPlaySignature, "/Script/Engine");
REGISTER_DELEGATE(FActorDestroyedSignature, "/Script/Engine");

REGISTER_CLASS(AActor, "/Script/Engine", CLASS_None)
{
	Builder.Property("PrimaryActorTick", &AActor::PrimaryActorTick, CPF_Edit);
	Builder.Property("bHidden", &AActor::bHidden, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("bCanBeDamaged", &AActor::bCanBeDamaged, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bActorEnableCollision", &AActor::bActorEnableCollision, CPF_Edit);
	Builder.Property("bFindCameraComponentWhenViewTarget", &AActor::bFindCameraComponentWhenViewTarget, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bAutoDestroyWhenFinished", &AActor::bAutoDestroyWhenFinished, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("InitialLifeSpan", &AActor::InitialLifeSpan, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CustomTimeDilation", &AActor::CustomTimeDilation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("SpawnCollisionHandlingMethod", &AActor::SpawnCollisionHandlingMethod, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Tags", &AActor::Tags, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Instigator", &AActor::Instigator, CPF_BlueprintVisible | CPF_Transient);
	Builder.Property("Children", &AActor::Children, CPF_Transient);
	Builder.Property("OnTakeAnyDamage", &AActor::OnTakeAnyDamage, CPF_BlueprintAssignable);
	Builder.Property("OnTakePointDamage", &AActor::OnTakePointDamage, CPF_BlueprintAssignable);
	Builder.Property("OnEndPlay", &AActor::OnEndPlay, CPF_BlueprintAssignable);
	Builder.Property("OnDestroyed", &AActor::OnDestroyed, CPF_BlueprintAssignable);
	Builder.Property("InputComponent", &AActor::InputComponent, CPF_Transient);
	Builder.Property("RootComponent", &AActor::RootComponent, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient | CPF_Protected);
	Builder.Property("Owner", &AActor::Owner, CPF_Transient | CPF_Protected);
	Builder.Property("OwnedComponents", &AActor::OwnedComponents, CPF_Transient | CPF_Private);
	// The event names must match the NAME_ constants below, because the dispatch looks the
	// functions up by name with a checked find.
	Builder.ImplementableEvent<>("ReceiveBeginPlay", FUNC_Protected, {});
	Builder.ImplementableEvent<float>("ReceiveTick", FUNC_Protected, {"DeltaSeconds"});
}

static const FName NAME_ReceiveBeginPlay(TEXT("ReceiveBeginPlay"));
static const FName NAME_ReceiveTick(TEXT("ReceiveTick"));

// Script events can only be provided by classes made at run time; native classes skip the dispatch.
static bool MayHaveScriptOverrides(const UObject* Object)
{
	return Object->GetClass()->HasAnyClassFlags(CLASS_CompiledFromBlueprint);
}

AActor::AActor() : AActor(FObjectInitializer::Get())
{
}

AActor::AActor(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	// A subclass only has to set bCanEverTick to tick: the start flag is already on, and BeginPlay
	// registers the function.
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	PrimaryActorTick.bCanEverTick = false;
	PrimaryActorTick.bStartWithTickEnabled = true;
	PrimaryActorTick.Target = this;
}

void AActor::ReceiveBeginPlay()
{
	if (MayHaveScriptOverrides(this))
	{
		ProcessEvent(FindFunctionChecked(NAME_ReceiveBeginPlay), nullptr);
	}
}

void AActor::ReceiveTick(float DeltaSeconds)
{
	if (MayHaveScriptOverrides(this))
	{
		// ProcessEvent reads the arguments from this block, so its layout must match the
		// parameters registered for ReceiveTick: a single float.
		struct
		{
			float DeltaSeconds;
		} Parms{DeltaSeconds};
		ProcessEvent(FindFunctionChecked(NAME_ReceiveTick), &Parms);
	}
}

UWorld* AActor::GetWorld() const
{
	// The world is found through the level that is the actor's outer, so an actor whose outer is
	// not a level, such as a class default object, has none.
	if (const ULevel* Level = GetLevel())
	{
		return Level->OwningWorld;
	}
	return nullptr;
}

ULevel* AActor::GetLevel() const
{
	return Cast<ULevel>(GetOuter());
}

void AActor::PostInitializeComponents()
{
}

void AActor::PostLoad()
{
	Super::PostLoad();
}

void AActor::PostSpawnInitialize(const FTransform& SpawnTransform, AActor* InOwner, APawn* InInstigator, bool bDeferConstruction)
{
	// Owner and instigator are set first so that component callbacks and construction can already
	// read them.
	SetOwner(InOwner);
	Instigator = InInstigator;

	if (RootComponent)
	{
		// The class's default relative transform of the root, placed by the spawn transform.
		const FTransform RootTransform(RootComponent->RelativeRotation, RootComponent->RelativeLocation, RootComponent->RelativeScale3D);
		// Done before registration, so components register at their final place. With a root
		// offset of (0,0,50) and an unrotated, unscaled spawn at (100,0,0), the root lands at
		// (100,0,50).
		RootComponent->SetWorldTransform(RootTransform * SpawnTransform);
	}

	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		Component->OnComponentCreated();
	}

	// Registration happens for deferred spawns too; only construction, initialisation and
	// BeginPlay wait for FinishSpawning.
	RegisterAllComponents();
	PostActorCreated();

	if (bDeferConstruction)
	{
		bPendingFinishSpawning = true;
		// Kept so that FinishSpawning can tell whether the caller has changed the transform, and
		// can take this one back out of the root's.
		DeferredSpawnTransform = SpawnTransform;
	}
	else
	{
		// Passing true skips the re-placement in FinishSpawning, as the root was placed above.
		FinishSpawning(SpawnTransform, true);
	}
}

void AActor::FinishSpawning(const FTransform& Transform, bool bIsDefaultTransform)
{
	if (bPendingFinishSpawning && !bIsDefaultTransform && RootComponent && !DeferredSpawnTransform.Equals(Transform))
	{
		// The caller moved the spawn: take the original spawn transform back out of the root's and
		// apply the new one, keeping the class's own relative transform.
		const FTransform TemplateTransform = RootComponent->GetComponentTransform() * DeferredSpawnTransform.Inverse();
		// Continuing the example of a root offset (0,0,50) deferred at (100,0,0): finishing at
		// (200,0,0) gives a template offset of (0,0,50) and a root at (200,0,50). The root's
		// present transform is the starting point, so a move made since the deferred spawn is
		// carried over.
		RootComponent->SetWorldTransform(TemplateTransform * Transform);
	}
	bPendingFinishSpawning = false;
	OnConstruction(GetActorTransform());
	PostActorConstruction();
}

void AActor::PostActorConstruction()
{
	UWorld* World = GetWorld();
	// OnConstruction runs just before this and may have destroyed the actor.
	if (!World || IsPendingKill())
	{
		return;
	}
	// Until the world has initialised its actors this step is left to InitializeActorsForPlay;
	// bActorInitialized keeps it from running twice.
	if (World->AreActorsInitialized() && !bActorInitialized)
	{
		PreInitializeComponents();
		// Each hook may destroy the actor, so the pending-kill test is repeated before every
		// further step.
		if (!IsPendingKill())
		{
			InitializeComponents();
		}
		if (!IsPendingKill())
		{
			PostInitializeComponents();
			// Stays false when PostInitializeComponents destroyed the actor, so RouteEndPlay does
			// not take it for an initialised one.
			bActorInitialized = !IsPendingKill();
		}
	}
	// An actor finished before the world has begun play gets its BeginPlay from
	// UWorld::NotifyBeginPlay instead.
	if (World->HasBegunPlay() && !IsPendingKill())
	{
		DispatchBeginPlay();
	}
}

void AActor::InitializeComponents()
{
	// Unregistered components are passed over. Activation comes before InitializeComponent, so a
	// component that asks for both is already active when it initialises.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (!Component->IsRegistered())
		{
			continue;
		}
		if (Component->bAutoActivate && !Component->IsActive())
		{
			Component->Activate(true);
		}
		if (Component->bWantsInitializeComponent && !Component->HasBeenInitialized())
		{
			Component->InitializeComponent();
		}
	}
}

void AActor::UninitializeComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		// EndPlay and RouteEndPlay both call this during one teardown; the test restricts the work
		// to components that still count as initialised.
		if (Component->HasBeenInitialized())
		{
			Component->UninitializeComponent();
		}
	}
}

void AActor::DispatchBeginPlay()
{
	UWorld* World = GetWorld();
	// Only an actor that has not begun gets through, so a repeated dispatch does nothing.
	if (!World || BeginPlayState != EBeginPlayState::HasNotBegunPlay || bActorIsBeingDestroyed || IsPendingKill())
	{
		return;
	}
	// Leaving HasNotBegunPlay before the call makes a nested DispatchBeginPlay return at once.
	BeginPlayState = EBeginPlayState::BeginningPlay;
	BeginPlay();
	if (BeginPlayState == EBeginPlayState::BeginningPlay)
	{
		BeginPlayState = EBeginPlayState::HasBegunPlay;
	}
}

void AActor::BeginPlay()
{
	// The countdown starts with play. SetLifeSpan also stores its argument in InitialLifeSpan, so
	// a span of 5 set before play begins starts afresh at 5 here; zero means no limit.
	SetLifeSpan(InitialLifeSpan);
	// Components are left out here because the loop below registers the ticks of each one just
	// before its own BeginPlay.
	RegisterAllActorTickFunctions(true, false);

	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		// An earlier BeginPlay in this loop may have begun, unregistered or destroyed a later
		// component, so its state is tested when its turn comes. Components added during the loop
		// are not in the copy and are not visited.
		if (Component->IsRegistered() && !Component->HasBegunPlay() && !Component->IsPendingKill())
		{
			Component->RegisterAllComponentTickFunctions(true);
			Component->BeginPlay();
		}
	}

	// The script event runs after the components have begun, so scripts can use them.
	ReceiveBeginPlay();
	// NOTE: an actor destroyed inside its BeginPlay stays "not begun" so it gets no EndPlay.
	if (!bActorIsBeingDestroyed)
	{
		BeginPlayState = EBeginPlayState::HasBegunPlay;
	}
}

void AActor::Tick(float DeltaSeconds)
{
	// Script ticking hangs on this call: an override of Tick that does not call the base version
	// silences ReceiveTick.
	ReceiveTick(DeltaSeconds);
}

void AActor::TickActor(float DeltaTime, ELevelTick TickType, FActorTickFunction& ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	// The actor may have been destroyed earlier in the same frame, after its tick was already due.
	if (!IsPendingKill() && GetWorld())
	{
		Tick(DeltaTime);
	}
}

void AActor::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (BeginPlayState == EBeginPlayState::HasBegunPlay)
	{
		// Reset before the broadcast, so a listener that ends play again, for instance by
		// destroying the actor, does not cause a second OnEndPlay.
		BeginPlayState = EBeginPlayState::HasNotBegunPlay;
		OnEndPlay.Broadcast(this, uint8(EndPlayReason));
		for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
		{
			if (Component->HasBegunPlay())
			{
				Component->EndPlay(EndPlayReason);
			}
		}
	}
	if (LifeSpanRemaining > 0.f)
	{
		SetLifeSpan(0.f);
	}
	UninitializeComponents();
}

void AActor::RouteEndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (bActorInitialized || HasActorBegunPlay())
	{
		const UWorld* World = GetWorld();
		// An initialised actor that never began still gets EndPlay in a world that has begun, so
		// overrides can clean up; the state test inside EndPlay then holds back OnEndPlay and the
		// component calls.
		if (HasActorBegunPlay() || (World && World->HasBegunPlay()))
		{
			EndPlay(EndPlayReason);
		}
	}
	// Covers actors for which EndPlay was not called, such as those initialised in a world that
	// has not begun play.
	UninitializeComponents();
}

void AActor::Destroyed()
{
	// Play ends first, so OnEndPlay listeners hear of it before OnDestroyed listeners do.
	RouteEndPlay(EEndPlayReason::Destroyed);
	OnDestroyed.Broadcast(this);
}

bool AActor::Destroy(bool bNetForce, bool bShouldModifyLevel)
{
	// A repeated call counts as success, while an actor without a world returns false and is left
	// as it was.
	if (IsPendingKill())
	{
		return true;
	}
	if (UWorld* World = GetWorld())
	{
		return World->DestroyActor(this, bNetForce, bShouldModifyLevel);
	}
	return false;
}

void AActor::SetLifeSpan(float InLifespan)
{
	// Written even for an actor pending kill, and before play has begun; BeginPlay reads it back
	// to start the countdown.
	InitialLifeSpan = InLifespan;
	if (IsPendingKill())
	{
		return;
	}
	if (InLifespan > 0.f)
	{
		LifeSpanRemaining = InLifespan;
		UWorld* World = GetWorld();
		// The flag keeps one entry per actor in the world's list. Calling with 5 and then with 2
		// restarts the countdown at 2 without adding a second entry. Without a world only the
		// remaining time is set.
		if (World && !bInLifeSpanList)
		{
			World->LifeSpanActors.Add(this);
			bInLifeSpanList = true;
		}
	}
	else
	{
		// Zero or a negative span stops the countdown but leaves the list entry and its flag in
		// place, so a later positive span reuses that entry.
		LifeSpanRemaining = 0.f;
	}
}

float AActor::GetLifeSpan() const
{
	return LifeSpanRemaining > 0.f ? LifeSpanRemaining : 0.f;
}

void AActor::LifeSpanExpired()
{
	Destroy();
}

void AActor::SetActorTickEnabled(bool bEnabled)
{
	// Has no effect on an actor whose class never ticks.
	if (PrimaryActorTick.bCanEverTick)
	{
		PrimaryActorTick.SetTickFunctionEnable(bEnabled);
	}
}

bool AActor::IsActorTickEnabled() const
{
	return PrimaryActorTick.IsTickFunctionEnabled();
}

void AActor::SetActorTickInterval(float TickInterval)
{
	PrimaryActorTick.TickInterval = TickInterval;
}

void AActor::RegisterActorTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		if (PrimaryActorTick.bCanEverTick)
		{
			PrimaryActorTick.Target = this;
			// A tick switched on before registration stays on even if bStartWithTickEnabled is
			// false. The reverse does not hold: with that flag true, a tick switched off
			// beforehand is switched on again here.
			PrimaryActorTick.SetTickFunctionEnable(PrimaryActorTick.bStartWithTickEnabled || PrimaryActorTick.IsTickFunctionEnabled());
			PrimaryActorTick.RegisterTickFunction(GetLevel());
		}
	}
	else
	{
		PrimaryActorTick.UnRegisterTickFunction();
	}
}

void AActor::RegisterAllActorTickFunctions(bool bRegister, bool bDoComponents)
{
	RegisterActorTickFunctions(bRegister);
	if (bDoComponents)
	{
		for (UActorComponent* Component : OwnedComponents)
		{
			Component->RegisterAllComponentTickFunctions(bRegister);
		}
	}
}

void AActor::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// Ignored without a message unless both sides can tick, since otherwise there is no order to
	// keep.
	if (PrimaryActorTick.bCanEverTick && PrerequisiteActor && PrerequisiteActor->PrimaryActorTick.bCanEverTick)
	{
		PrimaryActorTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
	}
}

void AActor::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrimaryActorTick.bCanEverTick && PrerequisiteComponent && PrerequisiteComponent->PrimaryComponentTick.bCanEverTick)
	{
		PrimaryActorTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
	}
}

bool AActor::SetRootComponent(USceneComponent* NewRootComponent)
{
	// The root must be one of this actor's own components. Null is accepted and leaves the actor
	// without a transform.
	if (NewRootComponent && NewRootComponent->GetOwner() != this)
	{
		return false;
	}
	RootComponent = NewRootComponent;
	return true;
}

// Registers Component after the parent it is attached to, so its world transform is computed from a
// registered parent.
static void RegisterWithParentsFirst(UActorComponent* Component, UWorld* World, int32 Depth)
{
	// Also ends the recursion: a parent that is already registered, or opts out of automatic
	// registration, is not followed further up.
	if (Component->IsRegistered() || !Component->bAutoRegister || Component->IsPendingKill())
	{
		return;
	}
	if (USceneComponent* Scene = Cast<USceneComponent>(Component))
	{
		USceneComponent* Parent = Scene->GetAttachParent();
		// Parents owned by another actor are left to that actor. The depth limit bounds the
		// recursion should attachments form a loop. For a camera on an arm on the root, asking for
		// the camera registers root, arm and camera in that order.
		if (Parent && Parent->GetOwner() == Component->GetOwner() && Depth < 64)
		{
			RegisterWithParentsFirst(Parent, World, Depth + 1);
		}
	}
	Component->RegisterComponentWithWorld(World);
}

void AActor::RegisterAllComponents()
{
	UWorld* World = GetWorld();
	if (!World)
	{
		return;
	}
	if (RootComponent)
	{
		RegisterWithParentsFirst(RootComponent, World, 0);
	}
	// The root and any parents registered on the way are met again here and return at once.
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		RegisterWithParentsFirst(Component, World, 0);
	}
	PostRegisterAllComponents();
}

void AActor::UnregisterAllComponents()
{
	for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
	{
		if (Component->IsRegistered())
		{
			Component->UnregisterComponent();
		}
	}
	PostUnregisterAllComponents();
}

void AActor::AddOwnedComponent(UActorComponent* Component)
{
	if (Component)
	{
		// Adding the same component twice keeps a single entry, so the loops over the list handle
		// it once.
		OwnedComponents.AddUnique(Component);
	}
}

void AActor::RemoveOwnedComponent(UActorComponent* Component)
{
	OwnedComponents.Remove(Component);
}

TArray<UActorComponent*> AActor::GetComponentsByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	TArray<UActorComponent*> Result;
	UClass* Class = ComponentClass.Get();
	// A null class gives an empty result, not every component.
	if (!Class)
	{
		return Result;
	}
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(Class))
		{
			Result.Add(Component);
		}
	}
	return Result;
}

UActorComponent* AActor::FindComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const
{
	UClass* Class = ComponentClass.Get();
	if (!Class)
	{
		return nullptr;
	}
	// Subclasses match too, and the first match in list order wins.
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->IsA(Class))
		{
			return Component;
		}
	}
	return nullptr;
}

UActorComponent* AActor::FindComponentByName(FName ComponentName) const
{
	for (UActorComponent* Component : OwnedComponents)
	{
		if (Component && Component->GetFName() == ComponentName)
		{
			return Component;
		}
	}
	return nullptr;
}

FBox AActor::GetComponentsBoundingBox(bool bNonColliding) const
{
	FBox Box;
	for (UActorComponent* Component : OwnedComponents)
	{
		const UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
		// Unregistered primitives are left out whatever the argument; bNonColliding only lets in
		// those without collision. With no match the default-constructed box is returned.
		if (Primitive && Primitive->IsRegistered() && (bNonColliding || Primitive->IsCollisionEnabled()))
		{
			Box += Primitive->Bounds.GetBox();
		}
	}
	return Box;
}

FVector AActor::GetActorLocation() const
{
	// The transform lives in the root component alone. This getter and those below fall back to
	// neutral values without one: zero location and rotation, unit scale, world axes.
	return RootComponent ? RootComponent->GetComponentLocation() : FVector::ZeroVector;
}

FRotator AActor::GetActorRotation() const
{
	return RootComponent ? RootComponent->GetComponentRotation() : FRotator::ZeroRotator;
}

FQuat AActor::GetActorQuat() const
{
	return RootComponent ? RootComponent->GetComponentQuat() : FQuat::Identity;
}

FVector AActor::GetActorScale3D() const
{
	return RootComponent ? RootComponent->GetComponentScale() : FVector(1.f, 1.f, 1.f);
}

const FTransform& AActor::GetActorTransform() const
{
	// Returned by reference to the root's own transform, so copy it before moving the actor if the
	// old value is still needed.
	return RootComponent ? RootComponent->GetComponentTransform() : FTransform::Identity;
}

FVector AActor::GetActorForwardVector() const
{
	return RootComponent ? RootComponent->GetForwardVector() : FVector::ForwardVector;
}

FVector AActor::GetActorRightVector() const
{
	return RootComponent ? RootComponent->GetRightVector() : FVector::RightVector;
}

FVector AActor::GetActorUpVector() const
{
	return RootComponent ? RootComponent->GetUpVector() : FVector::UpVector;
}

FVector AActor::GetVelocity() const
{
	return RootComponent ? RootComponent->GetComponentVelocity() : FVector::ZeroVector;
}

bool AActor::SetActorLocation(const FVector& NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		// MoveComponent takes an offset, not a target: going from (100,0,0) to (130,0,0) passes
		// (30,0,0). The current rotation is passed along so that it stays unchanged.
		const FVector Delta = NewLocation - GetActorLocation();
		return RootComponent->MoveComponent(Delta, GetActorQuat(), bSweep, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
	}
	// Reset so that the caller does not read a hit left over from an earlier move.
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
	return false;
}

bool AActor::SetActorRotation(FRotator NewRotation, ETeleportType Teleport)
{
	if (RootComponent)
	{
		// A zero offset turns the actor in place, and no sweep is made.
		return RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, false, nullptr, MOVECOMP_NoFlags, Teleport);
	}
	return false;
}

bool AActor::SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport)
{
	if (RootComponent)
	{
		return RootComponent->MoveComponent(FVector::ZeroVector, NewRotation, false, nullptr, MOVECOMP_NoFlags, Teleport);
	}
	return false;
}

bool AActor::SetActorLocationAndRotation(
	FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		const FVector Delta = NewLocation - GetActorLocation();
		// Location and rotation go in one move, so a sweep or an overlap update does not see a
		// half-applied pose.
		return RootComponent->MoveComponent(Delta, NewRotation, bSweep, OutSweepHitResult, MOVECOMP_NoFlags, Teleport);
	}
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
	return false;
}

void AActor::SetActorScale3D(FVector NewScale3D)
{
	if (RootComponent)
	{
		RootComponent->SetWorldScale3D(NewScale3D);
	}
}

bool AActor::SetActorTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->SetWorldTransform(NewTransform, bSweep, OutSweepHitResult, Teleport);
		// True means only that there was a root to move. A sweep may still have stopped short,
		// which the hit result tells.
		return true;
	}
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
	return false;
}

void AActor::AddActorWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		// The offset is along the world axes, whatever way the actor faces.
		RootComponent->AddWorldOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	}
	else if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
}

void AActor::AddActorWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		RootComponent->AddWorldRotation(DeltaRotation, bSweep, OutSweepHitResult, Teleport);
	}
	else if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
}

void AActor::AddActorLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (RootComponent)
	{
		// The offset is along the root's own axes: with a yaw of 90 degrees, (10,0,0) moves the
		// actor by (0,10,0) in the world.
		RootComponent->AddLocalOffset(DeltaLocation, bSweep, OutSweepHitResult, Teleport);
	}
	else if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult();
	}
}

bool AActor::AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	if (RootComponent && Parent)
	{
		return RootComponent->AttachToComponent(Parent, AttachmentRules, SocketName);
	}
	return false;
}

bool AActor::AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules, FName SocketName)
{
	// An actor cannot be attached to itself. A parent without a root component fails in
	// AttachToComponent, which refuses a null parent.
	if (ParentActor && ParentActor != this)
	{
		return AttachToComponent(ParentActor->GetRootComponent(), AttachmentRules, SocketName);
	}
	return false;
}

void AActor::DetachFromActor(const FDetachmentTransformRules& DetachmentRules)
{
	if (RootComponent)
	{
		RootComponent->DetachFromComponent(DetachmentRules);
	}
}

AActor* AActor::GetAttachParentActor() const
{
	if (RootComponent && RootComponent->GetAttachParent())
	{
		// This is the owner of the component directly above the root, not the top of the
		// attachment chain.
		return RootComponent->GetAttachParent()->GetOwner();
	}
	return nullptr;
}

void AActor::GetAttachedActors(TArray<AActor*>& OutActors) const
{
	OutActors.Reset();
	if (!RootComponent)
	{
		return;
	}
	TArray<USceneComponent*> Descendants;
	// The search is recursive, so if B is attached to this actor and C to B, both are returned.
	RootComponent->GetChildrenComponents(true, Descendants);
	for (USceneComponent* Child : Descendants)
	{
		AActor* ChildOwner = Child->GetOwner();
		// The descendants include this actor's own components, which are skipped; AddUnique lists
		// an actor once even when several of its components are found.
		if (ChildOwner && ChildOwner != this)
		{
			OutActors.AddUnique(ChildOwner);
		}
	}
}

void AActor::SetOwner(AActor* NewOwner)
{
	if (Owner == NewOwner)
	{
		return;
	}
	// An actor cannot own one of its own owners.
	for (AActor* Test = NewOwner; Test; Test = Test->Owner)
	{
		// If A owns B, A.SetOwner(B) walks from B to A and is refused; owning oneself is caught at
		// the first step. This keeps the owner chain free of loops, which IsOwnedBy and this walk
		// need in order to end.
		if (Test == this)
		{
			UE_LOG(LogEngine, Warning, TEXT("SetOwner(): %s cannot be owned by %s, which it owns"), *GetName(), *NewOwner->GetName());
			return;
		}
	}
	if (Owner)
	{
		// Owner and Children mirror each other, so the old owner's list is updated before the link
		// to it is lost.
		Owner->Children.Remove(this);
	}
	Owner = NewOwner;
	if (Owner)
	{
		Owner->Children.AddUnique(this);
	}
}

bool AActor::IsOwnedBy(const AActor* TestOwner) const
{
	// The walk starts at the actor itself, so an actor counts as owned by itself; a null TestOwner
	// gives false.
	for (const AActor* Arg = this; Arg; Arg = Arg->Owner)
	{
		if (Arg == TestOwner)
		{
			return true;
		}
	}
	return false;
}

AController* AActor::GetInstigatorController() const
{
	return Instigator ? Instigator->GetController() : nullptr;
}

float AActor::TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	// The base version changes no health: it announces the amount and returns it as given, leaving
	// the effect to overrides and listeners.
	const float ActualDamage = DamageAmount;
	// An event that names no damage type falls back to the default object of UDamageType, so
	// listeners have one to read.
	const UDamageType* DamageTypeCDO = DamageEvent.DamageTypeClass ? DamageEvent.DamageTypeClass.GetDefaultObject()
																   : GetDefault<UDamageType>();

	// The ClassID test is what makes the downcast below valid. Point damage is announced before
	// the general event, so a listener bound to both hears of one hit twice.
	if (DamageEvent.IsOfType(FPointDamageEvent::ClassID))
	{
		const FPointDamageEvent& PointDamageEvent = static_cast<const FPointDamageEvent&>(DamageEvent);
		if (ActualDamage != 0.f)
		{
			OnTakePointDamage.Broadcast(this, ActualDamage, EventInstigator, PointDamageEvent.HitInfo.ImpactPoint,
				PointDamageEvent.HitInfo.GetComponent(), PointDamageEvent.HitInfo.BoneName, PointDamageEvent.ShotDirection, DamageTypeCDO,
				DamageCauser);
		}
	}

	// Negative amounts (healing) are broadcast too.
	if (ActualDamage != 0.f)
	{
		OnTakeAnyDamage.Broadcast(this, ActualDamage, DamageTypeCDO, EventInstigator, DamageCauser);
		if (EventInstigator)
		{
			// The instigating controller is told last, after the victim's listeners have run.
			EventInstigator->InstigatedAnyDamage(ActualDamage, DamageTypeCDO, this, DamageCauser);
		}
	}
	return ActualDamage;
}

void AActor::SetActorHiddenInGame(bool bNewHidden)
{
	if (bHidden != bNewHidden)
	{
		bHidden = bNewHidden;
		for (UActorComponent* Component : OwnedComponents)
		{
			if (Component->IsRegistered())
			{
				// The components only get marked here; the new visibility reaches the render scene
				// with the end-of-frame updates.
				Component->MarkRenderStateDirty();
			}
		}
	}
}

void AActor::SetActorEnableCollision(bool bNewActorEnableCollision)
{
	if (bActorEnableCollision != bNewActorEnableCollision)
	{
		// Stored before the loop so that the primitives read the new value in their callbacks.
		bActorEnableCollision = bNewActorEnableCollision;
		for (UActorComponent* Component : TArray<UActorComponent*>(OwnedComponents))
		{
			if (UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component))
			{
				Primitive->OnActorEnableCollisionChanged();
			}
		}
	}
}

void AActor::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	// By default the eyes sit at the root and look the way it faces; without a root both outputs
	// are zero.
	OutLocation = GetActorLocation();
	OutRotation = GetActorRotation();
}
