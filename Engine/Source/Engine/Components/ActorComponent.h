#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"

class AActor;
class UWorld;

// A reusable piece of an actor. Registered with its actor's world while the actor is in play: then it
// may tick, keeps a render state (scene proxy) and a physics state.
UCLASS()
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_CLASS(UActorComponent, UObject)
public:
	UActorComponent();
	explicit UActorComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() FActorComponentTickFunction PrimaryComponentTick;
	UPROPERTY() TArray<FName> ComponentTags;
	UPROPERTY() bool bAutoActivate = false;
	UPROPERTY() bool bAutoRegister = true; // registered with its actor's other components
	UPROPERTY() bool bWantsInitializeComponent = false;

	virtual UWorld* GetWorld() const override;
	AActor* GetOwner() const { return OwnerPrivate; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(OwnerPrivate);
	}

	// Registration: creates the render and physics state and the tick function (once play has begun).
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	void ReregisterComponent();
	bool IsRegistered() const { return bRegistered; }
	// Unregisters, leaves the owner and marks the component for collection.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	virtual void OnComponentCreated() {}
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) { (void)bDestroyingHierarchy; }

	// Play.
	virtual void InitializeComponent();
	virtual void UninitializeComponent();
	bool HasBeenInitialized() const { return bHasBeenInitialized; }
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }

	// Ticking.
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction);
	void SetComponentTickEnabled(bool bEnabled);
	bool IsComponentTickEnabled() const;
	void SetComponentTickInterval(float TickInterval);
	void SetTickGroup(ETickingGroup NewTickGroup);
	void AddTickPrerequisiteActor(AActor* PrerequisiteActor);
	void AddTickPrerequisiteComponent(UActorComponent* PrerequisiteComponent);
	virtual void RegisterComponentTickFunctions(bool bRegister);
	void RegisterAllComponentTickFunctions(bool bRegister);

	// Activation.
	virtual void Activate(bool bReset = false);
	virtual void Deactivate();
	void SetActive(bool bNewActive, bool bReset = false);
	bool IsActive() const { return bIsActive; }

	// Render state: a dirty render state is rebuilt (a new scene proxy) and a dirty transform sent at
	// the end of the frame.
	void MarkRenderStateDirty();
	void MarkRenderTransformDirty();
	void MarkRenderDynamicDataDirty();
	bool IsRenderStateCreated() const { return bRenderStateCreated; }
	bool IsRenderStateDirty() const { return bRenderStateDirty; }
	bool IsRenderTransformDirty() const { return bRenderTransformDirty; }
	void RecreateRenderState_Concurrent();
	// Sends what is dirty now rather than at the end of the frame.
	void DoDeferredRenderUpdates_Concurrent();

	// Physics state: bodies in the world's physics scene.
	void CreatePhysicsState();
	void DestroyPhysicsState();
	void RecreatePhysicsState();
	bool IsPhysicsStateCreated() const { return bPhysicsStateCreated; }
	virtual bool ShouldCreatePhysicsState() const { return false; }
	virtual bool HasValidPhysicsState() const { return false; }

	bool ComponentHasTag(FName Tag) const { return ComponentTags.Contains(Tag); }

	// Script events with no native body.
	UFUNCTION(BlueprintImplementableEvent) void ReceiveBeginPlay();
	UFUNCTION(BlueprintImplementableEvent) void ReceiveTick(float DeltaSeconds);

protected:
	virtual void OnRegister();
	virtual void OnUnregister();
	virtual void CreateRenderState_Concurrent();
	virtual void SendRenderTransform_Concurrent();
	virtual void SendRenderDynamicData_Concurrent();
	virtual void DestroyRenderState_Concurrent();
	virtual void OnCreatePhysicsState();
	virtual void OnDestroyPhysicsState();
	virtual bool ShouldCreateRenderState() const { return false; }

	bool bRenderStateCreated = false;
	bool bPhysicsStateCreated = false;

private:
	friend class AActor;
	friend class UWorld;

	AActor* OwnerPrivate = nullptr;
	UWorld* WorldPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bHasBeenInitialized = false;
	bool bIsActive = false;
	bool bRenderStateDirty = false;
	bool bRenderTransformDirty = false;
	bool bRenderDynamicDataDirty = false;
	bool bMarkedForEndOfFrameUpdate = false;
};
