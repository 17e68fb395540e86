/*
 * Ties the tick functions of actors and components to the tick manager of their world, and turns
 * each run into a TickActor or TickComponent call. Registration goes from a level to its world's
 * FTickTaskManager; the Manager pointer doubles as the registered flag, and the destructor takes
 * the function out again. ExecuteTick scales the frame time by the actor's CustomTimeDilation
 * before passing it on. The settings are also listed for reflection, once per concrete struct.
 */
#include "Engine/EngineBaseTypes.h"

#include "Components/ActorComponent.h"
#include "Engine/Level.h"
#include "Engine/TickTaskManager.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "UObject/Reflection.h"

// The names carry no values, so they stand in the order of ETickingGroup from 0; a new group goes
// in at the same place in both. TG_MAX is left out.
REGISTER_ENUM(ETickingGroup, "/Script/Engine",
	{"TG_PrePhysics", "TG_StartPhysics", "TG_DuringPhysics", "TG_EndPhysics", "TG_PostPhysics", "TG_PostUpdateWork", "TG_LastDemotable",
		"TG_NewlySpawned"});

// The settings are members of the FTickFunction base, yet both concrete structs list them: a new
// one has to be added to both lists, and to the copy constructor and assignment below.
REGISTER_STRUCT(FActorTickFunction, "/Script/Engine")
{
	Builder.Property("TickGroup", &FActorTickFunction::TickGroup, CPF_Edit);
	Builder.Property("bTickEvenWhenPaused", &FActorTickFunction::bTickEvenWhenPaused, CPF_Edit);
	Builder.Property("bCanEverTick", &FActorTickFunction::bCanEverTick, CPF_Edit);
	Builder.Property("bStartWithTickEnabled", &FActorTickFunction::bStartWithTickEnabled, CPF_Edit);
	Builder.Property("bAllowTickOnDedicatedServer", &FActorTickFunction::bAllowTickOnDedicatedServer, CPF_Edit);
	Builder.Property("TickInterval", &FActorTickFunction::TickInterval, CPF_Edit);
}

REGISTER_STRUCT(FActorComponentTickFunction, "/Script/Engine")
{
	Builder.Property("TickGroup", &FActorComponentTickFunction::TickGroup, CPF_Edit);
	Builder.Property("bTickEvenWhenPaused", &FActorComponentTickFunction::bTickEvenWhenPaused, CPF_Edit);
	Builder.Property("bCanEverTick", &FActorComponentTickFunction::bCanEverTick, CPF_Edit);
	Builder.Property("bStartWithTickEnabled", &FActorComponentTickFunction::bStartWithTickEnabled, CPF_Edit);
	Builder.Property("bAllowTickOnDedicatedServer", &FActorComponentTickFunction::bAllowTickOnDedicatedServer, CPF_Edit);
	Builder.Property("TickInterval", &FActorComponentTickFunction::TickInterval, CPF_Edit);
}

FTickFunction* FTickPrerequisite::Get() const
{
	// The weak pointer guards the raw one: the tick function is part of the object, so its address
	// is dead once the object is.
	return PrerequisiteObject.IsValid() ? PrerequisiteTickFunction : nullptr;
}

FTickFunction::FTickFunction() = default;

FTickFunction::FTickFunction(const FTickFunction& Other)
	: TickGroup(Other.TickGroup), bTickEvenWhenPaused(Other.bTickEvenWhenPaused), bCanEverTick(Other.bCanEverTick),
	  bStartWithTickEnabled(Other.bStartWithTickEnabled), bAllowTickOnDedicatedServer(Other.bAllowTickOnDedicatedServer),
	  TickInterval(Other.TickInterval)
{
}

// The target keeps its own Manager, slot, enabled state and prerequisites; only the settings are
// replaced.
FTickFunction& FTickFunction::operator=(const FTickFunction& Other)
{
	TickGroup = Other.TickGroup;
	bTickEvenWhenPaused = Other.bTickEvenWhenPaused;
	bCanEverTick = Other.bCanEverTick;
	bStartWithTickEnabled = Other.bStartWithTickEnabled;
	bAllowTickOnDedicatedServer = Other.bAllowTickOnDedicatedServer;
	TickInterval = Other.TickInterval;
	return *this;
}

FTickFunction::~FTickFunction()
{
	// The derived part is already destroyed here, so the manager must not call ExecuteTick or
	// DiagnosticMessage while removing.
	UnRegisterTickFunction();
}

void FTickFunction::RegisterTickFunction(ULevel* Level)
{
	// A second registration, a null level or a level without a world is silently ignored.
	if (Manager || !Level)
	{
		return;
	}
	UWorld* World = Level->OwningWorld;
	if (!World)
	{
		return;
	}
	Manager = &World->GetTickTaskManager();
	TimeSinceLastTick = -1.f;
	Manager->AddTickFunction(this);
}

void FTickFunction::UnRegisterTickFunction()
{
	if (Manager)
	{
		// Clearing Manager afterwards makes a second call do nothing, which lets the destructor
		// call this unconditionally.
		Manager->RemoveTickFunction(this);
		Manager = nullptr;
	}
}

void FTickFunction::SetTickFunctionEnable(bool bInEnabled)
{
	if (bInEnabled && !bTickEnabled)
	{
		// Same starting value as at registration: time counted before the function was disabled is
		// forgotten. Enabling an enabled function keeps the running count.
		TimeSinceLastTick = -1.f;
	}
	bTickEnabled = bInEnabled;
}

void FTickFunction::AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction)
{
	// A function waiting for itself could never run, so that request is dropped.
	if (!TargetObject || &TargetTickFunction == this)
	{
		return;
	}
	FTickPrerequisite Prerequisite;
	Prerequisite.PrerequisiteObject = TargetObject;
	Prerequisite.PrerequisiteTickFunction = &TargetTickFunction;
	Prerequisites.AddUnique(Prerequisite);
}

void FTickFunction::RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction)
{
	FTickPrerequisite Prerequisite;
	Prerequisite.PrerequisiteObject = TargetObject;
	Prerequisite.PrerequisiteTickFunction = &TargetTickFunction;
	Prerequisites.Remove(Prerequisite);
}

void FActorTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	// The actor may have been destroyed since it was registered. With a DeltaTime of 0.02 and a
	// CustomTimeDilation of 0.5, TickActor gets 0.01.
	if (Target && !Target->IsPendingKill())
	{
		Target->TickActor(DeltaTime * Target->CustomTimeDilation, TickType, *this);
	}
}

FString FActorTickFunction::DiagnosticMessage() const
{
	return Target ? Target->GetName() + TEXT("[TickActor]") : FString(TEXT("[TickActor]"));
}

void FActorComponentTickFunction::ExecuteTick(float DeltaTime, ELevelTick TickType)
{
	if (Target && Target->IsRegistered() && !Target->IsPendingKill())
	{
		const AActor* Owner = Target->GetOwner();
		// The dilation comes from the owning actor, or is 1 without an owner.
		const float Dilation = Owner ? Owner->CustomTimeDilation : 1.f;
		Target->TickComponent(DeltaTime * Dilation, TickType, this);
	}
}

FString FActorComponentTickFunction::DiagnosticMessage() const
{
	return Target ? Target->GetName() + TEXT("[TickComponent]") : FString(TEXT("[TickComponent]"));
}
