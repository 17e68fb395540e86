#pragma once

// Test-only classes of the input, camera, HUD and gameplay-service tests, registered in "/Script/EngineTests".

#include "CoreMinimal.h"
#include "Camera/CameraShake.h"
#include "Engine/DamageEvents.h"
#include "GameFramework/Actor.h"
#include "GameFramework/HUD.h"
#include "GameFramework/Pawn.h"

class UCameraComponent;
class UParticleSystem;
class UParticleSystemComponent;
class USoundBase;
class USpringArmComponent;

// A player pawn in the image of the game's: a camera on a spring arm, the game's axis and action names,
// movement relative to the arm's yaw, and a shot that plays a sound and an effect.
UCLASS()
class AInputTestPawn : public APawn
{
	GENERATED_CLASS(AInputTestPawn, APawn)
public:
	AInputTestPawn();

	UPROPERTY() USceneComponent* Root = nullptr;
	UPROPERTY() USpringArmComponent* CameraArm = nullptr;
	UPROPERTY() UCameraComponent* Camera = nullptr;
	UPROPERTY() USoundBase* ShotSound = nullptr;
	UPROPERTY() UParticleSystem* ShotEffect = nullptr;

	float Speed = 600.f; // cm/s at full input
	int32 NumShotsStarted = 0;
	int32 NumShotsStopped = 0;
	int32 NumSecondaryPressed = 0;
	int32 NumSecondaryReleased = 0;
	TArray<FString> ActionLog; // "PrimaryPressed", "PrimaryReleased", ...
	TArray<TWeakObjectPtr<UParticleSystemComponent>> SpawnedEffects;
	float LastForward = 0.f;
	float LastRight = 0.f;

	virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) override;
	virtual void Tick(float DeltaSeconds) override;

	void MoveForward(float Val);
	void MoveRight(float Val);
	void StartShooting();
	void StopShooting();
	void StartShootingSecondary();
	void StopShootingSecondary();
};

// Flips its flag when Left Alt is held and C went down this frame, as the game's debug HUD does; draws a
// line of text and a box while the flag is set.
UCLASS()
class ADebugKeyTestHUD : public AHUD
{
	GENERATED_CLASS(ADebugKeyTestHUD, AHUD)
public:
	ADebugKeyTestHUD();

	bool bShowDebug = false;
	int32 NumFlips = 0;

	virtual void DrawHUD() override;
};

// Records what TakeDamage receives.
UCLASS()
class ADamageTestActor : public AActor
{
	GENERATED_CLASS(ADamageTestActor, AActor)
public:
	ADamageTestActor();

	int32 NumDamageEvents = 0;
	float LastAmount = 0.f;
	bool bLastWasPointDamage = false;
	FPointDamageEvent LastPointDamage;
	UClass* LastDamageTypeClass = nullptr;
	AController* LastInstigator = nullptr;
	AActor* LastCauser = nullptr;

	virtual float TakeDamage(
		float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) override;
};

// Half a second of pitch shake, 0.1 s in and 0.2 s out, with a fixed phase.
UCLASS()
class UTestCameraShake : public UCameraShake
{
	GENERATED_CLASS(UTestCameraShake, UCameraShake)
public:
	UTestCameraShake();
};

// The same shake moving the camera forward and back instead of turning it.
UCLASS()
class UTestLocationShake : public UCameraShake
{
	GENERATED_CLASS(UTestLocationShake, UCameraShake)
public:
	UTestLocationShake();
};
