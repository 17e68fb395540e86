#pragma once

#include "EngineModule.h"
#include "Physics/MovementComponent.h"
#include "UObject/Delegates.h"

DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnProjectileBounceDelegate, const FHitResult&, ImpactResult, const FVector&, ImpactVelocity);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnProjectileStopDelegate, const FHitResult&, ImpactResult);

// Flies its updated component (a projectile's root sphere) along Velocity under gravity. Each move
// sweeps the sphere, passing through the component's MoveIgnoreActors. A blocking hit either bounces
// (bShouldBounce: OnProjectileBounce with the hit and the velocity at impact) or stops the projectile
// (OnProjectileStop with the hit); a bounce slower than BounceVelocityStopSimulatingThreshold stops it
// too. Hits carry Location at the sphere's centre at impact and ImpactPoint on the surface.
UCLASS()
class ENGINE_API UProjectileMovementComponent : public UMovementComponent
{
	GENERATED_CLASS(UProjectileMovementComponent, UMovementComponent)
public:
	UProjectileMovementComponent();

	UPROPERTY() float InitialSpeed = 0.f; // > 0: the start velocity's length (along the actor's forward by default)
	UPROPERTY() float MaxSpeed = 0.f;     // 0: no limit
	UPROPERTY() bool bRotationFollowsVelocity = false;
	UPROPERTY() bool bShouldBounce = false;
	UPROPERTY() bool bInitialVelocityInLocalSpace = true; // Velocity at start is in the updated component's frame
	UPROPERTY() float ProjectileGravityScale = 1.f;
	UPROPERTY() float Bounciness = 0.6f;                           // share of the normal speed kept by a bounce
	UPROPERTY() float Friction = 0.2f;                             // share of the tangential speed lost by a bounce
	UPROPERTY() float BounceVelocityStopSimulatingThreshold = 5.f; // cm/s
	UPROPERTY() bool bSweepCollision = true;
	UPROPERTY() bool bForceSubStepping = false;
	UPROPERTY() float MaxSimulationTimeStep = 0.05f;
	UPROPERTY() int32 MaxSimulationIterations = 8;

	UPROPERTY() FOnProjectileBounceDelegate OnProjectileBounce;
	UPROPERTY() FOnProjectileStopDelegate OnProjectileStop;

	virtual void InitializeComponent() override;
	virtual void BeginPlay() override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	virtual float GetMaxSpeed() const override { return MaxSpeed; }
	virtual float GetGravityZ() const override;

	void SetVelocityInLocalSpace(FVector NewVelocity);
	FVector ComputeVelocity(FVector InitialVelocity, float DeltaTime) const;
	FVector ComputeMoveDelta(const FVector& InVelocity, float DeltaTime) const;
	FVector ComputeBounceResult(const FHitResult& Hit, float TimeSlice, const FVector& MoveDelta);
	FVector LimitVelocity(FVector NewVelocity) const;
	bool IsVelocityUnderSimulationThreshold() const;
	// Zero velocity, no updated component, OnProjectileStop(HitResult).
	void StopSimulating(const FHitResult& HitResult);

	virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f, const FVector& MoveDelta = FVector::ZeroVector) override;

private:
	void ApplyInitialVelocity();
	bool IsOwnerGone() const;

	bool bInitialVelocityApplied = false;
	bool bStopped = false;
};
