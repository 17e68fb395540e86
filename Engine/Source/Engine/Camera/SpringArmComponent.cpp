/*
 * Places a camera socket at the end of an arm behind the component and pulls it in when something
 * blocks the way. UpdateDesiredArmLocation does the work once at registration and again on each
 * tick: it finds the rotation and origin, applies lag, extends the arm, sweeps for obstacles and
 * stores the end relative to the component. GetSocketTransform answers from that stored value. The
 * previous rotation and location carry the lag from one tick to the next.
 */
#include "Camera/SpringArmComponent.h"

#include "Engine/World.h"
#include "GameFramework/Pawn.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/CollisionShape.h"
#include "Physics/HitResult.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(USpringArmComponent, "/Script/Engine", CLASS_RequiredAPI)
{
	Builder.Property("TargetArmLength", &USpringArmComponent::TargetArmLength, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("SocketOffset", &USpringArmComponent::SocketOffset, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("TargetOffset", &USpringArmComponent::TargetOffset, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("ProbeSize", &USpringArmComponent::ProbeSize, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("ProbeChannel", &USpringArmComponent::ProbeChannel, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bDoCollisionTest", &USpringArmComponent::bDoCollisionTest, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bUsePawnControlRotation", &USpringArmComponent::bUsePawnControlRotation, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bInheritPitch", &USpringArmComponent::bInheritPitch, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bInheritYaw", &USpringArmComponent::bInheritYaw, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bInheritRoll", &USpringArmComponent::bInheritRoll, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bEnableCameraLag", &USpringArmComponent::bEnableCameraLag, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bEnableCameraRotationLag", &USpringArmComponent::bEnableCameraRotationLag, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CameraLagSpeed", &USpringArmComponent::CameraLagSpeed, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CameraRotationLagSpeed", &USpringArmComponent::CameraRotationLagSpeed, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CameraLagMaxDistance", &USpringArmComponent::CameraLagMaxDistance, CPF_Edit | CPF_BlueprintVisible);
}

const FName USpringArmComponent::SocketName(TEXT("SpringEndpoint"));

USpringArmComponent::USpringArmComponent()
{
	PrimaryComponentTick.bCanEverTick = true;
	// Ticking after physics lets the arm follow where this frame's simulation has moved things.
	PrimaryComponentTick.TickGroup = TG_PostPhysics;
}

FRotator USpringArmComponent::GetTargetRotation() const
{
	FRotator DesiredRot = GetComponentRotation();
	if (bUsePawnControlRotation)
	{
		if (const APawn* OwningPawn = Cast<APawn>(GetOwner()))
		{
			DesiredRot = OwningPawn->GetViewRotation();
		}
	}
	// An axis that is not inherited takes the relative angle, even over the pawn's. With
	// bInheritPitch off and a relative pitch of -60, the arm stays at -60 however the pawn looks
	// up or down.
	if (!bAbsoluteRotation)
	{
		if (!bInheritPitch)
		{
			DesiredRot.Pitch = RelativeRotation.Pitch;
		}
		if (!bInheritYaw)
		{
			DesiredRot.Yaw = RelativeRotation.Yaw;
		}
		if (!bInheritRoll)
		{
			DesiredRot.Roll = RelativeRotation.Roll;
		}
	}
	return DesiredRot;
}

void USpringArmComponent::OnRegister()
{
	// The placement below also seeds the previous rotation and location, from which the first
	// lagged tick interpolates.
	Super::OnRegister();
	// The first placement has no lag, so the arm does not swing in from the origin.
	UpdateDesiredArmLocation(false, false, false, 0.f);
}

void USpringArmComponent::TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction)
{
	Super::TickComponent(DeltaTime, TickType, ThisTickFunction);
	UpdateDesiredArmLocation(bDoCollisionTest, bEnableCameraLag, bEnableCameraRotationLag, DeltaTime);
}

void USpringArmComponent::UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime)
{
	FRotator DesiredRot = GetTargetRotation();
	if (bDoRotationLag)
	{
		DesiredRot = FMath::RInterpTo(PreviousDesiredRot, DesiredRot, DeltaTime, CameraRotationLagSpeed);
	}
	// Stores the lagged rotation, not the target, so the next tick goes on from where this one
	// ended. It is stored without lag too, so lag switched on later starts from the current
	// rotation.
	PreviousDesiredRot = DesiredRot;

	const FVector ArmOrigin = GetComponentLocation() + TargetOffset;
	FVector DesiredLoc = ArmOrigin;
	if (bDoLocationLag)
	{
		// Lag acts on the arm's origin and not its end, so a late camera keeps the full arm
		// length.
		DesiredLoc = FMath::VInterpTo(PreviousDesiredLoc, DesiredLoc, DeltaTime, CameraLagSpeed);
		if (CameraLagMaxDistance > 0.f)
		{
			const FVector FromOrigin = DesiredLoc - ArmOrigin;
			// With a maximum of 50, an origin trailing by 80 units is pulled up to 50, in the same
			// direction.
			if (FromOrigin.SizeSquared() > FMath::Square(CameraLagMaxDistance))
			{
				DesiredLoc = ArmOrigin + FromOrigin.GetClampedToMaxSize(CameraLagMaxDistance);
			}
		}
	}
	PreviousArmOrigin = ArmOrigin;
	// Saved before the arm is extended; otherwise the next tick would interpolate from the arm's
	// end to its origin.
	PreviousDesiredLoc = DesiredLoc;

	// Backs away against the view direction. SocketOffset then turns with the arm, whereas
	// TargetOffset was added along the world axes.
	DesiredLoc -= DesiredRot.Vector() * TargetArmLength;
	DesiredLoc += FRotationMatrix(DesiredRot).TransformVector(SocketOffset);

	FVector ResultLoc = DesiredLoc;
	bIsCameraFixed = false;
	UWorld* World = GetWorld();
	if (bDoTrace && TargetArmLength != 0.f && World)
	{
		// The owner is ignored, or the probe could hit the very actor it starts in.
		FCollisionQueryParams QueryParams(FName(TEXT("SpringArm")), false, GetOwner());
		FHitResult Hit;
		// Sweeps from the origin without lag, so an obstacle between the target and a trailing
		// camera is found as well.
		if (World->SweepSingleByChannel(
				Hit, ArmOrigin, DesiredLoc, FQuat::Identity, ProbeChannel, FCollisionShape::MakeSphere(ProbeSize), QueryParams))
		{
			// For a sweep this is the sphere's centre at the hit, which holds the camera about
			// ProbeSize off the surface.
			ResultLoc = Hit.Location;
			bIsCameraFixed = true;
		}
	}

	const FTransform WorldCamTM(DesiredRot, ResultLoc);
	// Kept relative to the component, so the socket moves along if the component moves before the
	// next tick.
	const FTransform RelCamTM = WorldCamTM.GetRelativeTransform(GetComponentTransform());
	RelativeSocketLocation = RelCamTM.GetLocation();
	RelativeSocketRotation = RelCamTM.GetRotation();

	// Moving the socket does not change the component's own transform, so attached children have
	// to be updated explicitly to follow it.
	for (USceneComponent* Child : GetAttachChildren())
	{
		if (Child)
		{
			Child->UpdateComponentToWorld(EUpdateTransformFlags::PropagateFromParent, ETeleportType::None);
		}
	}
}

FTransform USpringArmComponent::GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace) const
{
	(void)InSocketName;
	const FTransform RelativeTransform(RelativeSocketRotation, RelativeSocketLocation);
	switch (TransformSpace)
	{
		case RTS_World:
			// The left transform applies first: from the socket to the component, then to the
			// world.
			return RelativeTransform * GetComponentTransform();
		case RTS_Actor:
			// Without an owner there is no actor space, and the world transform is returned.
			if (const AActor* Actor = GetOwner())
			{
				return (RelativeTransform * GetComponentTransform()).GetRelativeTransform(Actor->GetActorTransform());
			}
			return RelativeTransform * GetComponentTransform();
		default:
			return RelativeTransform;
	}
}
