/*
 * Places components in a tree and keeps each one's world transform in step with its relative one.
 * The relative location, rotation and scale are the stored truth, and ComponentToWorld is worked
 * out from them and the parent. World-space setters first convert into the parent's space and then
 * use the relative setters. A swept move goes through MoveComponentImpl, which subclasses can
 * override. Changes end in UpdateComponentToWorld, which refreshes the bounds, calls the
 * OnUpdateTransform hook and walks down to the children. AttachParent and the parent's
 * AttachChildren describe the same link from both ends, so they must be changed together.
 */
#include "Components/SceneComponent.h"

#include "Engine/EngineLog.h"
#include "GameFramework/Actor.h"
#include "Physics/HitResult.h"
#include "UObject/Reflection.h"

#include <cstring>

REGISTER_CLASS(USceneComponent, "/Script/Engine", CLASS_None)
{
	// The three relative values are read-only to Blueprints: a plain write changes the property
	// but leaves ComponentToWorld, the bounds and the children as they were until
	// UpdateComponentToWorld runs.
	Builder.Property("RelativeLocation", &USceneComponent::RelativeLocation, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("RelativeRotation", &USceneComponent::RelativeRotation, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("RelativeScale3D", &USceneComponent::RelativeScale3D, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("bAbsoluteLocation", &USceneComponent::bAbsoluteLocation, CPF_Edit);
	Builder.Property("bAbsoluteRotation", &USceneComponent::bAbsoluteRotation, CPF_Edit);
	Builder.Property("bAbsoluteScale", &USceneComponent::bAbsoluteScale, CPF_Edit);
	Builder.Property("bVisible", &USceneComponent::bVisible, CPF_Edit);
	Builder.Property("bHiddenInGame", &USceneComponent::bHiddenInGame, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Mobility", &USceneComponent::Mobility, CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly);
	Builder.Property("BoundsScale", &USceneComponent::BoundsScale, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("ComponentVelocity", &USceneComponent::ComponentVelocity, CPF_Transient);
	Builder.Property("AttachParent", &USceneComponent::AttachParent, CPF_Transient | CPF_Protected);
	Builder.Property("AttachSocketName", &USceneComponent::AttachSocketName, CPF_Transient | CPF_Protected);
	Builder.Property("AttachChildren", &USceneComponent::AttachChildren, CPF_Transient | CPF_Protected);
}

USceneComponent::USceneComponent() : USceneComponent(FObjectInitializer::Get())
{
}

USceneComponent::USceneComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

// Only makes the link: no transform is computed and OnAttachmentChanged is not called. The world
// transform follows in OnRegister. A null InParent clears the attachment.
void USceneComponent::SetupAttachment(USceneComponent* InParent, FName InSocketName)
{
	if (IsRegistered())
	{
		UE_LOG(LogEngine, Warning, TEXT("SetupAttachment on %s after registration; use AttachToComponent"), *GetName());
	}
	// A loop in the tree would make GetAttachmentRoot run forever and the transform update recurse
	// without end, so it is refused before any link is touched.
	if (InParent == this || (InParent && InParent->IsAttachedTo(this)))
	{
		UE_LOG(LogEngine, Warning, TEXT("SetupAttachment: %s cannot be attached to itself or its child"), *GetName());
		return;
	}
	// Leaving the old parent's list first keeps the component from being listed under two parents.
	if (AttachParent && AttachParent != InParent)
	{
		AttachParent->AttachChildren.Remove(this);
	}
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	if (InParent)
	{
		// A parent made from a template (a native subclass's default object is made from its base's)
		// comes with the template's children, which instancing would turn into this very child once
		// more: only components attached to this parent stay listed.
		InParent->AttachChildren.RemoveAll([InParent](const USceneComponent* Child) { return !Child || Child->AttachParent != InParent; });
		InParent->AttachChildren.AddUnique(this);
	}
}

bool USceneComponent::AttachToComponent(USceneComponent* InParent, const FAttachmentTransformRules& AttachmentRules, FName InSocketName)
{
	if (!InParent || InParent == this || InParent->IsAttachedTo(this))
	{
		UE_LOG(LogEngine, Warning, TEXT("AttachToComponent: cannot attach %s to %s"), *GetName(),
			InParent ? *InParent->GetName() : TEXT("None"));
		return false;
	}
	// Already attached there: the rules are not applied again, so SnapToTarget does not move a
	// component that already sits on this parent and socket. The Contains test lets a link that is
	// missing from the parent's list go on and be made in full.
	if (InParent == AttachParent && InSocketName == AttachSocketName && InParent->AttachChildren.Contains(this))
	{
		return true;
	}
	// Copied before the detach below, which recomputes ComponentToWorld from a rotator; the
	// KeepWorld rules need the transform as it was on entry.
	const FTransform OldWorld = ComponentToWorld;
	if (AttachParent)
	{
		DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	}
	// The links come first because ApplyAttachmentRules reads the new parent and socket from them,
	// and the world transform comes after, because the rules only rewrite the relative values.
	AttachParent = InParent;
	AttachSocketName = InSocketName;
	InParent->AttachChildren.AddUnique(this);
	ApplyAttachmentRules(AttachmentRules, OldWorld);
	UpdateComponentToWorld();
	OnAttachmentChanged();
	return true;
}

// Needs AttachParent to be set, and leaves ComponentToWorld for the caller to update. Each part
// has its own rule. With an unrotated, unscaled parent at X 100 and the component at world X 150,
// KeepWorld stores 50, SnapToTarget stores 0 and KeepRelative leaves the value alone.
void USceneComponent::ApplyAttachmentRules(const FAttachmentTransformRules& AttachmentRules, const FTransform& OldWorld)
{
	const FTransform ParentToWorld = AttachParent->GetSocketTransform(AttachSocketName);
	const FTransform RelativeTM = OldWorld.GetRelativeTransform(ParentToWorld);

	switch (AttachmentRules.LocationRule)
	{
		case EAttachmentRule::KeepRelative:
			break;
		case EAttachmentRule::KeepWorld:
			// An absolute part is read back as a world value by CalcNewComponentToWorld, so the
			// world value is stored without conversion. Rotation and scale below do the same.
			RelativeLocation = bAbsoluteLocation ? OldWorld.GetTranslation() : RelativeTM.GetTranslation();
			break;
		case EAttachmentRule::SnapToTarget:
			RelativeLocation = FVector::ZeroVector;
			break;
	}
	switch (AttachmentRules.RotationRule)
	{
		case EAttachmentRule::KeepRelative:
			break;
		case EAttachmentRule::KeepWorld:
			RelativeRotation = bAbsoluteRotation ? OldWorld.Rotator() : RelativeTM.Rotator();
			break;
		case EAttachmentRule::SnapToTarget:
			RelativeRotation = FRotator::ZeroRotator;
			break;
	}
	switch (AttachmentRules.ScaleRule)
	{
		case EAttachmentRule::KeepRelative:
			break;
		case EAttachmentRule::KeepWorld:
			RelativeScale3D = bAbsoluteScale ? OldWorld.GetScale3D() : RelativeTM.GetScale3D();
			break;
		case EAttachmentRule::SnapToTarget:
			RelativeScale3D = FVector(1.f, 1.f, 1.f);
			break;
	}
}

void USceneComponent::DetachFromComponent(const FDetachmentTransformRules& DetachmentRules)
{
	if (!AttachParent)
	{
		return;
	}
	// The link is cut at both ends before the update, which then treats the relative values as
	// world values.
	AttachParent->AttachChildren.Remove(this);
	AttachParent = nullptr;
	AttachSocketName = NAME_None;

	// ComponentToWorld still holds the place under the old parent here, so copying it keeps the
	// component still. Without the copy, a relative X of 50 under a parent at X 100 would turn
	// from world X 150 into world X 50.
	if (DetachmentRules.LocationRule == EDetachmentRule::KeepWorld)
	{
		RelativeLocation = ComponentToWorld.GetTranslation();
	}
	if (DetachmentRules.RotationRule == EDetachmentRule::KeepWorld)
	{
		RelativeRotation = ComponentToWorld.Rotator();
	}
	if (DetachmentRules.ScaleRule == EDetachmentRule::KeepWorld)
	{
		RelativeScale3D = ComponentToWorld.GetScale3D();
	}
	UpdateComponentToWorld();
	OnAttachmentChanged();
}

// Replaces whatever the caller's array held. The component itself is not put in.
void USceneComponent::GetChildrenComponents(bool bIncludeAllDescendants, TArray<USceneComponent*>& Children) const
{
	Children.Reset();
	if (!bIncludeAllDescendants)
	{
		Children = AttachChildren;
		return;
	}
	// Breadth-first over the tree below this component.
	Children = AttachChildren;
	// Num is read again on each pass because the loop appends to the array it walks; the growing
	// tail serves as the queue. The inner loop walks the child's own list, so growth here does not
	// disturb it.
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		for (USceneComponent* Grandchild : Children[Index]->AttachChildren)
		{
			Children.AddUnique(Grandchild);
		}
	}
}

// An index out of range gives null rather than an error.
USceneComponent* USceneComponent::GetChildComponent(int32 ChildIndex) const
{
	return AttachChildren.IsValidIndex(ChildIndex) ? AttachChildren[ChildIndex] : nullptr;
}

// Starts at the parent, so a component does not count as attached to itself; callers that must
// rule that out test for it separately.
bool USceneComponent::IsAttachedTo(const USceneComponent* TestComp) const
{
	if (!TestComp)
	{
		return false;
	}
	// Bounds the walk to 1024 ancestors, so it ends even on a looped chain. An ancestor further up
	// than that is reported as not attached.
	int32 Guard = 0;
	for (const USceneComponent* Comp = AttachParent; Comp && Guard < 1024; Comp = Comp->AttachParent, ++Guard)
	{
		if (Comp == TestComp)
		{
			return true;
		}
	}
	return false;
}

// Returns the component itself when it has no parent. The climb has no step limit and relies on
// the loop checks made when attaching.
USceneComponent* USceneComponent::GetAttachmentRoot() const
{
	const USceneComponent* Top = this;
	while (Top->AttachParent)
	{
		Top = Top->AttachParent;
	}
	return const_cast<USceneComponent*>(Top);
}

// This can be another actor than the component's own owner when the attachment crosses actors.
AActor* USceneComponent::GetAttachmentRootActor() const
{
	return GetAttachmentRoot()->GetOwner();
}

FTransform USceneComponent::GetRelativeTransform() const
{
	return FTransform(GetRelativeRotationQuat(), RelativeLocation, RelativeScale3D);
}

// Returns a reference into this component's cache; a later call after the rotation has changed
// overwrites the value it refers to.
const FQuat& USceneComponent::GetRelativeRotationQuat() const
{
	// NOTE: RelativeRotation is a public property that maps and code write directly, so the cache is
	// checked against it rather than told of changes.
	if (!bRelativeQuatCached || std::memcmp(&CachedRelativeRotator, &RelativeRotation, sizeof(FRotator)) != 0)
	{
		// The test above compares bytes, so 0 and -0 count as different. That costs one more
		// conversion and gives the same rotation.
		CachedRelativeRotator = RelativeRotation;
		CachedRelativeQuat = RelativeRotation.Quaternion();
		bRelativeQuatCached = true;
	}
	return CachedRelativeQuat;
}

// Changes nothing, so it can also be used to find where a planned move would end.
FTransform USceneComponent::CalcNewComponentToWorld(const FTransform& NewRelativeTransform) const
{
	if (!AttachParent)
	{
		return NewRelativeTransform;
	}
	const FTransform ParentToWorld = AttachParent->GetSocketTransform(AttachSocketName);
	// The left transform is applied first. With a parent at (100, 0, 0) turned by yaw 90 and unit
	// scale, a relative location of (10, 0, 0) becomes (100, 10, 0) in the world.
	FTransform NewComponentToWorld = NewRelativeTransform * ParentToWorld;
	// Each absolute part replaces the combined one separately, so a component can follow its
	// parent's location while keeping its own world rotation.
	if (bAbsoluteLocation)
	{
		NewComponentToWorld.SetTranslation(NewRelativeTransform.GetTranslation());
	}
	if (bAbsoluteRotation)
	{
		NewComponentToWorld.SetRotation(NewRelativeTransform.GetRotation());
	}
	if (bAbsoluteScale)
	{
		NewComponentToWorld.SetScale3D(NewRelativeTransform.GetScale3D());
	}
	return NewComponentToWorld;
}

void USceneComponent::UpdateComponentToWorld(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	// The order matters: bounds and the hook read the new ComponentToWorld, and children read it
	// through GetSocketTransform, so they come last.
	ComponentToWorld = CalcNewComponentToWorld(GetRelativeTransform());
	UpdateBounds();
	OnUpdateTransform(UpdateTransformFlags, Teleport);
	PropagateTransformUpdate(UpdateTransformFlags, Teleport);
}

void USceneComponent::PropagateTransformUpdate(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	// Only the children wait. This component's own world transform, bounds and hook have already
	// been updated for each move in the scope.
	if (IsDeferringMovementUpdates())
	{
		bChildUpdatePending = true;
		PendingChildFlags = UpdateTransformFlags;
		PendingChildTeleport = Teleport;
		return;
	}
	// Children move with their parent; a body that moved this component still moves its children.
	const EUpdateTransformFlags ChildFlags = EUpdateTransformFlags(
		(uint8(UpdateTransformFlags) & ~uint8(EUpdateTransformFlags::SkipPhysicsUpdate)) |
		uint8(EUpdateTransformFlags::PropagateFromParent));
	// Walks a copy, so a hook that attaches or detaches components during the pass does not
	// disturb the loop. The parent test skips a child that has left in the meantime.
	for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
	{
		if (Child && Child->AttachParent == this)
		{
			Child->UpdateComponentToWorld(ChildFlags, Teleport);
		}
	}
}

void USceneComponent::EndDeferredMovement()
{
	check(DeferredMovementDepth > 0);
	// Scopes nest: with two open, closing the inner one takes the depth from 2 to 1 and does
	// nothing more; the outer one runs a single pass for all moves made inside.
	if (--DeferredMovementDepth == 0 && bChildUpdatePending)
	{
		// Cleared before the pass, so that an update put off anew while the pass runs is not wiped
		// out afterwards.
		bChildUpdatePending = false;
		PropagateTransformUpdate(PendingChildFlags, PendingChildTeleport);
	}
}

void USceneComponent::OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	(void)UpdateTransformFlags;
	(void)Teleport;
	MarkRenderTransformDirty();
}

void USceneComponent::OnRegister()
{
	Super::OnRegister();
	// AddUnique makes this harmless when SetupAttachment has already listed the component.
	if (AttachParent)
	{
		AttachParent->AttachChildren.AddUnique(this);
	}
	// The parent need not be registered yet: when it registers later, its own update reaches this
	// component through AttachChildren and corrects the transform.
	UpdateComponentToWorld();
}

// The attachment links stay in place, so registering again finds the same parent and children.
void USceneComponent::OnUnregister()
{
	Super::OnUnregister();
}

// The rotator to store for a new rotation: the current one when it already describes that rotation,
// so that values set as rotators (yaw 190) survive a move that does not turn the component.
static FRotator RotatorForQuat(const FRotator& Current, const FQuat& NewRotation)
{
	// A quaternion and its negation describe the same rotation, so both are compared. Yaw 190
	// gives about (0, 0, 0.996, -0.087) and yaw -170 gives (0, 0, -0.996, 0.087), so a stored 190
	// is kept. A turn smaller than the tolerance also leaves the rotator as it was.
	const FQuat CurrentQuat = Current.Quaternion();
	if (CurrentQuat.Equals(NewRotation, 1e-6f) ||
		CurrentQuat.Equals(FQuat(-NewRotation.X, -NewRotation.Y, -NewRotation.Z, -NewRotation.W), 1e-6f))
	{
		return Current;
	}
	return NewRotation.Rotator();
}

void USceneComponent::SetRelativeLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Passing the stored rotator on unchanged avoids a trip through a quaternion, which could come
	// back as other angles.
	SetRelativeLocationAndRotation(NewLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
}

// The other relative location and rotation setters end here. A sweep is turned into a world-space
// move, while a plain move writes the values directly.
void USceneComponent::SetRelativeLocationAndRotation(
	FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	if (bSweep)
	{
		// MoveComponent wants a world delta, so the wanted place is worked out first: from world X
		// 100 to a wanted X 150 the delta is 50.
		const FTransform DesiredWorld = CalcNewComponentToWorld(FTransform(NewRotation, NewLocation, RelativeScale3D));
		MoveComponent(DesiredWorld.GetTranslation() - GetComponentLocation(), DesiredWorld.GetRotation(), true, OutSweepHitResult,
			MOVECOMP_NoFlags, Teleport);
		return;
	}
	// A move without a sweep tests for no hits, so the caller's result is reset, even when nothing
	// moves, rather than left with an older hit.
	if (OutSweepHitResult)
	{
		*OutSweepHitResult = FHitResult(1.f);
	}
	// The compare is with the stored values, not with ComponentToWorld. After a direct write to
	// RelativeLocation, setting the same value here does not refresh the world transform.
	if (NewLocation != RelativeLocation || NewRotation != RelativeRotation)
	{
		RelativeLocation = NewLocation;
		RelativeRotation = NewRotation;
		UpdateComponentToWorld(EUpdateTransformFlags::None, Teleport);
	}
}

void USceneComponent::SetRelativeLocationAndRotation(
	FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// RotatorForQuat hands back the stored rotator for an unchanged rotation, so the overload
	// above sees it as equal and can skip the update.
	SetRelativeLocationAndRotation(NewLocation, RotatorForQuat(RelativeRotation, NewRotation), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetRelativeScale3D(FVector NewScale3D)
{
	if (NewScale3D != RelativeScale3D)
	{
		RelativeScale3D = NewScale3D;
		UpdateComponentToWorld();
	}
}

// Can run two updates through the tree, one for the move and one for the scale, unless a scope
// holds back the children.
void USceneComponent::SetRelativeTransform(
	const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(NewTransform.GetTranslation(), NewTransform.GetRotation(), bSweep, OutSweepHitResult, Teleport);
	SetRelativeScale3D(NewTransform.GetScale3D());
}

void USceneComponent::AddRelativeLocation(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetRelativeLocationAndRotation(RelativeLocation + DeltaLocation, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddRelativeRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The delta on the left turns about the parent's axes; AddLocalRotation puts it on the right
	// to turn about the component's own axes.
	const FQuat NewRelativeQuat = DeltaRotation.Quaternion() * RelativeRotation.Quaternion();
	SetRelativeLocationAndRotation(RelativeLocation, NewRelativeQuat, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The offset is given along the component's own axes and turned into the parent's: at yaw 90,
	// (10, 0, 0) adds (0, 10, 0) to the relative location. Scale is not applied to it.
	const FVector LocalOffset = RelativeRotation.Quaternion().RotateVector(DeltaLocation);
	SetRelativeLocationAndRotation(RelativeLocation + LocalOffset, RelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddLocalRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	const FQuat NewRelativeQuat = RelativeRotation.Quaternion() * DeltaRotation.Quaternion();
	SetRelativeLocationAndRotation(RelativeLocation, NewRelativeQuat, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocation(FVector NewLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FVector NewRelativeLocation = NewLocation;
	if (AttachParent && !bAbsoluteLocation)
	{
		// Undoes the parent's translation, rotation and scale. Under an unrotated parent at X 100
		// with scale 2, world X 150 becomes relative X 25.
		NewRelativeLocation = AttachParent->GetSocketTransform(AttachSocketName).InverseTransformPosition(NewLocation);
	}
	SetRelativeLocation(NewRelativeLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// Here the relative rotation is the world rotation, so the rotator can be stored with its
	// angles as given; otherwise it must be converted through quaternions.
	if (!AttachParent || bAbsoluteRotation)
	{
		SetRelativeRotation(NewRotation, bSweep, OutSweepHitResult, Teleport);
		return;
	}
	SetWorldRotation(NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldRotation(const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FQuat NewRelativeRotation = NewRotation;
	if (AttachParent && !bAbsoluteRotation)
	{
		// The inverse on the left takes the parent's turn off: under a parent at yaw 90, world yaw
		// 120 is stored as relative yaw 30.
		NewRelativeRotation = AttachParent->GetSocketTransform(AttachSocketName).GetRotation().Inverse() * NewRotation;
	}
	SetRelativeRotation(NewRelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldScale3D(FVector NewScale)
{
	FVector NewRelativeScale = NewScale;
	if (AttachParent && !bAbsoluteScale)
	{
		const FVector ParentScale = AttachParent->GetSocketTransform(AttachSocketName).GetScale3D();
		// Worked per axis: a wanted 3 under a parent scale of 2 is stored as 1.5. The safe
		// reciprocal keeps a zero parent scale from causing a division by zero.
		NewRelativeScale = NewScale * FTransform::GetSafeScaleReciprocal(ParentScale);
	}
	SetRelativeScale3D(NewRelativeScale);
}

void USceneComponent::SetWorldLocationAndRotation(
	FVector NewLocation, FRotator NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// The rotator is passed on untouched only when neither part needs the parent; if one does,
	// both go through the quaternion overload.
	if (!AttachParent || (bAbsoluteLocation && bAbsoluteRotation))
	{
		SetRelativeLocationAndRotation(NewLocation, NewRotation, bSweep, OutSweepHitResult, Teleport);
		return;
	}
	SetWorldLocationAndRotation(NewLocation, NewRotation.Quaternion(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldLocationAndRotation(
	FVector NewLocation, const FQuat& NewRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FVector NewRelativeLocation = NewLocation;
	FQuat NewRelativeRotation = NewRotation;
	if (AttachParent)
	{
		// Location and rotation are converted with the same parent transform and set in one call,
		// so the tree is updated once rather than for each part.
		const FTransform ParentToWorld = AttachParent->GetSocketTransform(AttachSocketName);
		if (!bAbsoluteLocation)
		{
			NewRelativeLocation = ParentToWorld.InverseTransformPosition(NewLocation);
		}
		if (!bAbsoluteRotation)
		{
			NewRelativeRotation = ParentToWorld.GetRotation().Inverse() * NewRotation;
		}
	}
	SetRelativeLocationAndRotation(NewRelativeLocation, NewRelativeRotation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::SetWorldTransform(const FTransform& NewTransform, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	FTransform NewRelative = NewTransform;
	if (AttachParent)
	{
		const FTransform ParentToWorld = AttachParent->GetSocketTransform(AttachSocketName);
		// All three parts are converted together, then those marked absolute are put back to their
		// world values, matching how CalcNewComponentToWorld will read them.
		NewRelative = NewTransform.GetRelativeTransform(ParentToWorld);
		if (bAbsoluteLocation)
		{
			NewRelative.SetTranslation(NewTransform.GetTranslation());
		}
		if (bAbsoluteRotation)
		{
			NewRelative.SetRotation(NewTransform.GetRotation());
		}
		if (bAbsoluteScale)
		{
			NewRelative.SetScale3D(NewTransform.GetScale3D());
		}
	}
	// Scale first, so that a sweeping move is made with the final shape.
	SetRelativeScale3D(NewRelative.GetScale3D());
	SetRelativeLocationAndRotation(NewRelative.GetTranslation(), NewRelative.GetRotation(), bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldOffset(FVector DeltaLocation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	SetWorldLocation(GetComponentLocation() + DeltaLocation, bSweep, OutSweepHitResult, Teleport);
}

void USceneComponent::AddWorldRotation(FRotator DeltaRotation, bool bSweep, FHitResult* OutSweepHitResult, ETeleportType Teleport)
{
	// With the delta on the left, the turn is about the world axes, whatever the parent's
	// rotation.
	SetWorldRotation(DeltaRotation.Quaternion() * GetComponentQuat(), bSweep, OutSweepHitResult, Teleport);
}

// The three axis getters use the world rotation alone, so the component's scale does not change
// the length of the result.
FVector USceneComponent::GetForwardVector() const
{
	return ComponentToWorld.GetRotation().GetAxisX();
}

FVector USceneComponent::GetRightVector() const
{
	return ComponentToWorld.GetRotation().GetAxisY();
}

FVector USceneComponent::GetUpVector() const
{
	return ComponentToWorld.GetRotation().GetAxisZ();
}

// Children are placed by this virtual method, so an override that gives a socket its own transform
// also moves what is attached to it.
FTransform USceneComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	(void)InSocketName;
	switch (TransformSpace)
	{
		case RTS_Actor:
			if (const AActor* Owner = GetOwner())
			{
				return ComponentToWorld.GetRelativeTransform(Owner->GetActorTransform());
			}
			// Without an owner there is no actor space, so the world transform is returned
			// instead.
			return ComponentToWorld;
		case RTS_Component:
			return FTransform::Identity;
		case RTS_ParentBoneSpace:
			return GetRelativeTransform();
		case RTS_World:
		default:
			return ComponentToWorld;
	}
}

// Both public overloads are non-virtual; subclasses change how a move is made by overriding
// MoveComponentImpl.
bool USceneComponent::MoveComponent(
	const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
	return MoveComponentImpl(Delta, NewRotation, bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit,
	EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
	// Without a parent the rotator is stored as given (keeps yaw 190 rather than -170).
	if (!bSweep && (!AttachParent || bAbsoluteRotation) && (!AttachParent || bAbsoluteLocation))
	{
		if (OutHit)
		{
			*OutHit = FHitResult(1.f);
		}
		// Here the stored location is a world one, so a world delta can be added directly. This
		// path does not call MoveComponentImpl; a subclass learns of the move through
		// OnUpdateTransform.
		SetRelativeLocationAndRotation(RelativeLocation + Delta, NewRotation, false, nullptr, Teleport);
		return true;
	}
	return MoveComponentImpl(Delta, NewRotation.Quaternion(), bSweep, OutHit, MoveFlags, Teleport);
}

bool USceneComponent::MoveComponentImpl(
	const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
	(void)bSweep;
	(void)MoveFlags;
	if (OutHit)
	{
		*OutHit = FHitResult(1.f);
	}
	// An empty move skips the update and still returns true. The negated form of the same rotation
	// gets past this test, but RotatorForQuat recognises it further down.
	if (Delta.IsZero() && NewRotation.Equals(GetComponentQuat(), 1e-6f))
	{
		return true;
	}
	InternalSetWorldLocationAndRotation(GetComponentLocation() + Delta, NewRotation, false, Teleport);
	return true;
}

// Writes the values without going through MoveComponentImpl, so an override of that can finish its
// move here without calling itself. The result tells whether a stored value changed.
bool USceneComponent::InternalSetWorldLocationAndRotation(
	FVector NewLocation, const FQuat& NewRotation, bool bNoPhysics, ETeleportType Teleport)
{
	FVector NewRelativeLocation = NewLocation;
	FQuat NewRelativeQuat = NewRotation;
	if (AttachParent)
	{
		const FTransform ParentToWorld = AttachParent->GetSocketTransform(AttachSocketName);
		if (!bAbsoluteLocation)
		{
			NewRelativeLocation = ParentToWorld.InverseTransformPosition(NewLocation);
		}
		if (!bAbsoluteRotation)
		{
			NewRelativeQuat = ParentToWorld.GetRotation().Inverse() * NewRotation;
		}
	}
	// Converting through the parent can return the same rotation as different angles; keeping the
	// old rotator stops that from counting as a change.
	const FRotator NewRelativeRotation = RotatorForQuat(RelativeRotation, NewRelativeQuat);
	if (NewRelativeLocation != RelativeLocation || NewRelativeRotation != RelativeRotation)
	{
		RelativeLocation = NewRelativeLocation;
		RelativeRotation = NewRelativeRotation;
		// SkipPhysicsUpdate applies to this component only: the flag is removed before its
		// children are updated, since their bodies still have to follow.
		UpdateComponentToWorld(bNoPhysics ? EUpdateTransformFlags::SkipPhysicsUpdate : EUpdateTransformFlags::None, Teleport);
		return true;
	}
	return false;
}

// A point at the component's location, with no extent and no radius, so BoundsScale has no effect
// in this base version.
FBoxSphereBounds USceneComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector::ZeroVector, 0.f);
}

void USceneComponent::UpdateBounds()
{
	Bounds = CalcBounds(ComponentToWorld);
}

void USceneComponent::SetVisibility(bool bNewVisibility, bool bPropagateToChildren)
{
	if (bVisible != bNewVisibility)
	{
		bVisible = bNewVisibility;
		OnVisibilityChanged();
	}
	// Children are visited even when this component's own flag did not change, so a child that
	// differs is still brought into line. IsVisible looks only at a component's own flags, so
	// without this pass the children stay visible.
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
		{
			Child->SetVisibility(bNewVisibility, true);
		}
	}
}

void USceneComponent::SetHiddenInGame(bool bNewHidden, bool bPropagateToChildren)
{
	if (bHiddenInGame != bNewHidden)
	{
		bHiddenInGame = bNewHidden;
		OnVisibilityChanged();
	}
	// As with visibility, the new value is pushed down the whole tree below, whether or not this
	// component itself changed.
	if (bPropagateToChildren)
	{
		for (USceneComponent* Child : TArray<USceneComponent*>(AttachChildren))
		{
			Child->SetHiddenInGame(bNewHidden, true);
		}
	}
}

void USceneComponent::DestroyComponent(bool bPromoteChildren)
{
	// A repeated call ends here, before the attachments are handled a second time.
	if (IsPendingKill())
	{
		return;
	}
	AActor* Owner = GetOwner();
	USceneComponent* OldParent = AttachParent;
	// A copy, because each attach or detach below removes the child from AttachChildren.
	TArray<USceneComponent*> Children = AttachChildren;
	USceneComponent* NewRoot = nullptr;
	for (USceneComponent* Child : Children)
	{
		// With a parent, promoted children move up to it. Without one they are cut loose in place,
		// and the first that belongs to the same actor is picked as the new root.
		if (bPromoteChildren && OldParent)
		{
			Child->AttachToComponent(OldParent, FAttachmentTransformRules::KeepWorldTransform);
		}
		else
		{
			Child->DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
			if (bPromoteChildren && !NewRoot && Child->GetOwner() == Owner)
			{
				NewRoot = Child;
			}
		}
	}
	DetachFromComponent(FDetachmentTransformRules::KeepWorldTransform);
	if (Owner && Owner->GetRootComponent() == this)
	{
		// Runs even when no child was chosen, so the actor does not keep this component as its
		// root.
		Owner->SetRootComponent(NewRoot);
		if (NewRoot)
		{
			for (USceneComponent* Child : Children)
			{
				// If the root had children B and C of the same actor and D of another, B becomes
				// the root, C is attached to B, and D stays detached where it stood.
				if (Child != NewRoot && Child->GetOwner() == Owner)
				{
					Child->AttachToComponent(NewRoot, FAttachmentTransformRules::KeepWorldTransform);
				}
			}
		}
	}
	// Called last, when no parent or child links to this component any more.
	Super::DestroyComponent(bPromoteChildren);
}
