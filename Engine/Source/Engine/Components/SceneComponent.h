#pragma once

#include "EngineModule.h"
#include "Components/ActorComponent.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Transform.h"

struct FHitResult;

enum EMoveComponentFlags : uint8
{
	MOVECOMP_NoFlags = 0,
	MOVECOMP_IgnoreBases = 1 << 0, // ignore what the component stands on
	MOVECOMP_SkipPhysicsMove = 1 << 1,
	MOVECOMP_NeverIgnoreBlockingOverlaps = 1 << 2,
	MOVECOMP_DisableBlockingOverlapDispatch = 1 << 3
};

enum class EUpdateTransformFlags : uint8
{
	None = 0,
	SkipPhysicsUpdate = 1 << 0,  // the body moved the component; do not move the body back
	PropagateFromParent = 1 << 1 // the update comes from the parent moving
};

enum ERelativeTransformSpace : uint8
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
	RTS_ParentBoneSpace
};

// A component with a transform. Its world transform (ComponentToWorld) is its relative transform
// combined with its parent's world transform, kept up to date through the attachment tree whenever
// any transform above it changes. Units: centimetres and degrees.
UCLASS()
class ENGINE_API USceneComponent : public UActorComponent
{
	GENERATED_CLASS(USceneComponent, UActorComponent)
public:
	USceneComponent();
	explicit USceneComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() FVector RelativeLocation = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FRotator RelativeRotation = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() FVector RelativeScale3D = FVector(1.f, 1.f, 1.f);
	// Taken as world values, whatever the parent.
	UPROPERTY() bool bAbsoluteLocation = false;
	UPROPERTY() bool bAbsoluteRotation = false;
	UPROPERTY() bool bAbsoluteScale = false;
	UPROPERTY() bool bVisible = true;
	UPROPERTY() bool bHiddenInGame = false;
	UPROPERTY() EComponentMobility::Type Mobility = EComponentMobility::Movable;
	UPROPERTY() float BoundsScale = 1.f; // scales the extents and radius that CalcBounds reports
	// Velocity of this component in cm/s, kept by whatever moves it (a movement component).
	UPROPERTY() FVector ComponentVelocity = FVector(0.f, 0.f, 0.f);
	// World bounds, updated with the transform.
	FBoxSphereBounds Bounds;

	// Attachment. SetupAttachment is for constructors (before registration); AttachToComponent for
	// later, with rules for what to keep.
	void SetupAttachment(USceneComponent* InParent, FName InSocketName = NAME_None);
	bool AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName = NAME_None);
	void DetachFromComponent(const FDetachmentTransformRules& DetachmentRules);
	USceneComponent* GetAttachParent() const { return AttachParent; }
	FName GetAttachSocketName() const { return AttachSocketName; }
	const TArray<USceneComponent*>& GetAttachChildren() const { return AttachChildren; }
	void GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const;
	int32 GetNumChildrenComponents() const { return AttachChildren.Num(); }
	USceneComponent* GetChildComponent(int32 ChildIndex) const;
	bool IsAttachedTo(const USceneComponent* TestComp) const;
	USceneComponent* GetAttachmentRoot() const;
	AActor* GetAttachmentRootActor() const;

	// Relative transform.
	void SetRelativeLocation(
		FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(
		FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetRelativeScale3D(FVector NewScale3D);
	void SetRelativeTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	FTransform GetRelativeTransform() const;
	void AddRelativeLocation(
		FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddRelativeRotation(
		FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddLocalOffset(
		FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddLocalRotation(
		FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	// World transform.
	void SetWorldLocation(
		FVector NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(
		FRotator NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldRotation(const FQuat& NewRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetWorldScale3D(FVector NewScale);
	void SetWorldLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void SetWorldTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void AddWorldOffset(
		FVector DeltaLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	void AddWorldRotation(
		FRotator DeltaRotation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);

	const FTransform& GetComponentTransform() const { return ComponentToWorld; }
	const FTransform& GetComponentToWorld() const { return ComponentToWorld; }
	FVector GetComponentLocation() const { return ComponentToWorld.GetLocation(); }
	FRotator GetComponentRotation() const { return ComponentToWorld.Rotator(); }
	FQuat GetComponentQuat() const { return ComponentToWorld.GetRotation(); }
	FVector GetComponentScale() const { return ComponentToWorld.GetScale3D(); }
	FVector GetForwardVector() const;
	FVector GetRightVector() const;
	FVector GetUpVector() const;
	FVector GetComponentVelocity() const { return ComponentVelocity; }

	// Sockets: this layer has none, so every socket is the component itself.
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const;
	FVector GetSocketLocation(FName InSocketName) const { return GetSocketTransform(InSocketName).GetLocation(); }
	virtual bool DoesSocketExist(FName InSocketName) const
	{
		(void)InSocketName;
		return false;
	}

	// Moves by Delta to NewRotation. A sweep stops at the first blocking hit (primitive components
	// with collision); a move without sweep teleports. Returns false when it did not move at all.
	bool MoveComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);
	bool MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		EMoveComponentFlags MoveFlags = MOVECOMP_NoFlags, ETeleportType Teleport = ETeleportType::None);

	// Recomputes the world transform from the relative one and the parent's, then the children's.
	void UpdateComponentToWorld(
		EUpdateTransformFlags UpdateTransformFlags = EUpdateTransformFlags::None, ETeleportType Teleport = ETeleportType::None);

	// Bounds in world space for the given local-to-world transform; a point at the origin by default.
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const;
	virtual void UpdateBounds();

	void SetMobility(EComponentMobility::Type NewMobility) { Mobility = NewMobility; }
	bool IsMovable() const { return Mobility == EComponentMobility::Movable; }

	void SetVisibility(bool bNewVisibility, bool bPropagateToChildren = false);
	void SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren = false);
	bool IsVisible() const { return bVisible && !bHiddenInGame; }

	virtual void DestroyComponent(bool bPromoteChildren = false) override;

	// Inside an FScopedMovementUpdate of this component its children follow it only when the scope ends.
	bool IsDeferringMovementUpdates() const { return DeferredMovementDepth > 0; }

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
	// After the world transform changed: primitives move their body and render transform here.
	virtual void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport);
	virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
		EMoveComponentFlags MoveFlags, ETeleportType Teleport);
	virtual void OnAttachmentChanged() {}
	virtual void OnVisibilityChanged() { MarkRenderStateDirty(); }

	// The world transform this relative transform would give under the current parent.
	FTransform CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const;
	// Sets the relative location and rotation that give this world location and rotation.
	bool InternalSetWorldLocationAndRotation(FVector NewLocation, const FQuat& NewRotation, bool bNoPhysics, ETeleportType Teleport);

	UPROPERTY() USceneComponent* AttachParent = nullptr;
	UPROPERTY() FName AttachSocketName;
	UPROPERTY() TArray<USceneComponent*> AttachChildren;

	FTransform ComponentToWorld;

private:
	void PropagateTransformUpdate(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport);
	// RelativeRotation as a quaternion, made again only when the rotator differs in any bit from the one
	// it was made from: most components never turn against their parent, but move with it every frame.
	const FQuat& GetRelativeRotationQuat() const;
	void ApplyAttachmentRules(const FAttachmentTransformRules& AttachmentRules, const FTransform& OldWorld);

	friend class FScopedMovementUpdate;
	void BeginDeferredMovement() { ++DeferredMovementDepth; }
	void EndDeferredMovement();

	int32 DeferredMovementDepth = 0;
	// The children's update put off by a scope, with the flags and teleport of the last move in it.
	bool bChildUpdatePending = false;
	EUpdateTransformFlags PendingChildFlags = EUpdateTransformFlags::None;
	ETeleportType PendingChildTeleport = ETeleportType::None;

	mutable FRotator CachedRelativeRotator;
	mutable FQuat CachedRelativeQuat;
	mutable bool bRelativeQuatCached = false;
};
