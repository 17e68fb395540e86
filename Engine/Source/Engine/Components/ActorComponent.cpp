/*
 * Carries a component through its life: joining its owner at construction, registering with a
 * world, taking part in play, and leaving again. Registration stores the world, then builds the
 * render and physics states, and also starts ticking and play if the owner is already playing.
 * Render changes only set dirty flags and queue the component with the world;
 * DoDeferredRenderUpdates_Concurrent later turns the flags into a rebuild or smaller updates. The
 * state flags guard the transitions, so overrides of the virtual hooks have to keep them correct.
 */
#include "Components/ActorComponent.h"

#include "Engine/Level.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UActorComponent, "/Script/Engine", CLASS_DefaultToInstanced)
{
	Builder.Property("PrimaryComponentTick", &UActorComponent::PrimaryComponentTick, CPF_Edit);
	Builder.Property("ComponentTags", &UActorComponent::ComponentTags, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bAutoActivate", &UActorComponent::bAutoActivate, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bAutoRegister", &UActorComponent::bAutoRegister, CPF_None);
	Builder.Property("bWantsInitializeComponent", &UActorComponent::bWantsInitializeComponent, CPF_None);
	Builder.ImplementableEvent<>("ReceiveBeginPlay", FUNC_Protected, {});
	Builder.ImplementableEvent<float>("ReceiveTick", FUNC_Protected, {"DeltaSeconds"});
}

static const FName NAME_ComponentReceiveBeginPlay(TEXT("ReceiveBeginPlay"));
static const FName NAME_ComponentReceiveTick(TEXT("ReceiveTick"));

UActorComponent::UActorComponent() : UActorComponent(FObjectInitializer::Get())
{
}

UActorComponent::UActorComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryComponentTick.TickGroup = TG_DuringPhysics;
	// Ticking is opt-in: while this stays false, SetComponentTickEnabled and tick registration do
	// nothing.
	PrimaryComponentTick.bCanEverTick = false;
	PrimaryComponentTick.bStartWithTickEnabled = true;
	PrimaryComponentTick.Target = this;

	// The object system sets the outer before any constructor runs, so the owner is known here.
	OwnerPrivate = GetTypedOuter<AActor>();
	if (OwnerPrivate)
	{
		OwnerPrivate->AddOwnedComponent(this);
	}
}

void UActorComponent::ReceiveBeginPlay()
{
	// The event has no native body, so only classes compiled from a Blueprint look it up and run
	// it; on other classes the call does nothing.
	if (GetClass()->HasAnyClassFlags(CLASS_CompiledFromBlueprint))
	{
		ProcessEvent(FindFunctionChecked(NAME_ComponentReceiveBeginPlay), nullptr);
	}
}

void UActorComponent::ReceiveTick(float DeltaSeconds)
{
	if (GetClass()->HasAnyClassFlags(CLASS_CompiledFromBlueprint))
	{
		// ProcessEvent reads the arguments from raw memory, so this struct has to match the
		// event's declared parameters, here a single float.
		struct
		{
			float DeltaSeconds;
		} Parms{DeltaSeconds};
		ProcessEvent(FindFunctionChecked(NAME_ComponentReceiveTick), &Parms);
	}
}

UWorld* UActorComponent::GetWorld() const
{
	if (WorldPrivate)
	{
		return WorldPrivate;
	}
	// Before registration there is no stored world, so the owner's is used; with no owner either,
	// the result is null.
	return OwnerPrivate ? OwnerPrivate->GetWorld() : nullptr;
}

void UActorComponent::RegisterComponent()
{
	AActor* Owner = GetOwner();
	// An owner that is not in a level, or no owner at all, leaves the component unregistered
	// without an error.
	if (Owner && Owner->GetLevel())
	{
		RegisterComponentWithWorld(Owner->GetWorld());
	}
}

void UActorComponent::RegisterComponentWithWorld(UWorld* InWorld)
{
	// A repeated call, a null world, a template or a component pending kill is ignored, so callers
	// need not check first.
	if (bRegistered || !InWorld || IsPendingKill() || IsTemplate())
	{
		return;
	}
	AActor* Owner = GetOwner();
	if (Owner && Owner->IsPendingKill())
	{
		return;
	}
	WorldPrivate = InWorld;
	// Set before OnRegister and the state creation, because CreatePhysicsState refuses to work on
	// an unregistered component.
	bRegistered = true;
	OnRegister();

	if (ShouldCreateRenderState())
	{
		CreateRenderState_Concurrent();
	}
	CreatePhysicsState();

	// A component added to an actor that is already playing joins play at once.
	if (Owner && Owner->HasActorBegunPlay() && !bHasBegunPlay)
	{
		if (bAutoActivate && !bIsActive)
		{
			Activate(true);
		}
		if (bWantsInitializeComponent && !bHasBeenInitialized)
		{
			InitializeComponent();
		}
		// Comes after Activate, so a tick enabled by activation is seen as enabled, and before
		// BeginPlay, so BeginPlay can still turn the tick off.
		RegisterAllComponentTickFunctions(true);
		BeginPlay();
	}
}

void UActorComponent::UnregisterComponent()
{
	if (!bRegistered)
	{
		return;
	}
	// Ticking stops first, before the states a tick could use are torn down.
	RegisterAllComponentTickFunctions(false);
	DestroyPhysicsState();
	if (bRenderStateCreated)
	{
		DestroyRenderState_Concurrent();
	}
	if (WorldPrivate)
	{
		// Drops any queued render update, so the world does not come back to a component that has
		// left it.
		WorldPrivate->ClearComponentEndOfFrameUpdate(this);
	}
	// Runs while bRegistered and WorldPrivate are still set, so an override can still reach the
	// world.
	OnUnregister();
	bRegistered = false;
	WorldPrivate = nullptr;
}

void UActorComponent::ReregisterComponent()
{
	if (bRegistered)
	{
		// UnregisterComponent clears WorldPrivate, so the world has to be saved first.
		UWorld* World = WorldPrivate;
		UnregisterComponent();
		RegisterComponentWithWorld(World);
	}
}

void UActorComponent::DestroyComponent(bool bPromoteChildren)
{
	(void)bPromoteChildren;
	if (IsPendingKill())
	{
		return;
	}
	// Teardown order: play ends while the component is still registered, then it unregisters,
	// uninitializes, and notifies while the owner still lists it. It is marked pending kill last,
	// which makes a later call return at the top.
	if (bHasBegunPlay)
	{
		EndPlay(EEndPlayReason::Destroyed);
	}
	if (bRegistered)
	{
		UnregisterComponent();
	}
	if (bHasBeenInitialized)
	{
		UninitializeComponent();
	}
	OnComponentDestroyed(false);
	if (OwnerPrivate)
	{
		OwnerPrivate->RemoveOwnedComponent(this);
	}
	MarkPendingKill();
}

void UActorComponent::OnRegister()
{
}

void UActorComponent::OnUnregister()
{
}

void UActorComponent::InitializeComponent()
{
	// An override has to keep this flag set, normally by calling the base, or DestroyComponent
	// will skip UninitializeComponent.
	bHasBeenInitialized = true;
}

void UActorComponent::UninitializeComponent()
{
	bHasBeenInitialized = false;
}

void UActorComponent::BeginPlay()
{
	// The script event runs before the flag is set, so HasBegunPlay still returns false inside it.
	ReceiveBeginPlay();
	bHasBegunPlay = true;
}

void UActorComponent::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	(void)EndPlayReason;
	bHasBegunPlay = false;
}

void UActorComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	(void)TickType;
	(void)ThisTickFunction;
	ReceiveTick(DeltaTime);
}

void UActorComponent::SetComponentTickEnabled(bool bEnabled)
{
	if (PrimaryComponentTick.bCanEverTick)
	{
		PrimaryComponentTick.SetTickFunctionEnable(bEnabled);
	}
}

bool UActorComponent::IsComponentTickEnabled() const
{
	return PrimaryComponentTick.IsTickFunctionEnabled();
}

void UActorComponent::SetComponentTickInterval(float TickInterval)
{
	PrimaryComponentTick.TickInterval = TickInterval;
}

void UActorComponent::SetTickGroup(ETickingGroup NewTickGroup)
{
	PrimaryComponentTick.TickGroup = NewTickGroup;
}

void UActorComponent::AddTickPrerequisiteActor(AActor* PrerequisiteActor)
{
	// The ordering is added only if both sides can ever tick; otherwise the request is silently
	// dropped.
	if (PrimaryComponentTick.bCanEverTick && PrerequisiteActor && PrerequisiteActor->PrimaryActorTick.bCanEverTick)
	{
		PrimaryComponentTick.AddPrerequisite(PrerequisiteActor, PrerequisiteActor->PrimaryActorTick);
	}
}

void UActorComponent::AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent)
{
	if (PrimaryComponentTick.bCanEverTick && PrerequisiteComponent && PrerequisiteComponent->PrimaryComponentTick.bCanEverTick)
	{
		PrimaryComponentTick.AddPrerequisite(PrerequisiteComponent, PrerequisiteComponent->PrimaryComponentTick);
	}
}

void UActorComponent::RegisterComponentTickFunctions(bool bRegister)
{
	if (bRegister)
	{
		if (PrimaryComponentTick.bCanEverTick && bRegistered && !IsTemplate())
		{
			PrimaryComponentTick.Target = this;
			// Keeps a tick that was already enabled: with bStartWithTickEnabled false but Activate
			// called earlier, the result is still enabled.
			PrimaryComponentTick.SetTickFunctionEnable(
				PrimaryComponentTick.bStartWithTickEnabled || PrimaryComponentTick.IsTickFunctionEnabled());
			AActor* Owner = GetOwner();
			// An actor ticks before its components.
			if (Owner && Owner->PrimaryActorTick.bCanEverTick)
			{
				PrimaryComponentTick.AddPrerequisite(Owner, Owner->PrimaryActorTick);
			}
			// A component without an owner ticks with the persistent level of its world.
			ULevel* Level = Owner ? Owner->GetLevel() : (WorldPrivate ? WorldPrivate->PersistentLevel : nullptr);
			PrimaryComponentTick.RegisterTickFunction(Level);
		}
	}
	else
	{
		PrimaryComponentTick.UnRegisterTickFunction();
	}
}

void UActorComponent::RegisterAllComponentTickFunctions(bool bRegister)
{
	RegisterComponentTickFunctions(bRegister);
}

void UActorComponent::Activate(bool bReset)
{
	// With bReset an already active component goes through this again, which turns its tick back
	// on if it had been disabled separately.
	if (bReset || !bIsActive)
	{
		bIsActive = true;
		SetComponentTickEnabled(true);
	}
}

void UActorComponent::Deactivate()
{
	if (bIsActive)
	{
		bIsActive = false;
		SetComponentTickEnabled(false);
	}
}

void UActorComponent::SetActive(bool bNewActive, bool bReset)
{
	if (bNewActive)
	{
		Activate(bReset);
	}
	else
	{
		Deactivate();
	}
}

void UActorComponent::MarkRenderStateDirty()
{
	// Without a render state there is nothing to refresh, and a flag already set means the request
	// is pending, so it is not queued twice.
	if (bRegistered && bRenderStateCreated && !bRenderStateDirty)
	{
		bRenderStateDirty = true;
		if (WorldPrivate)
		{
			WorldPrivate->MarkComponentForEndOfFrameUpdate(this);
		}
	}
}

void UActorComponent::MarkRenderTransformDirty()
{
	if (bRegistered && bRenderStateCreated && !bRenderTransformDirty)
	{
		bRenderTransformDirty = true;
		if (WorldPrivate)
		{
			WorldPrivate->MarkComponentForEndOfFrameUpdate(this);
		}
	}
}

void UActorComponent::MarkRenderDynamicDataDirty()
{
	if (bRegistered && bRenderStateCreated && !bRenderDynamicDataDirty)
	{
		bRenderDynamicDataDirty = true;
		if (WorldPrivate)
		{
			WorldPrivate->MarkComponentForEndOfFrameUpdate(this);
		}
	}
}

void UActorComponent::RecreateRenderState_Concurrent()
{
	if (bRenderStateCreated)
	{
		DestroyRenderState_Concurrent();
	}
	// Checked again after the destroy, so a component that no longer wants a render state ends up
	// without one.
	if (bRegistered && ShouldCreateRenderState())
	{
		CreateRenderState_Concurrent();
	}
}

void UActorComponent::DoDeferredRenderUpdates_Concurrent()
{
	// A rebuild replaces the whole render state, so separate transform and dynamic data updates
	// would be redundant.
	if (bRenderStateDirty)
	{
		RecreateRenderState_Concurrent();
	}
	else
	{
		if (bRenderTransformDirty)
		{
			SendRenderTransform_Concurrent();
		}
		if (bRenderDynamicDataDirty)
		{
			SendRenderDynamicData_Concurrent();
		}
	}
	// Cleared here as well as in the hooks, because a rebuild that creates no new state never
	// reaches CreateRenderState_Concurrent and a flag left set would block later marks.
	bRenderStateDirty = false;
	bRenderTransformDirty = false;
	bRenderDynamicDataDirty = false;
}

void UActorComponent::CreateRenderState_Concurrent()
{
	bRenderStateCreated = true;
	bRenderStateDirty = false;
	bRenderTransformDirty = false;
	bRenderDynamicDataDirty = false;
}

void UActorComponent::SendRenderTransform_Concurrent()
{
	bRenderTransformDirty = false;
}

void UActorComponent::SendRenderDynamicData_Concurrent()
{
	bRenderDynamicDataDirty = false;
}

void UActorComponent::DestroyRenderState_Concurrent()
{
	bRenderStateCreated = false;
}

void UActorComponent::CreatePhysicsState()
{
	// Safe to repeat: an existing state is kept, and RecreatePhysicsState must therefore destroy
	// before it creates.
	if (!bPhysicsStateCreated && bRegistered && ShouldCreatePhysicsState())
	{
		OnCreatePhysicsState();
	}
}

void UActorComponent::DestroyPhysicsState()
{
	if (bPhysicsStateCreated)
	{
		OnDestroyPhysicsState();
	}
}

void UActorComponent::RecreatePhysicsState()
{
	DestroyPhysicsState();
	CreatePhysicsState();
}

void UActorComponent::OnCreatePhysicsState()
{
	// DestroyPhysicsState tests this flag, so an override has to leave it set once its state
	// exists.
	bPhysicsStateCreated = true;
}

void UActorComponent::OnDestroyPhysicsState()
{
	bPhysicsStateCreated = false;
}
