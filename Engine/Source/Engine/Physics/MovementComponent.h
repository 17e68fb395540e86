#pragma once

#include "EngineModule.h"
#include "Components/ActorComponent.h"
#include "Engine/EngineTypes.h"
#include "Physics/HitResult.h"

class USceneComponent;
class UPrimitiveComponent;

// Moves one scene component of its actor (the updated component, by default the root) each tick.
// Moves sweep the updated component's body through the physics scene and stop at blocking hits,
// a little short of the surface so that the next move does not start touching. Units: cm, cm/s, s.
UCLASS()
class ENGINE_API UMovementComponent : public UActorComponent
{
	GENERATED_CLASS(UMovementComponent, UActorComponent)
public:
	UMovementComponent();

	UPROPERTY() USceneComponent* UpdatedComponent = nullptr;
	UPROPERTY() UPrimitiveComponent* UpdatedPrimitive = nullptr; // UpdatedComponent when it is a primitive
	UPROPERTY() FVector Velocity = FVector(0.f, 0.f, 0.f);
	// Take the owner's root component when nothing else was set.
	UPROPERTY() bool bAutoRegisterUpdatedComponent = true;
	// Turn the tick off while there is no updated component.
	UPROPERTY() bool bAutoUpdateTickRegistration = true;

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent);
	virtual void InitializeComponent() override;

	// World gravity, negative: down.
	virtual float GetGravityZ() const;
	// 0: no limit of this component's own.
	virtual float GetMaxSpeed() const { return 0.f; }
	virtual void StopMovementImmediately();
	// Copies Velocity to the updated component (ComponentVelocity).
	virtual void UpdateComponentVelocity();

	// Moves the updated component by Delta and turns it to NewRotation. With bSweep the body is swept
	// and stops at the first blocking hit (OutHit), pulled back a hair. A start inside a body that the
	// move leaves is not a hit. Returns false when there is nothing to move.
	bool MoveUpdatedComponent(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool MoveUpdatedComponent(const FVector& Delta, const FRotator& NewRotation, bool bSweep, FHitResult* OutHit = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	// The same, but a move that starts stuck in a body first pushes out of it and tries again.
	bool SafeMoveUpdatedComponent(
		const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult& OutHit, ETeleportType Teleport = ETeleportType::None);

	// Moves along a surface after a blocking hit with the remaining part (Time) of Delta.
	// Returns the part of that time that was used.
	virtual float SlideAlongSurface(const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false);
	virtual FVector ComputeSlideVector(const FVector& Delta, float Time, const FVector& Normal, const FHitResult& Hit) const;
	// After a second wall: a direction along both, or along the new one.
	virtual void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const;
	virtual void HandleImpact(const FHitResult& Hit, float TimeSlice = 0.f, const FVector& MoveDelta = FVector::ZeroVector);

	FVector GetPenetrationAdjustment(const FHitResult& Hit) const;
	// Moves out of a penetration by Adjustment if the place there is free; true when it moved.
	virtual bool ResolvePenetration(const FVector& Adjustment, const FHitResult& Hit, const FQuat& NewRotation);

	// A little distance kept from what a sweep hits, in cm.
	static constexpr float PullBackDistance = 0.1f;

protected:
	virtual void OnRegister() override;
	bool ShouldSkipUpdate(float DeltaTime) const;
	void UpdateTickRegistration();
};
