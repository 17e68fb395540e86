#pragma once

#include "EngineModule.h"
#include "Physics/PawnMovementComponent.h"

class ACharacter;
class UCapsuleComponent;

UENUM()
enum EMovementMode : uint8
{
	MOVE_None,
	MOVE_Walking,
	MOVE_NavWalking,
	MOVE_Falling,
	MOVE_Swimming,
	MOVE_Flying,
	MOVE_Custom,
	MOVE_MAX
};
DECLARE_ENUM(EMovementMode)

// What is under a character's capsule.
struct ENGINE_API FFindFloorResult
{
	bool bBlockingHit = false;   // something is below within reach
	bool bWalkableFloor = false; // and it can be walked on
	float FloorDist = 0.f;       // from the capsule's bottom to the floor, cm
	FHitResult HitResult;

	bool IsWalkableFloor() const { return bBlockingHit && bWalkableFloor; }
	void Clear() { *this = FFindFloorResult(); }
};

// Walks and falls a character's capsule. Each tick it consumes the pawn's movement input (or the
// velocity path following requested), accelerates towards it up to MaxWalkSpeed, brakes without it,
// and moves the capsule by sweeps: sliding along walls, stepping up ledges up to MaxStepHeight,
// keeping a small gap above the floor, falling under gravity when there is no walkable floor and
// landing on one. Other pawns block it through their capsules' responses.
UCLASS()
class ENGINE_API UCharacterMovementComponent : public UPawnMovementComponent
{
	GENERATED_CLASS(UCharacterMovementComponent, UPawnMovementComponent)
public:
	UCharacterMovementComponent();

	UPROPERTY() float GravityScale = 1.f;
	UPROPERTY() float MaxStepHeight = 45.f;
	UPROPERTY() float JumpZVelocity = 420.f;
	UPROPERTY() float GroundFriction = 8.f;
	UPROPERTY() float MaxWalkSpeed = 600.f;
	UPROPERTY() float MaxAcceleration = 2048.f;
	UPROPERTY() float BrakingDecelerationWalking = 2048.f;
	UPROPERTY() float BrakingDecelerationFalling = 0.f;
	UPROPERTY() float BrakingFrictionFactor = 2.f; // braking uses GroundFriction times this
	UPROPERTY() float AirControl = 0.05f;          // share of the input acceleration while falling
	UPROPERTY() float MaxFallSpeed = 4000.f;       // cm/s: terminal speed
	UPROPERTY() bool bOrientRotationToMovement = false;
	UPROPERTY() bool bUseControllerDesiredRotation = false;
	UPROPERTY() FRotator RotationRate = FRotator(0.f, 360.f, 0.f); // degrees per second
	UPROPERTY() bool bRequestedMoveUseAcceleration = true;
	UPROPERTY() EMovementMode DefaultLandMovementMode = MOVE_Walking;

	UPROPERTY() EMovementMode MovementMode = MOVE_None;

	void SetWalkableFloorAngle(float InWalkableFloorAngle); // degrees
	float GetWalkableFloorAngle() const { return WalkableFloorAngle; }
	float GetWalkableFloorZ() const { return WalkableFloorZ; }

	virtual void SetUpdatedComponent(USceneComponent* NewUpdatedComponent) override;
	virtual void BeginPlay() override;
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

	void SetMovementMode(EMovementMode NewMovementMode);
	virtual bool IsMovingOnGround() const override;
	virtual bool IsFalling() const override;
	virtual float GetMaxSpeed() const override;
	virtual float GetGravityZ() const override;
	float GetMaxAcceleration() const { return MaxAcceleration; }
	float GetMaxBrakingDeceleration() const;
	FVector GetCurrentAcceleration() const { return Acceleration; }
	ACharacter* GetCharacterOwner() const { return CharacterOwner; }

	virtual void StopMovementImmediately() override;
	virtual void RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed) override;
	virtual void StopActiveMovement() override;
	virtual FVector GetActorFeetLocation() const override;

	// Leaves the ground with JumpZVelocity; false when not walking.
	bool DoJump();

	// One tick of movement (what TickComponent runs after consuming input).
	void PerformMovement(float DeltaTime);

	// Sweeps down from the capsule at CapsuleLocation as far as the floor can be.
	void FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const;
	bool IsWalkable(const FHitResult& Hit) const;

	const FFindFloorResult& GetCurrentFloor() const { return CurrentFloor; }

	virtual float SlideAlongSurface(
		const FVector& Delta, float Time, const FVector& Normal, FHitResult& Hit, bool bHandleImpact = false) override;
	virtual void TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const override;

	// Floor gap kept under the capsule, cm.
	static constexpr float MinFloorDist = 1.9f;
	static constexpr float MaxFloorDist = 2.4f;

protected:
	void PhysWalking(float DeltaTime, int32 Iterations);
	void PhysFalling(float DeltaTime, int32 Iterations);
	void CalcVelocity(float DeltaTime, float Friction, float BrakingDeceleration);
	void ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration);
	void MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds);
	bool StepUp(const FVector& Delta, const FHitResult& Hit);
	void AdjustFloorHeight();
	bool IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const;
	void ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations);
	void PhysicsRotation(float DeltaTime);
	void StartFalling(float RemainingTime, int32 Iterations);
	bool ApplyRequestedMove(float DeltaTime, float MaxAccel, float MaxSpeed, float Friction, float BrakingDeceleration);

	UCapsuleComponent* GetCapsule() const;
	float CapsuleRadius() const;
	float CapsuleHalfHeight() const;

	UPROPERTY() ACharacter* CharacterOwner = nullptr;
	UPROPERTY() float WalkableFloorAngle = 44.765f;
	UPROPERTY() float WalkableFloorZ = 0.71f;

	FVector Acceleration = FVector(0.f, 0.f, 0.f);
	FFindFloorResult CurrentFloor;
	FVector RequestedVelocity = FVector(0.f, 0.f, 0.f);
	bool bHasRequestedVelocity = false;
	bool bRequestedMoveWithMaxSpeed = false;
	bool bMovementModeInitialised = false;

	static constexpr float MaxSimulationTimeStep = 0.05f;
	static constexpr int32 MaxSimulationIterations = 8;
};
