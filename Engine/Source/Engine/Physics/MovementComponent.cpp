/*
 * Moves a component through the world for movement classes, stopping at what blocks it, pushing it
 * out of bodies it overlaps and sliding it along walls. Registration and initialization choose the
 * component and cache its primitive form, which sweeps need. MoveUpdatedComponent does the single
 * move, SafeMoveUpdatedComponent adds a push-out and a second try, and SlideAlongSurface builds on
 * that for up to two slides. The hit result is the shared state between these steps: each move
 * overwrites it, so values needed later are copied first.
 */
#include "Physics/MovementComponent.h"
#include "UObject/Reflection.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Physics/PhysScene.h"

REGISTER_CLASS(UMovementComponent, "/Script/Engine", CLASS_Abstract)
{
	Builder.Property("UpdatedComponent", &UMovementComponent::UpdatedComponent, CPF_Transient | CPF_BlueprintVisible);
	Builder.Property("UpdatedPrimitive", &UMovementComponent::UpdatedPrimitive, CPF_Transient | CPF_BlueprintVisible);
	Builder.Property("Velocity", &UMovementComponent::Velocity, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bAutoRegisterUpdatedComponent", &UMovementComponent::bAutoRegisterUpdatedComponent, CPF_Edit);
	Builder.Property("bAutoUpdateTickRegistration", &UMovementComponent::bAutoUpdateTickRegistration, CPF_Edit);
	Builder.Function(
		"StopMovementImmediately", &UMovementComponent::StopMovementImmediately, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
}

UMovementComponent::UMovementComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	bWantsInitializeComponent = true;
}

// The cast leaves UpdatedPrimitive null for a component without collision geometry; such a
// component still moves, but is never swept. Set the component through here, so that the cached
// primitive and the tick state stay in step with it.
void UMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	UpdatedComponent = NewUpdatedComponent;
	UpdatedPrimitive = Cast<UPrimitiveComponent>(NewUpdatedComponent);
	UpdateTickRegistration();
}

void UMovementComponent::OnRegister()
{
	Super::OnRegister();
	// An updated component named in a constructor or by a file still needs its caches set.
	USceneComponent* Target = UpdatedComponent;
	if (!Target && bAutoRegisterUpdatedComponent && GetOwner())
	{
		Target = GetOwner()->GetRootComponent();
	}
	SetUpdatedComponent(Target);
}

void UMovementComponent::InitializeComponent()
{
	Super::InitializeComponent();
	// The same lookup as in OnRegister, so a root component the owner gained in between is still
	// picked up. A component already chosen is kept.
	USceneComponent* Target = UpdatedComponent;
	if (!Target && bAutoRegisterUpdatedComponent && GetOwner())
	{
		Target = GetOwner()->GetRootComponent();
	}
	SetUpdatedComponent(Target);
}

void UMovementComponent::UpdateTickRegistration()
{
	if (bAutoUpdateTickRegistration)
	{
		// Ticks only while there is something to move. With the flag off, the tick state is left
		// to others.
		SetComponentTickEnabled(UpdatedComponent != nullptr);
	}
}

bool UMovementComponent::ShouldSkipUpdate(float DeltaTime) const
{
	return !UpdatedComponent || DeltaTime <= 0.f || (UpdatedComponent->Mobility != EComponentMobility::Movable);
}

float UMovementComponent::GetGravityZ() const
{
	const UWorld* World = GetWorld();
	// Without a world, fall back to about earth gravity in cm/s².
	return World ? World->GetGravityZ() : -980.f;
}

void UMovementComponent::StopMovementImmediately()
{
	// Zero Velocity first, since the next call copies it to the component.
	Velocity = FVector(0.f, 0.f, 0.f);
	UpdateComponentVelocity();
}

void UMovementComponent::UpdateComponentVelocity()
{
	if (UpdatedComponent)
	{
		UpdatedComponent->ComponentVelocity = Velocity;
	}
}

bool UMovementComponent::MoveUpdatedComponent(
	const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	return MoveUpdatedComponent(Delta, NewRotation.Quaternion(), bSweep, OutHit, Teleport);
}

// Returns false only when there is no component. A move that is blocked at once still returns true
// and still applies the rotation, so callers must read OutHit.Time to learn how far it got.
bool UMovementComponent::MoveUpdatedComponent(
	const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, ETeleportType Teleport)
{
	if (!UpdatedComponent)
	{
		if (OutHit)
		{
			*OutHit = FHitResult(1.f);
		}
		return false;
	}
	const FVector Start = UpdatedComponent->GetComponentLocation();
	FVector End = Start + Delta;
	FHitResult Hit(Start, End);

	const UWorld* World = GetWorld();
	FPhysScene* Scene = World ? World->GetPhysicsScene() : nullptr;
	// A move with almost no Delta, such as a pure rotation, is not swept. This test also keeps
	// Length above zero for the division below.
	if (bSweep && UpdatedPrimitive && Scene && !Delta.IsNearlyZero(1.e-6f))
	{
		// The tag is looked up in the name table once, not on every move.
		static const FName MoveTag(TEXT("MoveComponent"));
		FCollisionQueryParams Params(MoveTag, false);
		Params.AddIgnoredActors(UpdatedPrimitive->MoveIgnoreActors);
		Params.AddIgnoredComponents(UpdatedPrimitive->MoveIgnoreComponents);
		FHitResult SweepHit;
		if (Scene->ComponentSweepSingle(SweepHit, UpdatedPrimitive, Start, End, NewRotation, Params))
		{
			// Leaving what the move starts in is free; going deeper is blocked where it stands.
			const bool bMovingOut = SweepHit.bStartPenetrating && (Delta | SweepHit.Normal) > 0.f;
			// When moving out, Hit keeps Time 1 and no block, so the full Delta is applied.
			if (!bMovingOut)
			{
				Hit = SweepHit;
				const float Length = Delta.Size();
				// Stops short of the surface by a fixed distance, turned into a fraction of the
				// move. With a pull-back of 0.1, a 100 cm move that hits at 0.5 ends at 0.499, or
				// 49.9 cm. The clamp keeps a very near hit from moving the component backwards.
				const float Time = Hit.bStartPenetrating ? 0.f : FMath::Clamp(Hit.Time - PullBackDistance / Length, 0.f, 1.f);
				Hit.Time = Time;
				// Location and Distance below are recomputed from the shortened move, so the hit
				// describes where the component really stands.
				End = Start + Delta * Time;
				Hit.Location = End;
				Hit.Distance = (End - Start).Size();
			}
		}
	}
	// Placed without a sweep, because the path has been tested above.
	UpdatedComponent->SetWorldLocationAndRotation(End, NewRotation, false, nullptr, Teleport);
	if (OutHit)
	{
		*OutHit = Hit;
	}
	return true;
}

// Depth 2 with Normal (0, 0, 1) gives (0, 0, 2.125). A hit that did not start inside something
// gives zero, so it adds nothing to a sum of adjustments.
FVector UMovementComponent::GetPenetrationAdjustment(const FHitResult& Hit) const
{
	if (!Hit.bStartPenetrating)
	{
		return FVector(0.f, 0.f, 0.f);
	}
	// A little more than the depth, so the shape ends clear of the surface.
	return Hit.Normal * (Hit.PenetrationDepth + 0.125f);
}

bool UMovementComponent::ResolvePenetration(const FVector& ProposedAdjustment, const FHitResult& Hit, const FQuat& NewRotation)
{
	(void)Hit;
	const UWorld* World = GetWorld();
	FPhysScene* Scene = World ? World->GetPhysicsScene() : nullptr;
	if (!UpdatedComponent || !UpdatedPrimitive || !Scene || ProposedAdjustment.IsZero())
	{
		return false;
	}
	static const FName ResolveTag(TEXT("ResolvePenetration"));
	FCollisionQueryParams Params(ResolveTag, false);
	Params.AddIgnoredActors(UpdatedPrimitive->MoveIgnoreActors);
	const FVector Start = UpdatedComponent->GetComponentLocation();

	// Push out of every body that overlaps there, the adjustments added, up to a few rounds.
	FVector Adjustment = ProposedAdjustment;
	for (int32 Attempt = 0; Attempt < 4; ++Attempt)
	{
		TArray<FHitResult> Penetrations;
		// Each round tests the start position plus the whole sum so far, and the component itself
		// stays put until a free place is found.
		if (!Scene->ComponentOverlapBlocking(Penetrations, UpdatedPrimitive, Start + Adjustment, NewRotation, Params))
		{
			UpdatedComponent->SetWorldLocationAndRotation(Start + Adjustment, NewRotation, false, nullptr, ETeleportType::TeleportPhysics);
			return true;
		}
		for (const FHitResult& Penetration : Penetrations)
		{
			// If (0, 0, 2.125) still overlaps a wall by 1 along X, the next round tries (1.125, 0,
			// 2.125).
			Adjustment += GetPenetrationAdjustment(Penetration);
		}
	}
	// Still stuck: a swept move out along the adjustment gets as far as it can.
	FHitResult SweepHit;
	MoveUpdatedComponent(Adjustment, NewRotation, true, &SweepHit, ETeleportType::TeleportPhysics);
	// Success here means the component moved noticeably, not that it is free of overlap.
	return !UpdatedComponent->GetComponentLocation().Equals(Start, 1.e-3f);
}

bool UMovementComponent::SafeMoveUpdatedComponent(
	const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport)
{
	if (!UpdatedComponent)
	{
		OutHit = FHitResult(1.f);
		return false;
	}
	bool bMoved = MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
	if (OutHit.bStartPenetrating && UpdatedComponent)
	{
		const FVector Adjustment = GetPenetrationAdjustment(OutHit);
		// Once pushed out, the whole Delta is tried again from the new place and OutHit describes
		// that second move. If the push fails, OutHit keeps the first hit.
		if (ResolvePenetration(Adjustment, OutHit, NewRotation))
		{
			bMoved |= MoveUpdatedComponent(Delta, NewRotation, bSweep, &OutHit, Teleport);
		}
	}
	return bMoved;
}

FVector UMovementComponent::ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const
{
	(void)Hit;
	// Removes the part of Delta that runs along Normal, which must have unit length, and scales
	// the rest. Delta (10, 0, -10) on a floor with Normal (0, 0, 1) and Time 0.5 gives (5, 0, 0).
	return (Delta - Normal * (Delta | Normal)) * Time;
}

float UMovementComponent::SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact)
{
	if (!Hit.bBlockingHit || !UpdatedComponent)
	{
		return 0.f;
	}
	float PercentTimeApplied = 0.f;
	// Copied because a caller may pass Hit.Normal itself, and the move below overwrites Hit.
	const FVector OldHitNormal = Normal;
	FVector SlideDelta = ComputeSlideVector(Delta, Time, Normal, Hit);
	// A head-on hit leaves no sideways part, so there is nothing to slide and the result is 0.
	if ((SlideDelta | Delta) > 0.f)
	{
		const FQuat Rotation = UpdatedComponent->GetComponentQuat();
		SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
		// Saved before the second slide replaces Hit; both the sum and the time passed to
		// HandleImpact need it.
		const float FirstHitPercent = Hit.Time;
		PercentTimeApplied = FirstHitPercent;
		if (Hit.IsValidBlockingHit())
		{
			if (bHandleImpact)
			{
				HandleImpact(Hit, FirstHitPercent * Time, SlideDelta);
			}
			// Turns SlideDelta into what is left of the slide, already scaled by the unused time
			// and bent to suit both walls.
			TwoWallAdjust(SlideDelta, Hit, OldHitNormal);
			if (!SlideDelta.IsNearlyZero(1.e-3f) && (SlideDelta | Delta) > 0.f)
			{
				SafeMoveUpdatedComponent(SlideDelta, Rotation, true, Hit);
				// The second slide covers only the remainder: 0.6 of the first and then 0.5 of the
				// second give 0.6 + 0.5 * 0.4 = 0.8.
				const float SecondHitPercent = Hit.Time * (1.f - FirstHitPercent);
				PercentTimeApplied += SecondHitPercent;
				if (bHandleImpact && Hit.bBlockingHit)
				{
					HandleImpact(Hit, SecondHitPercent * Time, SlideDelta);
				}
			}
		}
		return FMath::Clamp(PercentTimeApplied, 0.f, 1.f);
	}
	return 0.f;
}

void UMovementComponent::TwoWallAdjust(FVector& OutDelta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
	FVector Delta = OutDelta;
	const FVector HitNormal = Hit.Normal;
	if ((OldHitNormal | HitNormal) <= 0.f)
	{
		// A corner of 90 degrees or less: move along the crease.
		const FVector DesiredDir = Delta;
		// The cross product of the two normals runs along both walls. For walls facing exactly
		// opposite ways it is zero, and so is the resulting move.
		const FVector NewDir = (HitNormal ^ OldHitNormal).GetSafeNormal();
		// Keeps the part of Delta along the crease for the unused time. With normals (1, 0, 0) and
		// (0, 1, 0), Delta (-3, 0, 4) and a hit at 0.25, the result is (0, 0, 3).
		Delta = NewDir * ((Delta | NewDir) * (1.f - Hit.Time));
		if ((DesiredDir | Delta) < 0.f)
		{
			Delta = -Delta;
		}
	}
	else
	{
		const FVector DesiredDir = Delta;
		// The walls meet at a wider angle, so the new wall alone can guide the rest of the move.
		Delta = ComputeSlideVector(Delta, 1.f - Hit.Time, HitNormal, Hit);
		if ((Delta | DesiredDir) <= 0.f)
		{
			Delta = FVector(0.f, 0.f, 0.f);
		}
		else if (FMath::Abs((HitNormal | OldHitNormal) - 1.f) < KINDA_SMALL_NUMBER)
		{
			// The same wall again: nudge off it.
			Delta += HitNormal * 0.01f;
		}
	}
	OutDelta = Delta;
}

// Does nothing at this level. SlideAlongSurface calls it after a blocked slide with the share of
// time that slide used and the delta it attempted.
void UMovementComponent::HandleImpact(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	(void)Hit;
	(void)TimeSlice;
	(void)MoveDelta;
}
