#pragma once

#include "EngineModule.h"
#include "UObject/ObjectMacros.h"
#include "UObject/WeakObjectPtr.h"

class UObject;
class ULevel;
class AActor;
class UActorComponent;
class FTickTaskManager;

// The phases of a world tick, run in this order every frame.
enum ETickingGroup : uint8
{
	TG_PrePhysics,     // before the physics scene steps: movement, game logic
	TG_StartPhysics,   // the physics scene starts its step
	TG_DuringPhysics,  // alongside the physics step
	TG_EndPhysics,     // the physics step is complete
	TG_PostPhysics,    // after physics: read final positions
	TG_PostUpdateWork, // after the camera is updated
	TG_LastDemotable,  // where tick functions that depend on later ones end up
	TG_NewlySpawned,   // NOTE: not a phase of its own; tick functions registered during a frame run here
	TG_MAX
};
DECLARE_ENUM(ETickingGroup)

enum ELevelTick
{
	LEVELTICK_TimeOnly = 0, // only time advances
	LEVELTICK_ViewportsOnly = 1,
	LEVELTICK_All = 2,      // the normal game tick
	LEVELTICK_PauseTick = 3 // the world is paused; only tick functions that tick when paused run
};

struct FTickFunction;

struct ENGINE_API FTickPrerequisite
{
	TWeakObjectPtr<UObject> PrerequisiteObject; // the tick function lives inside this object
	FTickFunction* PrerequisiteTickFunction = nullptr;

	FTickFunction* Get() const;
	bool operator==(const FTickPrerequisite& Other) const
	{
		return PrerequisiteTickFunction == Other.PrerequisiteTickFunction && PrerequisiteObject == Other.PrerequisiteObject;
	}
};

// Something the world calls once per frame in its tick group. Copying one copies its settings only:
// a copy is never registered and has no prerequisites.
struct ENGINE_API FTickFunction
{
	// Registered by FActorTickFunction and FActorComponentTickFunction.
	UPROPERTY() ETickingGroup TickGroup = TG_PrePhysics;
	UPROPERTY() bool bTickEvenWhenPaused = false;
	UPROPERTY() bool bCanEverTick = false;         // false: never registered, whatever else is asked
	UPROPERTY() bool bStartWithTickEnabled = true; // the enabled state given at registration (begin play)
	UPROPERTY() bool bAllowTickOnDedicatedServer = true;
	UPROPERTY() float TickInterval = 0.f; // seconds between ticks; 0 ticks every frame

	FTickFunction();
	FTickFunction(const FTickFunction& Other);
	FTickFunction& operator=(const FTickFunction& Other);
	virtual ~FTickFunction();

	// Registration with the tick manager of the level's world. Unregistered functions never run.
	void RegisterTickFunction(ULevel* Level);
	void UnRegisterTickFunction();
	bool IsTickFunctionRegistered() const { return Manager != nullptr; }

	void SetTickFunctionEnable(bool bInEnabled);
	bool IsTickFunctionEnabled() const { return bTickEnabled; }

	// This function will not run in a frame before the prerequisite has run; when the prerequisite is in a
	// later group, this one moves to that group.
	void AddPrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction);
	void RemovePrerequisite(UObject* TargetObject, FTickFunction& TargetTickFunction);
	const TArray<FTickPrerequisite>& GetPrerequisites() const { return Prerequisites; }

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) = 0;
	virtual FString DiagnosticMessage() const { return FString(); }

private:
	friend class FTickTaskManager;

	FTickTaskManager* Manager = nullptr;
	int32 ManagerSlot = INDEX_NONE; // where the manager holds it, so that removal does not search
	bool bTickEnabled = false;      // set at registration from bStartWithTickEnabled (or an earlier SetTickFunctionEnable)
	uint64 LastTickedFrame = 0;     // frame number of the manager when it last ran; 0 never
	float TimeSinceLastTick = 0.f;  // for TickInterval
	TArray<FTickPrerequisite> Prerequisites;
};

// The primary tick of an actor: runs AActor::TickActor. Its settings are reflected, so data classes
// and maps can set them ("PrimaryActorTick": {"TickGroup": "TG_PostPhysics"}).
USTRUCT()
struct ENGINE_API FActorTickFunction : public FTickFunction
{
	GENERATED_STRUCT(FActorTickFunction)

	AActor* Target = nullptr; // NOTE: not copied with the settings

	FActorTickFunction() = default;
	FActorTickFunction(const FActorTickFunction& Other) : FTickFunction(Other) {}
	FActorTickFunction& operator=(const FActorTickFunction& Other)
	{
		FTickFunction::operator=(Other);
		return *this;
	}

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
	virtual FString DiagnosticMessage() const override;
};

// The primary tick of a component: runs UActorComponent::TickComponent. Settings reflected as above.
USTRUCT()
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	GENERATED_STRUCT(FActorComponentTickFunction)

	UActorComponent* Target = nullptr; // NOTE: not copied with the settings

	FActorComponentTickFunction() = default;
	FActorComponentTickFunction(const FActorComponentTickFunction& Other) : FTickFunction(Other) {}
	FActorComponentTickFunction& operator=(const FActorComponentTickFunction& Other)
	{
		FTickFunction::operator=(Other);
		return *this;
	}

	virtual void ExecuteTick(float DeltaTime, ELevelTick TickType) override;
	virtual FString DiagnosticMessage() const override;
};
