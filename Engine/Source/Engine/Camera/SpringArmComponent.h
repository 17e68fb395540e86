#pragma once

#include "EngineModule.h"
#include "Components/SceneComponent.h"
#include "Physics/CollisionChannel.h"

// Holds its children at a distance behind its origin, pulled in when the arm would pass through
// geometry. Every child sits at the arm's end, whatever socket it names (SocketName, "SpringEndpoint",
// is the end's own name); the arm is recomputed once per frame after physics (and at registration),
// optionally lagging behind.
UCLASS()
class ENGINE_API USpringArmComponent : public USceneComponent
{
	GENERATED_CLASS(USpringArmComponent, USceneComponent)
public:
	USpringArmComponent();

	static const FName SocketName; // "SpringEndpoint"

	UPROPERTY() float TargetArmLength = 300.f;                 // cm from the arm's origin, back along its rotation
	UPROPERTY() FVector SocketOffset = FVector(0.f, 0.f, 0.f); // at the end, in the arm's rotated space
	UPROPERTY() FVector TargetOffset = FVector(0.f, 0.f, 0.f); // at the origin, in world space
	UPROPERTY() float ProbeSize = 12.f;                        // radius of the collision probe, cm
	UPROPERTY() TEnumAsByte<ECollisionChannel> ProbeChannel = ECC_Camera;
	UPROPERTY() bool bDoCollisionTest = true;
	// The arm turns with the owning pawn's control rotation rather than its own.
	UPROPERTY() bool bUsePawnControlRotation = false;
	// With a relative rotation: which parts of the parent's (or the control) rotation the arm follows.
	UPROPERTY() bool bInheritPitch = true;
	UPROPERTY() bool bInheritYaw = true;
	UPROPERTY() bool bInheritRoll = true;
	UPROPERTY() bool bEnableCameraLag = false;
	UPROPERTY() bool bEnableCameraRotationLag = false;
	UPROPERTY() float CameraLagSpeed = 10.f; // higher follows faster
	UPROPERTY() float CameraRotationLagSpeed = 10.f;
	UPROPERTY() float CameraLagMaxDistance = 0.f; // cm the lagged origin may trail; 0 means no limit

	// The end of the arm relative to the component, from the last update.
	FVector GetRelativeSocketLocation() const { return RelativeSocketLocation; }
	FQuat GetRelativeSocketRotation() const { return RelativeSocketRotation; }
	// True when the last update was pulled in by the probe.
	bool IsCollisionFixApplied() const { return bIsCameraFixed; }
	// The rotation the arm wants before any lag.
	FRotator GetTargetRotation() const;

	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;
	// NOTE: the end of the arm for any socket name, so a child attached without a socket still rides it.
	virtual FTransform GetSocketTransform(FName InSocketName, ERelativeTransformSpace TransformSpace = RTS_World) const override;
	virtual bool DoesSocketExist(FName InSocketName) const override { return InSocketName == SocketName; }

	// Recomputes the end of the arm now and moves the children there.
	void UpdateDesiredArmLocation(bool bDoTrace, bool bDoLocationLag, bool bDoRotationLag, float DeltaTime);

protected:
	virtual void OnRegister() override;

private:
	FVector PreviousDesiredLoc = FVector(0.f, 0.f, 0.f);
	FVector PreviousArmOrigin = FVector(0.f, 0.f, 0.f);
	FRotator PreviousDesiredRot = FRotator(0.f, 0.f, 0.f);
	FVector RelativeSocketLocation = FVector(0.f, 0.f, 0.f);
	FQuat RelativeSocketRotation = FQuat::Identity;
	bool bIsCameraFixed = false;
};
