/*
 * Moves a character's capsule by walking or falling, and turns it. Each tick input becomes
 * Acceleration, a jump may switch the mode, and PerformMovement hands the time to PhysWalking or
 * PhysFalling, which cut it into steps. CalcVelocity turns Acceleration or a path-following
 * request into Velocity, swept moves apply it, and FindFloor decides whether there is ground to
 * stand on. The two modes pass unused time to each other through StartFalling and ProcessLanded,
 * with one iteration count between them. MovementMode, Velocity, Acceleration and CurrentFloor are
 * the shared state, and mode changes go through SetMovementMode so that floor and velocity stay in
 * step with the mode.
 */
#include "Physics/CharacterMovementComponent.h"
#include "UObject/Reflection.h"

#include "Components/CapsuleComponent.h"
#include "Components/ScopedMovementUpdate.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "Physics/PhysScene.h"

REGISTER_ENUM(EMovementMode, "/Script/Engine",
	{"MOVE_None", "MOVE_Walking", "MOVE_NavWalking", "MOVE_Falling", "MOVE_Swimming", "MOVE_Flying", "MOVE_Custom"});

REGISTER_CLASS(UCharacterMovementComponent, "/Script/Engine", CLASS_None)
{
	constexpr EPropertyFlags Edit = CPF_Edit | CPF_BlueprintVisible;
	Builder.Property("GravityScale", &UCharacterMovementComponent::GravityScale, Edit);
	Builder.Property("MaxStepHeight", &UCharacterMovementComponent::MaxStepHeight, Edit);
	Builder.Property("JumpZVelocity", &UCharacterMovementComponent::JumpZVelocity, Edit);
	Builder.Property("GroundFriction", &UCharacterMovementComponent::GroundFriction, Edit);
	Builder.Property("MaxWalkSpeed", &UCharacterMovementComponent::MaxWalkSpeed, Edit);
	Builder.Property("MaxAcceleration", &UCharacterMovementComponent::MaxAcceleration, Edit);
	Builder.Property("BrakingDecelerationWalking", &UCharacterMovementComponent::BrakingDecelerationWalking, Edit);
	Builder.Property("BrakingDecelerationFalling", &UCharacterMovementComponent::BrakingDecelerationFalling, Edit);
	Builder.Property("BrakingFrictionFactor", &UCharacterMovementComponent::BrakingFrictionFactor, Edit);
	Builder.Property("AirControl", &UCharacterMovementComponent::AirControl, Edit);
	Builder.Property("MaxFallSpeed", &UCharacterMovementComponent::MaxFallSpeed, Edit);
	Builder.Property("bOrientRotationToMovement", &UCharacterMovementComponent::bOrientRotationToMovement, Edit);
	Builder.Property("bUseControllerDesiredRotation", &UCharacterMovementComponent::bUseControllerDesiredRotation, Edit);
	Builder.Property("RotationRate", &UCharacterMovementComponent::RotationRate, Edit);
	Builder.Property("bRequestedMoveUseAcceleration", &UCharacterMovementComponent::bRequestedMoveUseAcceleration, Edit);
	Builder.Property("DefaultLandMovementMode", &UCharacterMovementComponent::DefaultLandMovementMode, Edit);
	// Scripts may read the mode but not write it: SetMovementMode also has to set up the floor and
	// the velocity, which a plain write would skip.
	Builder.Property(
		"MovementMode", &UCharacterMovementComponent::MovementMode, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Transient);
	Builder.Property("CharacterOwner", &UCharacterMovementComponent::CharacterOwner, CPF_Transient);
	Builder.Property("WalkableFloorAngle", &UCharacterMovementComponent::WalkableFloorAngle, Edit);
	Builder.Property("WalkableFloorZ", &UCharacterMovementComponent::WalkableFloorZ, Edit);
	Builder.Function(
		"IsMovingOnGround", &UCharacterMovementComponent::IsMovingOnGround, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
	Builder.Function("IsFalling", &UCharacterMovementComponent::IsFalling, FUNC_Native | FUNC_Public | FUNC_BlueprintCallable);
}

namespace
{
// Seconds. Shorter times are not simulated, which also keeps PhysWalking from dividing a distance
// by almost nothing.
constexpr float MinTickTime = 1.e-6f;
constexpr float BrakeToStopVelocity = 10.f;      // cm/s: braking below this stops
constexpr float SweepEdgeRejectDistance = 0.15f; // cm: floor contacts this close to the capsule's rim are edges

// Turns a yaw towards another the short way round, by at most DeltaRate degrees. Both angles are
// first wrapped to one turn, a negative rate counts by its size, and a rate of zero does not turn.
float FixedTurn(float Current, float Desired, float DeltaRate)
{
	Current = FRotator::ClampAxis(Current);
	Desired = FRotator::ClampAxis(Desired);
	if (DeltaRate == 0.f)
	{
		return Current;
	}
	DeltaRate = FMath::Abs(DeltaRate);
	float Result = Current;
	if (Current > Desired)
	{
		// From 350 to 10 the plain difference is 340, so the turn goes up through 360: the way
		// left is 10 + 360 - 350 = 20, and a rate of 5 gives 355.
		Result = Current - Desired < 180.f ? Result - FMath::Min(Current - Desired, DeltaRate)
										   : Result + FMath::Min(Desired + 360.f - Current, DeltaRate);
	}
	else
	{
		Result = Desired - Current < 180.f ? Result + FMath::Min(Desired - Current, DeltaRate)
										   : Result - FMath::Min(Current + 360.f - Desired, DeltaRate);
	}
	return FRotator::ClampAxis(Result);
}

// True when the contact lies clearly inside the capsule's outline seen from above. With a radius
// of 34 the limit is 33.85 cm; the Max keeps the limit above zero for very thin capsules.
bool IsWithinEdgeTolerance(const FVector& CapsuleLocation, const FVector& ImpactPoint, float Radius)
{
	const float DistSq = FVector::DistSquared2D(ImpactPoint, CapsuleLocation);
	const float Reduced = FMath::Max(SweepEdgeRejectDistance + KINDA_SMALL_NUMBER, Radius - SweepEdgeRejectDistance);
	return DistSq < Reduced * Reduced;
}
}

UCharacterMovementComponent::UCharacterMovementComponent()
{
	// Derives WalkableFloorZ from the default angle, so that the two agree before anything asks
	// for a floor.
	SetWalkableFloorAngle(WalkableFloorAngle);
}

// Keeps the angle and its cosine together. The floor tests compare a normal's Z with the cosine:
// 60 degrees gives 0.5, and a floor whose normal has a smaller Z is too steep.
void UCharacterMovementComponent::SetWalkableFloorAngle(float InWalkableFloorAngle)
{
	WalkableFloorAngle = FMath::Clamp(InWalkableFloorAngle, 0.f, 90.f);
	WalkableFloorZ = FMath::Cos(FMath::DegreesToRadians(WalkableFloorAngle));
}

void UCharacterMovementComponent::SetUpdatedComponent(USceneComponent* NewUpdatedComponent)
{
	Super::SetUpdatedComponent(NewUpdatedComponent);
	// Null when the pawn is not an ACharacter; TickComponent then does no movement.
	CharacterOwner = Cast<ACharacter>(PawnOwner);
}

void UCharacterMovementComponent::BeginPlay()
{
	Super::BeginPlay();
	// A mode set before play began is kept. The search uses its own result because SetMovementMode
	// fills CurrentFloor itself when the mode is a walking one.
	if (!bMovementModeInitialised && UpdatedComponent)
	{
		FFindFloorResult Floor;
		FindFloor(UpdatedComponent->GetComponentLocation(), Floor);
		SetMovementMode(Floor.IsWalkableFloor() ? DefaultLandMovementMode : MOVE_Falling);
	}
}

UCapsuleComponent* UCharacterMovementComponent::GetCapsule() const
{
	return Cast<UCapsuleComponent>(UpdatedComponent);
}

float UCharacterMovementComponent::CapsuleRadius() const
{
	if (const UCapsuleComponent* Capsule = GetCapsule())
	{
		return Capsule->GetScaledCapsuleRadius();
	}
	// Without a capsule the extent of the collision shape stands in, and with no primitive the
	// size is zero.
	return UpdatedPrimitive ? UpdatedPrimitive->GetCollisionShape().GetExtent().X : 0.f;
}

float UCharacterMovementComponent::CapsuleHalfHeight() const
{
	if (const UCapsuleComponent* Capsule = GetCapsule())
	{
		return Capsule->GetScaledCapsuleHalfHeight();
	}
	return UpdatedPrimitive ? UpdatedPrimitive->GetCollisionShape().GetExtent().Z : 0.f;
}

void UCharacterMovementComponent::SetMovementMode(EMovementMode NewMovementMode)
{
	// Set before the early return, so that asking for the mode already in force still counts as a
	// choice and no starting mode is picked over it.
	bMovementModeInitialised = true;
	if (MovementMode == NewMovementMode)
	{
		return;
	}
	MovementMode = NewMovementMode;
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking:
			// A fall's downward speed must not survive into walking. The new mode is already
			// stored here, so IsMovingOnGround answers for walking while the floor is found and
			// the height adjusted.
			Velocity.Z = 0.f;
			if (UpdatedComponent)
			{
				FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
				AdjustFloorHeight();
			}
			break;
		case MOVE_Falling:
			// The old floor no longer holds in the air. Velocity stays as it is, which is what
			// lets a jump or a walk off a ledge carry its speed on.
			CurrentFloor.Clear();
			break;
		case MOVE_None:
			Velocity = FVector(0.f, 0.f, 0.f);
			CurrentFloor.Clear();
			break;
		default:
			break;
	}
}

bool UCharacterMovementComponent::IsMovingOnGround() const
{
	return (MovementMode == MOVE_Walking || MovementMode == MOVE_NavWalking) && UpdatedComponent;
}

bool UCharacterMovementComponent::IsFalling() const
{
	return MovementMode == MOVE_Falling && UpdatedComponent;
}

float UCharacterMovementComponent::GetMaxSpeed() const
{
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking:
		case MOVE_Falling:
			return MaxWalkSpeed;
		default:
			return 0.f;
	}
}

float UCharacterMovementComponent::GetGravityZ() const
{
	return Super::GetGravityZ() * GravityScale;
}

float UCharacterMovementComponent::GetMaxBrakingDeceleration() const
{
	// PhysWalking brakes with this; PhysFalling passes the falling value itself.
	return MovementMode == MOVE_Falling ? BrakingDecelerationFalling : BrakingDecelerationWalking;
}

void UCharacterMovementComponent::StopMovementImmediately()
{
	Super::StopMovementImmediately();
	Acceleration = FVector(0.f, 0.f, 0.f);
	RequestedVelocity = FVector(0.f, 0.f, 0.f);
	bHasRequestedVelocity = false;
}

void UCharacterMovementComponent::RequestDirectMove(const FVector& MoveVelocity, bool bForceMaxSpeed)
{
	// A request slower than 0.01 cm/s is dropped and leaves an earlier pending one as it was.
	if (MoveVelocity.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return;
	}
	RequestedVelocity = MoveVelocity;
	if (IsMovingOnGround() || IsFalling())
	{
		// The height goes after the size test, so a purely vertical request can become zero here;
		// ApplyRequestedMove tests the size again and ignores it.
		RequestedVelocity.Z = 0.f;
	}
	bHasRequestedVelocity = true;
	bRequestedMoveWithMaxSpeed = bForceMaxSpeed;
}

void UCharacterMovementComponent::StopActiveMovement()
{
	RequestedVelocity = FVector(0.f, 0.f, 0.f);
	bHasRequestedVelocity = false;
	Acceleration = FVector(0.f, 0.f, 0.f);
}

FVector UCharacterMovementComponent::GetActorFeetLocation() const
{
	return UpdatedComponent ? UpdatedComponent->GetComponentLocation() - FVector(0.f, 0.f, CapsuleHalfHeight()) : FVector(0.f, 0.f, 0.f);
}

bool UCharacterMovementComponent::DoJump()
{
	// Only a character on the ground can jump, so a jump button still held in the air does
	// nothing.
	if (!IsMovingOnGround() || JumpZVelocity <= 0.f)
	{
		return false;
	}
	// The mode change must not clear this speed; entering MOVE_Falling leaves Velocity alone.
	Velocity.Z = JumpZVelocity;
	SetMovementMode(MOVE_Falling);
	return true;
}

void UCharacterMovementComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	if (ShouldSkipUpdate(DeltaTime) || !CharacterOwner)
	{
		return;
	}
	// The input is taken even when it is then ignored, so that it does not pile up and burst out
	// once input is allowed again.
	FVector Input = ConsumeInputVector();
	if (IsMoveInputIgnored())
	{
		Input = FVector(0.f, 0.f, 0.f);
	}
	if (IsMovingOnGround() || IsFalling() || MovementMode == MOVE_None)
	{
		Input.Z = 0.f;
	}
	// Clamping to length 1 stops diagonal input from being stronger: (1, 1) would otherwise give
	// 1.41 times MaxAcceleration. Half input gives half the acceleration, which CalcVelocity reads
	// as half the top speed.
	Acceleration = Input.GetClampedToMaxSize(1.f) * MaxAcceleration;
	if (CharacterOwner->bPressedJump)
	{
		// Before PerformMovement, so that a jump leaves the ground in the same tick.
		DoJump();
	}
	PerformMovement(DeltaTime);
}

void UCharacterMovementComponent::PerformMovement(float DeltaTime)
{
	if (!UpdatedComponent || DeltaTime < MinTickTime)
	{
		return;
	}
	// A tick's moves (along the floor, sliding, onto the floor, turning) move the model and whatever else
	// hangs under the capsule once, at the end.
	FScopedMovementUpdate ScopedMovementUpdate(UpdatedComponent);
	// Covers a component that was not there yet at BeginPlay; without a mode no movement would
	// run.
	if (!bMovementModeInitialised)
	{
		FFindFloorResult Floor;
		FindFloor(UpdatedComponent->GetComponentLocation(), Floor);
		SetMovementMode(Floor.IsWalkableFloor() ? DefaultLandMovementMode : MOVE_Falling);
	}
	switch (MovementMode)
	{
		case MOVE_Walking:
		case MOVE_NavWalking:
			PhysWalking(DeltaTime, 0);
			break;
		case MOVE_Falling:
			PhysFalling(DeltaTime, 0);
			break;
		default:
			break;
	}
	bHasRequestedVelocity = false; // path following asks again every tick
	// After the movement, because ApplyRequestedMove may have written Acceleration and turning
	// follows it: a character on a path then faces the way it was asked to go.
	PhysicsRotation(DeltaTime);
	UpdateComponentVelocity();
}

// Turns a pending path-following request into Velocity. True means that Velocity is finished and
// CalcVelocity must not accelerate or brake it as well.
bool UCharacterMovementComponent::ApplyRequestedMove(
	float DeltaTime, float MaxAccel, float MaxSpeed, float Friction, float BrakingDeceleration)
{
	if (!bHasRequestedVelocity || RequestedVelocity.SizeSquared() < KINDA_SMALL_NUMBER)
	{
		return false;
	}
	const float RequestedSize = RequestedVelocity.Size();
	const FVector Direction = RequestedVelocity / RequestedSize;
	// The length of the request is the wanted speed, capped at MaxSpeed: a request of 200 with a
	// maximum of 600 walks at 200 unless full speed was forced.
	const float RequestedSpeed = bRequestedMoveWithMaxSpeed ? MaxSpeed : FMath::Min(MaxSpeed, RequestedSize);
	if (!bRequestedMoveUseAcceleration)
	{
		// Without acceleration the velocity jumps straight to the request, and Acceleration keeps
		// the value it had from input.
		Velocity = Direction * RequestedSpeed;
		return true;
	}
	// Like full input along the requested direction, capped at the requested speed.
	const float Speed = Velocity.Size();
	// Friction swings the velocity towards the requested direction at the same speed. With a
	// friction of 8 and a step of 0.05 s, 40% of the difference goes; the Min stops a long step
	// from overshooting.
	Velocity = Velocity - (Velocity - Direction * Speed) * FMath::Min(DeltaTime * Friction, 1.f);
	if (Speed > RequestedSpeed)
	{
		// Slows down over time instead of snapping: from 600 towards 300 with a deceleration of
		// 2000 and a step of 0.05 s, this step ends at 500. The Max stops it from going below the
		// requested speed.
		const float Slowed = FMath::Max(RequestedSpeed, Speed - FMath::Max(BrakingDeceleration, MaxAccel) * DeltaTime);
		Velocity = Velocity.GetClampedToMaxSize(Slowed);
	}
	else
	{
		Velocity = (Velocity + Direction * MaxAccel * DeltaTime).GetClampedToMaxSize(RequestedSpeed);
	}
	Acceleration = Direction * MaxAccel;
	return true;
}

// Works out Velocity for one step. A path request is taken first; otherwise the velocity brakes
// when there is no input or it is too fast, or else turns towards the input, and then the
// acceleration is added. The caller zeroes Velocity.Z first, since the speed limits look at the
// whole vector.
void UCharacterMovementComponent::CalcVelocity(float DeltaTime, float Friction, float BrakingDeceleration)
{
	if (DeltaTime < MinTickTime)
	{
		return;
	}
	const float MaxAccel = GetMaxAcceleration();
	const float MaxSpeed = GetMaxSpeed();
	Friction = FMath::Max(0.f, Friction);

	if (ApplyRequestedMove(DeltaTime, MaxAccel, MaxSpeed, Friction, BrakingDeceleration))
	{
		return;
	}

	const bool bZeroAcceleration = Acceleration.IsZero();
	// The small margin keeps rounding from making a character at exactly top speed brake.
	const bool bVelocityOverMax = Velocity.SizeSquared() > MaxSpeed * MaxSpeed * 1.0001f;
	if (bZeroAcceleration || bVelocityOverMax)
	{
		const FVector OldVelocity = Velocity;
		ApplyVelocityBraking(DeltaTime, Friction * FMath::Max(0.f, BrakingFrictionFactor), BrakingDeceleration);
		// Braking does not take a character that was above its top speed, and still pushes on, below it.
		if (bVelocityOverMax && Velocity.SizeSquared() < MaxSpeed * MaxSpeed && (Acceleration | OldVelocity) > 0.f)
		{
			Velocity = OldVelocity.GetSafeNormal() * MaxSpeed;
		}
	}
	else
	{
		// Friction turns the velocity towards the acceleration.
		const FVector AccelDir = Acceleration.GetSafeNormal();
		const float VelSize = Velocity.Size();
		Velocity = Velocity - (Velocity - AccelDir * VelSize) * FMath::Min(DeltaTime * Friction, 1.f);
	}

	if (!bZeroAcceleration)
	{
		// Partial input walks slower.
		const float AnalogModifier = MaxAccel > 0.f ? FMath::Clamp(Acceleration.Size() / MaxAccel, 0.f, 1.f) : 0.f;
		const float MaxInputSpeed = MaxSpeed * AnalogModifier;
		// The clamp never lies below the current speed. Half input with a maximum of 600 aims at
		// 300, but a character already doing 500 is limited to 500 here, not cut to 300 in one
		// step.
		const float Limit = Velocity.SizeSquared() > MaxInputSpeed * MaxInputSpeed * 1.0001f ? Velocity.Size() : MaxInputSpeed;
		Velocity += Acceleration * DeltaTime;
		Velocity = Velocity.GetClampedToMaxSize(Limit);
	}
}

// Slows Velocity by friction, in proportion to the speed, and by a constant deceleration. It can
// bring the character to rest but never push it backwards.
void UCharacterMovementComponent::ApplyVelocityBraking(float DeltaTime, float Friction, float BrakingDeceleration)
{
	if (Velocity.IsZero() || DeltaTime < MinTickTime)
	{
		return;
	}
	BrakingDeceleration = FMath::Max(0.f, BrakingDeceleration);
	const bool bZeroFriction = Friction == 0.f;
	const bool bZeroBraking = BrakingDeceleration == 0.f;
	if (bZeroFriction && bZeroBraking)
	{
		return;
	}
	const FVector OldVelocity = Velocity;
	// Taken once from the starting direction; the loop's check against OldVelocity relies on that
	// direction staying fixed.
	const FVector RevAccel = bZeroBraking ? FVector(0.f, 0.f, 0.f) : Velocity.GetSafeNormal() * -BrakingDeceleration;
	// Small steps keep braking the same at low frame rates.
	constexpr float MaxTimeStep = 1.f / 33.f;
	float Remaining = DeltaTime;
	while (Remaining >= MinTickTime)
	{
		// Halving the rest avoids a tiny last step: 0.1 s becomes about 0.030, 0.030, 0.020 and
		// 0.020. Without friction the deceleration is constant, so one step gives the same result.
		const float Step = (Remaining > MaxTimeStep && !bZeroFriction) ? FMath::Min(MaxTimeStep, Remaining * 0.5f) : Remaining;
		Remaining -= Step;
		Velocity = Velocity + (Velocity * -Friction + RevAccel) * Step;
		// The step passed through rest and points back or sideways, so the character has stopped.
		if ((Velocity | OldVelocity) <= 0.f)
		{
			Velocity = FVector(0.f, 0.f, 0.f);
			return;
		}
	}
	// A constant deceleration stops at 10 cm/s. Friction alone fades the speed ever more slowly,
	// so it may coast down to 0.01 cm/s.
	if (Velocity.SizeSquared() <= KINDA_SMALL_NUMBER ||
		(!bZeroBraking && Velocity.SizeSquared() <= BrakeToStopVelocity * BrakeToStopVelocity))
	{
		Velocity = FVector(0.f, 0.f, 0.f);
	}
}

bool UCharacterMovementComponent::IsWalkable(const FHitResult& Hit) const
{
	// The tolerance keeps a slope exactly at the limit walkable despite rounding.
	return Hit.IsValidBlockingHit() && Hit.ImpactNormal.Z >= WalkableFloorZ - KINDA_SMALL_NUMBER;
}

// Looks for ground below a capsule at the given place: first by sweeping a smaller capsule down,
// then, if that finds nothing walkable, by a line from the centre. FloorDist is the gap under the
// real capsule's bottom and is negative when the ground is above it. Without a primitive or a
// physics scene the result stays empty.
void UCharacterMovementComponent::FindFloor(const FVector& CapsuleLocation, FFindFloorResult& OutFloorResult) const
{
	OutFloorResult.Clear();
	const UWorld* World = GetWorld();
	FPhysScene* Scene = World ? World->GetPhysicsScene() : nullptr;
	if (!UpdatedPrimitive || !Scene)
	{
		return;
	}
	const float Radius = CapsuleRadius();
	const float HalfHeight = CapsuleHalfHeight();
	// Ground as far down as a full step still counts, so that walking down stairs does not turn
	// into a string of short falls.
	const float Reach = MaxStepHeight + MaxFloorDist;

	// The tag is looked up in the name table once, not on every floor check.
	static const FName FindFloorTag(TEXT("FindFloor"));
	FCollisionQueryParams Params(FindFloorTag, false, UpdatedPrimitive->GetOwner());
	// The character must not find itself as its floor, nor anything its moves are told to ignore.
	Params.AddIgnoredComponent(UpdatedPrimitive);
	Params.AddIgnoredActors(UpdatedPrimitive->MoveIgnoreActors);
	const FCollisionResponseParams Responses(UpdatedPrimitive->GetCollisionResponseToChannels());
	const ECollisionChannel Channel = UpdatedPrimitive->GetCollisionObjectType();

	// A slightly thinner and shorter capsule, so that walls beside and ceilings above are not floors.
	for (const float Shrink : {0.1f, 0.5f})
	{
		// Only the height differs between the two passes. With a half height of 88 and a radius of
		// 34 the first capsule is 5.55 cm shorter at each end and the second 27.15.
		const float ShrinkHeight = (HalfHeight - Radius) * Shrink + SweepEdgeRejectDistance;
		const FCollisionShape Shape = FCollisionShape::MakeCapsule(
			FMath::Max(0.f, Radius - SweepEdgeRejectDistance - KINDA_SMALL_NUMBER), FMath::Max(0.f, HalfHeight - ShrinkHeight));
		// The smaller capsule's bottom starts ShrinkHeight higher, so it has to travel that much
		// further to reach equally far down.
		const float TraceDist = Reach + ShrinkHeight;
		FHitResult Hit;
		const bool bHit = Scene->SweepSingleByChannel(Hit, CapsuleLocation, CapsuleLocation - FVector(0.f, 0.f, TraceDist),
			UpdatedComponent->GetComponentQuat(), Channel, Shape, Params, Responses);
		if (!bHit)
		{
			break;
		}
		if (Hit.bStartPenetrating)
		{
			OutFloorResult.bBlockingHit = true;
			// If both passes start inside something, this hit is what PhysWalking uses to push the
			// capsule out.
			OutFloorResult.HitResult = Hit;
			continue; // try the thinner capsule
		}
		OutFloorResult.bBlockingHit = true;
		OutFloorResult.HitResult = Hit;
		// Takes the extra travel off again: with a reach of 50 and a shrink of 5.55, a hit at time
		// 0.14 means 7.78 travelled and a gap of 2.23.
		OutFloorResult.FloorDist = Hit.Time * TraceDist - ShrinkHeight;
		OutFloorResult.bWalkableFloor = IsWalkable(Hit);
		break;
	}

	// The sweep can touch a ledge's edge with a slanted normal while the ground under the centre is flat.
	if (!OutFloorResult.bWalkableFloor)
	{
		FHitResult LineHit;
		const float LineDist = HalfHeight + Reach;
		if (Scene->LineTraceSingleByChannel(
				LineHit, CapsuleLocation, CapsuleLocation - FVector(0.f, 0.f, LineDist), Channel, Params, Responses) &&
			!LineHit.bStartPenetrating && IsWalkable(LineHit))
		{
			OutFloorResult.bBlockingHit = true;
			OutFloorResult.bWalkableFloor = true;
			OutFloorResult.HitResult = LineHit;
			// The line starts at the centre, so the half height comes off: 138 long and hit at
			// 0.65 is 89.7, which leaves 1.7 below a half height of 88.
			OutFloorResult.FloorDist = LineHit.Time * LineDist - HalfHeight;
		}
	}
	if (OutFloorResult.bWalkableFloor && OutFloorResult.FloorDist > Reach)
	{
		OutFloorResult.bWalkableFloor = false;
	}
}

// Keeps the capsule hovering a little above the floor. A gap inside the band is left alone, so
// that it is not moved every step; otherwise it goes to the middle. With a band of 1 to 3 and a
// gap of 5 it moves down 3.
void UCharacterMovementComponent::AdjustFloorHeight()
{
	if (!CurrentFloor.IsWalkableFloor() || !UpdatedComponent)
	{
		return;
	}
	const float OldFloorDist = CurrentFloor.FloorDist;
	if (OldFloorDist >= MinFloorDist && OldFloorDist <= MaxFloorDist)
	{
		return;
	}
	const float AvgFloorDist = (MinFloorDist + MaxFloorDist) * 0.5f;
	const float MoveDist = AvgFloorDist - OldFloorDist;
	const float StartZ = UpdatedComponent->GetComponentLocation().Z;
	FHitResult AdjustHit;
	MoveUpdatedComponent(FVector(0.f, 0.f, MoveDist), UpdatedComponent->GetComponentQuat(), true, &AdjustHit);
	// The sweep may stop early, so the new gap comes from the distance really moved, not the one
	// asked for.
	CurrentFloor.FloorDist = OldFloorDist + (UpdatedComponent->GetComponentLocation().Z - StartZ);
}

// Tilts a horizontal move onto a walkable slope. On a floor with normal (-0.6, 0, 0.8) a move of
// (10, 0, 0) gets Z = 6 / 0.8 = 7.5, so the horizontal speed is the same uphill and on the flat.
// Flat or too steep floors leave the move as it is.
static FVector ComputeGroundMovementDelta(const FVector& Delta, const FHitResult& RampHit, float WalkableFloorZ)
{
	const FVector FloorNormal = RampHit.ImpactNormal;
	if (RampHit.IsValidBlockingHit() && FloorNormal.Z < 1.f - KINDA_SMALL_NUMBER && FloorNormal.Z > KINDA_SMALL_NUMBER &&
		RampHit.Normal.Z > KINDA_SMALL_NUMBER && FloorNormal.Z >= WalkableFloorZ)
	{
		// Along the ramp, keeping the horizontal part of the move.
		const float FloorDotDelta = FloorNormal | Delta;
		return FVector(Delta.X, Delta.Y, -FloorDotDelta / FloorNormal.Z);
	}
	return Delta;
}

// Moves one step along the current floor. What blocks it is first tried as a new ramp, then as a
// step to climb, and last as a wall to slide along.
void UCharacterMovementComponent::MoveAlongFloor(const FVector& InVelocity, float DeltaSeconds)
{
	const FVector Delta = FVector(InVelocity.X, InVelocity.Y, 0.f) * DeltaSeconds;
	const FQuat Rotation = UpdatedComponent->GetComponentQuat();
	FVector RampVector = ComputeGroundMovementDelta(Delta, CurrentFloor.HitResult, WalkableFloorZ);
	FHitResult Hit;
	SafeMoveUpdatedComponent(RampVector, Rotation, true, Hit);
	if (Hit.bStartPenetrating)
	{
		// Nothing has been moved yet, so the slide gets the whole step.
		SlideAlongSurface(Delta, 1.f, Hit.Normal, Hit, true);
		return;
	}
	if (!Hit.IsValidBlockingHit())
	{
		return;
	}
	float PercentTimeApplied = Hit.Time;
	if (Hit.Time > 0.f && Hit.Normal.Z > KINDA_SMALL_NUMBER && IsWalkable(Hit))
	{
		// Onto another walkable ramp.
		const float Remaining = 1.f - PercentTimeApplied;
		RampVector = ComputeGroundMovementDelta(Delta * Remaining, Hit, WalkableFloorZ);
		SafeMoveUpdatedComponent(RampVector, Rotation, true, Hit);
		// The second move's time is a share of what was left: stopped at 0.25, then halfway
		// through the rest, makes 0.25 + 0.5 * 0.75 = 0.625, and 0.375 of the move is left for
		// stepping or sliding.
		PercentTimeApplied = FMath::Clamp(PercentTimeApplied + Hit.Time * Remaining, 0.f, 1.f);
	}
	if (Hit.IsValidBlockingHit())
	{
		// A failed StepUp leaves the capsule where it stood, so the slide starts from the point of
		// impact. It gets the horizontal move rather than the ramp's, since it does its own
		// climbing.
		if (!StepUp(Delta * (1.f - PercentTimeApplied), Hit))
		{
			HandleImpact(Hit, DeltaSeconds, RampVector);
			SlideAlongSurface(Delta, 1.f - PercentTimeApplied, Hit.Normal, Hit, true);
		}
	}
}

// Climbs an obstacle by three sweeps: up, forward, and down onto it. True means the capsule stays
// at its new place; false means it is back where it began. CurrentFloor is left for PhysWalking to
// find again.
bool UCharacterMovementComponent::StepUp(const FVector& Delta, const FHitResult& InHit)
{
	if (MaxStepHeight <= 0.f || !UpdatedComponent)
	{
		return false;
	}
	// Other pawns are not steps.
	if (const UPrimitiveComponent* HitComponent = InHit.GetComponent())
	{
		if (HitComponent->GetCollisionObjectType() == ECC_Pawn)
		{
			return false;
		}
	}
	const FVector OldLocation = UpdatedComponent->GetComponentLocation();
	const FQuat Rotation = UpdatedComponent->GetComponentQuat();
	const float Radius = CapsuleRadius();
	const float HalfHeight = CapsuleHalfHeight();

	// A hit on the upper half of the capsule is a wall or a ceiling, not a step.
	const float InitialImpactZ = InHit.ImpactPoint.Z;
	if (InitialImpactZ > OldLocation.Z + (HalfHeight - Radius))
	{
		return false;
	}
	float StepTravelUpHeight = MaxStepHeight;
	float StepTravelDownHeight = StepTravelUpHeight;
	float PawnInitialFloorBaseZ = OldLocation.Z - HalfHeight;
	float PawnFloorPointZ = PawnInitialFloorBaseZ;
	if (IsMovingOnGround() && CurrentFloor.IsWalkableFloor())
	{
		const float FloorDist = FMath::Max(0.f, CurrentFloor.FloorDist);
		PawnInitialFloorBaseZ -= FloorDist;
		// The step is measured from the floor, not from the hovering capsule: with a gap of 2 and
		// a step height of 45 it rises only 43.
		StepTravelUpHeight = FMath::Max(StepTravelUpHeight - FloorDist, 0.f);
		StepTravelDownHeight = MaxStepHeight + MaxFloorDist * 2.f;
		// The real contact point, which on a slope can differ from the height under the capsule's
		// bottom.
		PawnFloorPointZ = CurrentFloor.HitResult.ImpactPoint.Z;
	}
	// Below the feet is no step; touching higher than a step reaches is a wall (and saves three sweeps).
	if (InitialImpactZ <= PawnInitialFloorBaseZ || InitialImpactZ > PawnInitialFloorBaseZ + MaxStepHeight)
	{
		return false;
	}

	// Undoes the sweeps made so far, without sweeping back, and returns false so that each failure
	// can end with it.
	auto Revert = [&]()
	{
		UpdatedComponent->SetWorldLocationAndRotation(OldLocation, Rotation, false, nullptr, ETeleportType::TeleportPhysics);
		return false;
	};

	FHitResult Hit;
	// A ceiling may cut the rise short; the forward move is then tried from the height reached.
	MoveUpdatedComponent(FVector(0.f, 0.f, StepTravelUpHeight), Rotation, true, &Hit);
	if (Hit.bStartPenetrating)
	{
		return Revert();
	}
	MoveUpdatedComponent(Delta, Rotation, true, &Hit);
	if (Hit.bBlockingHit)
	{
		if (Hit.bStartPenetrating)
		{
			return Revert();
		}
		HandleImpact(Hit);
		// Kept because the slide gets Hit by reference and may overwrite its time.
		const float ForwardHitTime = Hit.Time;
		const float ForwardSlideAmount = SlideAlongSurface(Delta, 1.f - Hit.Time, Hit.Normal, Hit, true);
		// Neither the move nor the slide got anywhere, so there is nothing to stand on further
		// ahead.
		if (ForwardHitTime == 0.f && ForwardSlideAmount == 0.f)
		{
			return Revert();
		}
	}
	MoveUpdatedComponent(FVector(0.f, 0.f, -StepTravelDownHeight), Rotation, true, &Hit);
	if (Hit.bStartPenetrating)
	{
		return Revert();
	}
	if (Hit.IsValidBlockingHit())
	{
		const float DeltaZ = Hit.ImpactPoint.Z - PawnFloorPointZ;
		// The downward sweep landed higher than one step above the old contact point.
		if (DeltaZ > MaxStepHeight)
		{
			return Revert();
		}
		if (!IsWalkable(Hit))
		{
			// Too steep to stand on: refused if the move runs into it or the capsule ended up
			// higher, so that steps cannot be used to creep up a steep slope.
			if ((Delta | Hit.ImpactNormal) < 0.f || Hit.Location.Z > OldLocation.Z)
			{
				return Revert();
			}
		}
		// A contact at the rim would leave the capsule hanging on an edge.
		if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, Radius))
		{
			return Revert();
		}
		if (DeltaZ > 0.f)
		{
			if (const UPrimitiveComponent* Floor = Hit.GetComponent())
			{
				if (Floor->GetCollisionObjectType() == ECC_Pawn)
				{
					return Revert();
				}
			}
		}
	}
	return true;
}

// Walks in steps of at most MaxSimulationTimeStep: velocity, move, then floor. It ends when the
// time or the iterations run out, the mode changes, nothing moves, or the floor is gone.
void UCharacterMovementComponent::PhysWalking(float DeltaTime, int32 Iterations)
{
	float RemainingTime = DeltaTime;
	while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && UpdatedComponent && IsMovingOnGround())
	{
		++Iterations;
		const float TimeTick = FMath::Min(RemainingTime, MaxSimulationTimeStep);
		RemainingTime -= TimeTick;
		const FVector OldLocation = UpdatedComponent->GetComponentLocation();

		Velocity.Z = 0.f;
		Acceleration.Z = 0.f;
		CalcVelocity(TimeTick, GroundFriction, GetMaxBrakingDeceleration());

		const FVector Delta = Velocity * TimeTick;
		if (!Delta.IsNearlyZero(1.e-6f))
		{
			MoveAlongFloor(Velocity, TimeTick);
		}

		// Searched even when the character stands still, so that it falls when the ground under it
		// goes away.
		FindFloor(UpdatedComponent->GetComponentLocation(), CurrentFloor);
		if (CurrentFloor.IsWalkableFloor())
		{
			AdjustFloorHeight();
		}
		else if (CurrentFloor.HitResult.bStartPenetrating)
		{
			// Stuck in the floor: out by its normal.
			ResolvePenetration(
				GetPenetrationAdjustment(CurrentFloor.HitResult), CurrentFloor.HitResult, UpdatedComponent->GetComponentQuat());
		}
		if (!CurrentFloor.IsWalkableFloor())
		{
			// Walked off a ledge: the horizontal velocity carries on into the fall.
			StartFalling(RemainingTime, Iterations);
			return;
		}

		// What was walked, not what was wanted: a wall stops the velocity into it.
		const FVector Moved = UpdatedComponent->GetComponentLocation() - OldLocation;
		// A wall that lets through 4 cm of a wanted 10 in 0.05 s leaves a speed of 80 instead of
		// 200. Height gained on ramps and steps is left out, so that it does not become upward
		// speed.
		Velocity = FVector(Moved.X, Moved.Y, 0.f) / TimeTick;
		if (Moved.IsNearlyZero(1.e-4f))
		{
			// The rest of the tick would go the same way, so it is dropped.
			break;
		}
	}
}

// Leaves the ground and spends the rest of the tick falling. Iterations carries on from walking,
// so that switching to and fro within one tick cannot go on without end.
void UCharacterMovementComponent::StartFalling(float RemainingTime, int32 Iterations)
{
	SetMovementMode(MOVE_Falling);
	if (RemainingTime >= MinTickTime)
	{
		PhysFalling(RemainingTime, Iterations);
	}
}

// Decides whether a hit in the air ends the fall. The contact has to be walkable, under the
// capsule and away from its rim, and FindFloor has to agree, or walking would turn back into
// falling at once.
bool UCharacterMovementComponent::IsValidLandingSpot(const FVector& CapsuleLocation, const FHitResult& Hit) const
{
	if (!Hit.bBlockingHit)
	{
		return false;
	}
	if (!Hit.bStartPenetrating)
	{
		if (!IsWalkable(Hit))
		{
			return false;
		}
		// The centre of the lower rounded end. For a capsule at 100 with a half height of 88 and a
		// radius of 34 it is 46; a contact at or above that is on the side.
		const float LowerHemisphereZ = CapsuleLocation.Z - (CapsuleHalfHeight() - CapsuleRadius());
		if (Hit.ImpactPoint.Z >= LowerHemisphereZ)
		{
			return false;
		}
		if (!IsWithinEdgeTolerance(Hit.Location, Hit.ImpactPoint, CapsuleRadius()))
		{
			return false;
		}
	}
	else if (Hit.Normal.Z < KINDA_SMALL_NUMBER)
	{
		// Started inside something that does not push upwards, so it is a wall or a ceiling.
		return false;
	}
	FFindFloorResult Floor;
	FindFloor(CapsuleLocation, Floor);
	return Floor.IsWalkableFloor();
}

void UCharacterMovementComponent::ProcessLanded(const FHitResult& Hit, float RemainingTime, int32 Iterations)
{
	if (CharacterOwner)
	{
		// Called before the mode changes, while Velocity still holds the speed of the fall.
		CharacterOwner->Landed(Hit);
	}
	SetMovementMode(DefaultLandMovementMode == MOVE_NavWalking ? MOVE_NavWalking : MOVE_Walking);
	if (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations)
	{
		PhysWalking(RemainingTime, Iterations);
	}
}

// Falls in steps like PhysWalking: sideways control, gravity, then one swept move with up to two
// slides along what it hits. Each hit is first tested as a landing, which hands the remaining time
// to ProcessLanded.
void UCharacterMovementComponent::PhysFalling(float DeltaTime, int32 Iterations)
{
	float RemainingTime = DeltaTime;
	while (RemainingTime >= MinTickTime && Iterations < MaxSimulationIterations && UpdatedComponent && IsFalling())
	{
		++Iterations;
		const float TimeTick = FMath::Min(RemainingTime, MaxSimulationTimeStep);
		RemainingTime -= TimeTick;
		const FVector OldVelocity = Velocity;
		const FQuat Rotation = UpdatedComponent->GetComponentQuat();

		// Sideways: a little air control, no friction.
		{
			const FVector SavedAcceleration = Acceleration;
			Acceleration = FVector(Acceleration.X, Acceleration.Y, 0.f) * AirControl;
			// CalcVelocity limits the whole vector to the walking speed; with the fall speed left
			// in, it would brake the fall and the sideways motion together.
			Velocity.Z = 0.f;
			CalcVelocity(TimeTick, 0.f, BrakingDecelerationFalling);
			Velocity.Z = OldVelocity.Z;
			Acceleration = SavedAcceleration;
		}
		Velocity.Z = FMath::Max(Velocity.Z + GetGravityZ() * TimeTick, -MaxFallSpeed);

		// The mean of the old and new velocity is exact for constant gravity: from rest at -980
		// for 0.05 s the speed becomes -49 and the move -1.225, whatever the frame rate.
		const FVector Adjusted = (OldVelocity + Velocity) * 0.5f * TimeTick;
		FHitResult Hit;
		SafeMoveUpdatedComponent(Adjusted, Rotation, true, Hit);
		if (!Hit.bBlockingHit)
		{
			continue;
		}
		float SubTimeRemaining = TimeTick * (1.f - Hit.Time);
		if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
		{
			ProcessLanded(Hit, RemainingTime + SubTimeRemaining, Iterations);
			return;
		}
		HandleImpact(Hit, TimeTick, Adjusted);
		// Saved because the slide below overwrites Hit, and the second hit needs both normals.
		const FVector OldHitNormal = Hit.Normal;
		// Lose the velocity into what was hit.
		if ((Velocity | OldHitNormal) < 0.f)
		{
			// Only the part into the surface goes: (300, 0, -400) against a wall with normal (-1,
			// 0, 0) becomes (0, 0, -400), so the fall carries on down the wall.
			Velocity -= OldHitNormal * (Velocity | OldHitNormal);
		}
		FVector Delta = ComputeSlideVector(Adjusted, 1.f - Hit.Time, OldHitNormal, Hit);
		// A slide that would go back against the original move is not made, which avoids jitter in
		// corners.
		if (SubTimeRemaining > KINDA_SMALL_NUMBER && (Delta | Adjusted) > 0.f)
		{
			SafeMoveUpdatedComponent(Delta, Rotation, true, Hit);
			if (Hit.bBlockingHit)
			{
				SubTimeRemaining *= 1.f - Hit.Time;
				if (IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
				{
					ProcessLanded(Hit, RemainingTime + SubTimeRemaining, Iterations);
					return;
				}
				HandleImpact(Hit, TimeTick, Delta);
				if ((Velocity | Hit.Normal) < 0.f)
				{
					Velocity -= Hit.Normal * (Velocity | Hit.Normal);
				}
				// Two surfaces now bound the move, so the slide is bent to suit both before the
				// last try.
				TwoWallAdjust(Delta, Hit, OldHitNormal);
				if (SubTimeRemaining > KINDA_SMALL_NUMBER && (Delta | Adjusted) > 0.f)
				{
					SafeMoveUpdatedComponent(Delta, Rotation, true, Hit);
					if (Hit.bBlockingHit && IsValidLandingSpot(UpdatedComponent->GetComponentLocation(), Hit))
					{
						ProcessLanded(Hit, RemainingTime, Iterations);
						return;
					}
				}
			}
		}
		// Only steps that hit something come here; the tiny sideways speed left after the hits is
		// cleared.
		if (Velocity.SizeSquared2D() <= KINDA_SMALL_NUMBER * 10.f)
		{
			Velocity.X = 0.f;
			Velocity.Y = 0.f;
		}
	}
}

float UCharacterMovementComponent::SlideAlongSurface(
	const FVector& Delta, float Time, const FVector& InNormal, FHitResult& Hit, bool bHandleImpact)
{
	if (!Hit.bBlockingHit)
	{
		return 0.f;
	}
	FVector Normal = InNormal;
	if (IsMovingOnGround())
	{
		// On the ground, a slope that cannot be walked is a wall: slide along it, not up or into the floor.
		if (Normal.Z > 0.f && !IsWalkable(Hit))
		{
			// A steep slope with normal (0.8, 0, 0.6) becomes a wall with normal (1, 0, 0).
			Normal = FVector(Normal.X, Normal.Y, 0.f).GetSafeNormal();
		}
		else if (Normal.Z < -KINDA_SMALL_NUMBER)
		{
			Normal = FVector(Normal.X, Normal.Y, 0.f).GetSafeNormal();
		}
		// The normal was purely vertical, such as a flat ceiling, so it gives no direction to
		// slide in.
		if (Normal.IsZero())
		{
			return 0.f;
		}
	}
	return Super::SlideAlongSurface(Delta, Time, Normal, Hit, bHandleImpact);
}

void UCharacterMovementComponent::TwoWallAdjust(FVector& Delta, const FHitResult& Hit, const FVector& OldHitNormal) const
{
	Super::TwoWallAdjust(Delta, Hit, OldHitNormal);
	if (IsMovingOnGround())
	{
		// Walking never climbs through a crease.
		if (Delta.Z > 0.f && !IsWalkable(Hit))
		{
			Delta.Z = 0.f;
		}
	}
}

void UCharacterMovementComponent::PhysicsRotation(float DeltaTime)
{
	if (!(bOrientRotationToMovement || bUseControllerDesiredRotation) || !UpdatedComponent || !CharacterOwner)
	{
		return;
	}
	const FRotator CurrentRotation = UpdatedComponent->GetComponentRotation();
	FRotator DesiredRotation = CurrentRotation;
	if (bOrientRotationToMovement)
	{
		// Facing follows the acceleration, not the velocity, so a character that is only coasting
		// to a stop keeps its facing.
		if (Acceleration.SizeSquared() < KINDA_SMALL_NUMBER)
		{
			return;
		}
		DesiredRotation = Acceleration.GetSafeNormal().Rotation();
	}
	else if (CharacterOwner->GetController())
	{
		DesiredRotation = CharacterOwner->GetControlRotation();
	}
	else
	{
		return;
	}
	// Only the yaw is turned, so that looking up or down never tilts the capsule.
	DesiredRotation.Pitch = 0.f;
	DesiredRotation.Roll = 0.f;
	// RotationRate is in degrees per second: 360 over 0.05 s allows a turn of 18 degrees.
	const float NewYaw = FixedTurn(CurrentRotation.Yaw, DesiredRotation.Yaw, RotationRate.Yaw * DeltaTime);
	// Compared after wrapping, so that 360 and 0 count as the same and no needless move is made.
	if (!FMath::IsNearlyEqual(FRotator::ClampAxis(NewYaw), FRotator::ClampAxis(CurrentRotation.Yaw), 1.e-3f))
	{
		const FRotator NewRotation(0.f, NewYaw, 0.f);
		MoveUpdatedComponent(FVector(0.f, 0.f, 0.f), NewRotation, false);
	}
}
