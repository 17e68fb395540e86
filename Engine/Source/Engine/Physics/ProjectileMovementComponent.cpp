/*
 * Flies a component along a ballistic path, cutting each tick into moves that end at a blocking
 * hit or at the end of the step. TickComponent moves first and updates Velocity afterwards, then
 * HandleImpact either bounces or stops the projectile. The start velocity is prepared once, as
 * soon as there is a component to move. Moves and delegate handlers may destroy the owner or drop
 * the updated component, so both are checked again after each of them.
 */
#include "Physics/ProjectileMovementComponent.h"
#include "UObject/Reflection.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"

REGISTER_DELEGATE(FOnProjectileBounceDelegate, "/Script/Engine");
REGISTER_DELEGATE(FOnProjectileStopDelegate, "/Script/Engine");

REGISTER_CLASS(UProjectileMovementComponent, "/Script/Engine", CLASS_None)
{
	constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property("InitialSpeed", &UProjectileMovementComponent::InitialSpeed, Edit);
	Builder.Property("MaxSpeed", &UProjectileMovementComponent::MaxSpeed, Edit);
	Builder.Property("bRotationFollowsVelocity", &UProjectileMovementComponent::bRotationFollowsVelocity, Edit);
	Builder.Property("bShouldBounce", &UProjectileMovementComponent::bShouldBounce, Edit);
	Builder.Property("bInitialVelocityInLocalSpace", &UProjectileMovementComponent::bInitialVelocityInLocalSpace, Edit);
	Builder.Property("ProjectileGravityScale", &UProjectileMovementComponent::ProjectileGravityScale, Edit);
	Builder.Property("Bounciness", &UProjectileMovementComponent::Bounciness, Edit);
	Builder.Property("Friction", &UProjectileMovementComponent::Friction, Edit);
	Builder.Property("BounceVelocityStopSimulatingThreshold", &UProjectileMovementComponent::BounceVelocityStopSimulatingThreshold, Edit);
	Builder.Property("bSweepCollision", &UProjectileMovementComponent::bSweepCollision, Edit);
	Builder.Property("bForceSubStepping", &UProjectileMovementComponent::bForceSubStepping, Edit);
	Builder.Property("MaxSimulationTimeStep", &UProjectileMovementComponent::MaxSimulationTimeStep, Edit);
	Builder.Property("MaxSimulationIterations", &UProjectileMovementComponent::MaxSimulationIterations, Edit);
	Builder.Property("OnProjectileBounce", &UProjectileMovementComponent::OnProjectileBounce, CPF_BlueprintAssignable);
	Builder.Property("OnProjectileStop", &UProjectileMovementComponent::OnProjectileStop, CPF_BlueprintAssignable);
}

namespace
{
// Ends the loop in TickComponent when only a rounding remainder of the time is left.
constexpr float MinTickTime = 1.e-6f;
}

UProjectileMovementComponent::UProjectileMovementComponent()
{
	// Along the updated component's forward until InitialSpeed gives it a length.
	Velocity = FVector(1.f, 0.f, 0.f);
	bWantsInitializeComponent = true;
}

void UProjectileMovementComponent::InitializeComponent()
{
	Super::InitializeComponent();
	ApplyInitialVelocity();
}

void UProjectileMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	ApplyInitialVelocity();
}

// Called from InitializeComponent, BeginPlay and each tick, because the updated component may be
// set late. The first call that finds one does the work.
void UProjectileMovementComponent::ApplyInitialVelocity()
{
	if (bInitialVelocityApplied || !UpdatedComponent)
	{
		return;
	}
	// Set even when Velocity is zero, so a velocity given later is not rescaled to InitialSpeed.
	bInitialVelocityApplied = true;
	if (Velocity.SizeSquared() > 0.f)
	{
		if (InitialSpeed > 0.f)
		{
			// Only the direction of Velocity counts here: (1, 0, 0) with InitialSpeed 1000 becomes
			// (1000, 0, 0). With InitialSpeed 0 its own length stays.
			Velocity = Velocity.GetSafeNormal() * InitialSpeed;
		}
		// Must come before the rotation below, or the local velocity would be turned by the new
		// rotation instead of the starting one.
		if (bInitialVelocityInLocalSpace)
		{
			SetVelocityInLocalSpace(Velocity);
		}
		if (bRotationFollowsVelocity)
		{
			UpdatedComponent->SetWorldRotation(Velocity.Rotation());
		}
		Velocity = LimitVelocity(Velocity);
		UpdateComponentVelocity();
	}
}

void UProjectileMovementComponent::SetVelocityInLocalSpace(FVector NewVelocity)
{
	if (UpdatedComponent)
	{
		// Leaves out the component's scale, so a scaled projectile keeps its speed.
		Velocity = UpdatedComponent->GetComponentTransform().TransformVectorNoScale(NewVelocity);
	}
}

float UProjectileMovementComponent::GetGravityZ() const
{
	return Super::GetGravityZ() * ProjectileGravityScale;
}

FVector UProjectileMovementComponent::LimitVelocity(FVector NewVelocity) const
{
	return MaxSpeed > 0.f ? NewVelocity.GetClampedToMaxSize(MaxSpeed) : NewVelocity;
}

FVector UProjectileMovementComponent::ComputeVelocity(FVector InitialVelocity, float DeltaTime) const
{
	return LimitVelocity(InitialVelocity + FVector(0.f, 0.f, GetGravityZ()) * DeltaTime);
}

FVector UProjectileMovementComponent::ComputeMoveDelta(const FVector& InVelocity, float DeltaTime) const
{
	// Exact for constant gravity: velocity (1000, 0, 0), gravity -980 and 0.1 s give (100, 0,
	// -4.9). The speed limit is not applied to this distance, only to the velocity from
	// ComputeVelocity.
	return InVelocity * DeltaTime + FVector(0.f, 0.f, GetGravityZ()) * (0.5f * DeltaTime * DeltaTime);
}

bool UProjectileMovementComponent::IsVelocityUnderSimulationThreshold() const
{
	// Compares squares to avoid a root. The test is strict, so a threshold of 0 never stops a
	// projectile.
	return Velocity.SizeSquared() < BounceVelocityStopSimulatingThreshold * BounceVelocityStopSimulatingThreshold;
}

bool UProjectileMovementComponent::IsOwnerGone() const
{
	const AActor* Owner = GetOwner();
	// Also true when the component itself is being removed while its owner lives on.
	return !Owner || Owner->IsPendingKill() || Owner->IsActorBeingDestroyed() || IsPendingKill();
}

FVector UProjectileMovementComponent::ComputeBounceResult(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	(void)TimeSlice;
	(void)MoveDelta;
	FVector NewVelocity = Velocity;
	const FVector Normal = Hit.Normal;
	const float VDotNormal = NewVelocity | Normal;
	// A velocity already leaving the surface is returned unchanged. For (300, 0, -400) on normal
	// (0, 0, 1) with friction 0.2 and bounciness 0.6, the slide (300, 0, 0) shrinks to (240, 0, 0)
	// and 0.6 * 400 is added upwards, giving (240, 0, 240).
	if (VDotNormal <= 0.f)
	{
		// Mirror the part into the surface; friction takes from the part along it, bounciness from the rest.
		const FVector ProjectedNormal = Normal * -VDotNormal;
		NewVelocity += ProjectedNormal;
		NewVelocity *= FMath::Clamp(1.f - Friction, 0.f, 1.f);
		NewVelocity += ProjectedNormal * FMath::Max(Bounciness, 0.f);
		NewVelocity = LimitVelocity(NewVelocity);
	}
	return NewVelocity;
}

void UProjectileMovementComponent::StopSimulating(const FHitResult& HitResult)
{
	bStopped = true;
	Velocity = FVector(0.f, 0.f, 0.f);
	// Runs while the updated component is still set; the next line lets go of it.
	UpdateComponentVelocity();
	SetUpdatedComponent(nullptr);
	// Last, so handlers see the finished state and nothing here is touched if they destroy the
	// owner.
	OnProjectileStop.Broadcast(HitResult);
}

void UProjectileMovementComponent::HandleImpact(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta)
{
	bool bStopSimulating = !bShouldBounce;
	if (bShouldBounce)
	{
		// Kept for the delegate, as the next line overwrites Velocity with the bounced one.
		const FVector ImpactVelocity = Velocity;
		Velocity = ComputeBounceResult(Hit, TimeSlice, MoveDelta);
		OnProjectileBounce.Broadcast(Hit, ImpactVelocity);
		if (IsOwnerGone() || !UpdatedComponent)
		{
			return;
		}
		// A handler may have changed the velocity.
		Velocity = LimitVelocity(Velocity);
		// Tested after the handlers, so a speed they set decides whether the projectile goes on.
		bStopSimulating = IsVelocityUnderSimulationThreshold();
	}
	if (bStopSimulating)
	{
		StopSimulating(Hit);
	}
}

void UProjectileMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	// Before the checks below, so a component assigned since the last tick starts with its proper
	// velocity.
	ApplyInitialVelocity();
	if (ShouldSkipUpdate(DeltaTime) || bStopped || IsOwnerGone())
	{
		return;
	}

	float RemainingTime = DeltaTime;
	int32 Iterations = 0;
	// Each bounce uses up an iteration as well. Time left when they run out is dropped: 0.5 s in
	// substeps of 0.05 with 8 iterations covers only 0.4 s.
	while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && UpdatedComponent && !IsOwnerGone())
	{
		++Iterations;
		// With substepping, 0.12 s and a limit of 0.05 run as 0.05, 0.05 and 0.02.
		const float TimeTick = bForceSubStepping ? FMath::Min(RemainingTime, MaxSimulationTimeStep) : RemainingTime;
		RemainingTime -= TimeTick;

		const FVector OldVelocity = Velocity;
		const FVector MoveDelta = ComputeMoveDelta(OldVelocity, TimeTick);
		// A velocity near zero has no direction to follow, so the present rotation is kept.
		const FQuat NewRotation = bRotationFollowsVelocity && !OldVelocity.IsNearlyZero() ? OldVelocity.Rotation().Quaternion()
																						  : UpdatedComponent->GetComponentQuat();

		FHitResult Hit;
		MoveUpdatedComponent(MoveDelta, NewRotation, bSweepCollision, &Hit);
		if (IsOwnerGone() || !UpdatedComponent)
		{
			return;
		}
		if (!Hit.bBlockingHit)
		{
			Velocity = ComputeVelocity(OldVelocity, TimeTick);
			continue;
		}

		// The velocity at the impact, then what the hit makes of it.
		Velocity = ComputeVelocity(OldVelocity, TimeTick * Hit.Time);
		// Hit.Time is the share of the move done before the hit: a step of 0.1 s hit at 0.25
		// leaves 0.075 s, which goes back to RemainingTime after a bounce.
		const float TimeLeft = TimeTick * (1.f - Hit.Time);
		HandleImpact(Hit, TimeTick * Hit.Time, MoveDelta);
		if (bStopped || IsOwnerGone() || !UpdatedComponent)
		{
			return;
		}
		// Bounced: fly on for the rest of this step.
		RemainingTime += TimeLeft;
	}
	// Publishes the final velocity once per tick. The early returns skip it, and StopSimulating
	// publishes its zero velocity itself.
	UpdateComponentVelocity();
}
