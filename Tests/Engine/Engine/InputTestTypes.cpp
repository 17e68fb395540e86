/*
 * Implements the pawn, HUD, damage target and camera shakes that the tests drive and then inspect.
 * The pawn's axis handlers only add to its pending movement; its Tick consumes the sum and moves,
 * so the controller has to process input before the pawn ticks if a key is to move it in the same
 * frame. Shots, flips and damage calls are kept in plain fields, which tests read after the call
 * or tick.
 */
#include "InputTestTypes.h"

#include "Camera/CameraComponent.h"
#include "Camera/SpringArmComponent.h"
#include "Canvas/Canvas.h"
#include "Components/InputComponent.h"
#include "Engine/World.h"
#include "GameFramework/PlayerController.h"
#include "Kismet/GameplayStatics.h"
#include "Particles/ParticleSystem.h"
#include "Particles/ParticleSystemComponent.h"
#include "Sound/SoundBase.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AInputTestPawn, "/Script/EngineTests")
{
	Builder.Property("Root", &AInputTestPawn::Root);
	Builder.Property("CameraArm", &AInputTestPawn::CameraArm);
	Builder.Property("Camera", &AInputTestPawn::Camera);
	Builder.Property("ShotSound", &AInputTestPawn::ShotSound, CPF_Edit);
	Builder.Property("ShotEffect", &AInputTestPawn::ShotEffect, CPF_Edit);
	Builder.Function("StartShooting", &AInputTestPawn::StartShooting, FUNC_Native | FUNC_Public, {});
}

AInputTestPawn::AInputTestPawn()
{
	Root = CreateDefaultSubobject<USceneComponent>(TEXT("Root"));
	SetRootComponent(Root);
	CameraArm = CreateDefaultSubobject<USpringArmComponent>(TEXT("CameraArm"));
	CameraArm->SetupAttachment(Root);
	Camera = CreateDefaultSubobject<UCameraComponent>(TEXT("Camera"));
	Camera->SetupAttachment(CameraArm); // no socket, as the game attaches its camera
	// The controller's yaw does not turn the actor. The move handlers take their directions from
	// the arm instead.
	bUseControllerRotationYaw = false;
}

void AInputTestPawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent)
{
	PlayerInputComponent->BindAxis(TEXT("MoveForward"), this, &AInputTestPawn::MoveForward);
	PlayerInputComponent->BindAxis(TEXT("MoveRight"), this, &AInputTestPawn::MoveRight);
	PlayerInputComponent->BindAxis(TEXT("TurnForward"), this, &APawn::AddControllerYawInput);
	PlayerInputComponent->BindAxis(TEXT("TurnRight"), this, &APawn::AddControllerPitchInput);

	// The primary action sets its delegates on binding objects, the secondary one uses the
	// BindAction shorthand, so both ways of binding are exercised.
	FInputActionBinding PrimaryPressed(TEXT("PrimaryShootAction"), IE_Pressed);
	PrimaryPressed.ActionDelegate.BindDelegate(this, &AInputTestPawn::StartShooting);
	PlayerInputComponent->AddActionBinding(PrimaryPressed);
	FInputActionBinding PrimaryReleased(TEXT("PrimaryShootAction"), IE_Released);
	PrimaryReleased.ActionDelegate.GetDelegateForManualSet().BindUObject(this, &AInputTestPawn::StopShooting);
	PlayerInputComponent->AddActionBinding(PrimaryReleased);
	PlayerInputComponent->BindAction(TEXT("SecondaryShootAction"), IE_Pressed, this, &AInputTestPawn::StartShootingSecondary);
	PlayerInputComponent->BindAction(TEXT("SecondaryShootAction"), IE_Released, this, &AInputTestPawn::StopShootingSecondary);
}

void AInputTestPawn::MoveForward(float Val)
{
	// Stored before the zero check, so the field falls back to 0 in the first frame after the key
	// is let go.
	LastForward = Val;
	if (Val != 0.f && Controller)
	{
		FRotator ArmRotation = CameraArm->GetComponentRotation();
		// Without this, an arm looking down would send part of the movement into the ground: at a
		// pitch of 60 degrees only cos 60 = 0.5 of it would stay horizontal.
		ArmRotation.Pitch = 0.f;
		AddMovementInput(FRotationMatrix(ArmRotation).GetScaledAxis(EAxis::X), Val);
	}
}

void AInputTestPawn::MoveRight(float Val)
{
	LastRight = Val;
	if (Val != 0.f && Controller)
	{
		// Pitch needs no clearing here, because it turns the arm about this very axis; without
		// roll the Y axis stays level.
		AddMovementInput(FRotationMatrix(CameraArm->GetComponentRotation()).GetScaledAxis(EAxis::Y), Val);
	}
}

void AInputTestPawn::Tick(float DeltaSeconds)
{
	Super::Tick(DeltaSeconds);
	// Consuming also clears the sum, so input moves the pawn once. The clamp keeps diagonals from
	// being faster: forward plus right has length 1.41 and is cut to 1. A step of 1/60 s at full
	// input then covers 600 / 60 = 10 cm.
	const FVector Input = ConsumeMovementInputVector().GetClampedToMaxSize(1.f);
	AddActorWorldOffset(Input * Speed * DeltaSeconds);
}

void AInputTestPawn::StartShooting()
{
	++NumShotsStarted;
	ActionLog.Add(TEXT("PrimaryPressed"));
	UGameplayStatics::PlaySoundAtLocation(this, ShotSound, GetActorLocation());
	// The last argument lets the component destroy itself when its effect ends. The weak pointer
	// then reads as null while the entry stays, so the array still counts the shots.
	SpawnedEffects.Add(UGameplayStatics::SpawnEmitterAtLocation(this, ShotEffect, GetActorLocation(), GetActorRotation(), true));
}

void AInputTestPawn::StopShooting()
{
	++NumShotsStopped;
	ActionLog.Add(TEXT("PrimaryReleased"));
}

void AInputTestPawn::StartShootingSecondary()
{
	++NumSecondaryPressed;
	ActionLog.Add(TEXT("SecondaryPressed"));
}

void AInputTestPawn::StopShootingSecondary()
{
	++NumSecondaryReleased;
	ActionLog.Add(TEXT("SecondaryReleased"));
}

REGISTER_CLASS(ADebugKeyTestHUD, "/Script/EngineTests")
{
}

ADebugKeyTestHUD::ADebugKeyTestHUD() = default;

void ADebugKeyTestHUD::DrawHUD()
{
	Super::DrawHUD();
	// Drawn before the keys are looked at, so a flip shows from the next draw on.
	if (bShowDebug)
	{
		DrawText(TEXT("Debug"), FLinearColor(0.f, 1.f, 0.f, 1.f), 20.f, 30.f, nullptr, 2.f);
		DrawRect(FLinearColor(0.f, 0.f, 0.f, 0.5f), 10.f, 20.f, 200.f, 40.f);
	}
	APlayerController* Player = GetWorld() ? GetWorld()->GetFirstPlayerController() : nullptr;
	// C has to be newly pressed, not just held, or the flag would flip on every frame while both
	// keys are down.
	if (!Player || !Player->IsInputKeyDown(EKeys::LeftAlt) || !Player->WasInputKeyJustPressed(EKeys::C))
	{
		return;
	}
	bShowDebug = !bShowDebug;
	++NumFlips;
}

REGISTER_CLASS(ADamageTestActor, "/Script/EngineTests")
{
}

ADamageTestActor::ADamageTestActor() = default;

float ADamageTestActor::TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	++NumDamageEvents;
	LastAmount = DamageAmount;
	bLastWasPointDamage = DamageEvent.IsOfType(FPointDamageEvent::ClassID);
	if (bLastWasPointDamage)
	{
		// The cast is valid only after the type check above. The event is copied because the
		// reference need not outlive this call; after another kind of event the old copy stays, so
		// read bLastWasPointDamage first.
		LastPointDamage = static_cast<const FPointDamageEvent&>(DamageEvent);
	}
	LastDamageTypeClass = DamageEvent.DamageTypeClass.Get();
	LastInstigator = EventInstigator;
	LastCauser = DamageCauser;
	return Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
}

REGISTER_CLASS(UTestCameraShake, "/Script/EngineTests")
{
}

UTestCameraShake::UTestCameraShake()
{
	// The blends take 0.1 s and 0.2 s of the 0.5 s, which leaves 0.2 s at full strength. The zero
	// offset replaces a random phase, so runs repeat.
	OscillationDuration = 0.5f;
	OscillationBlendInTime = 0.1f;
	OscillationBlendOutTime = 0.2f;
	RotOscillation.Pitch.Amplitude = 5.f;
	RotOscillation.Pitch.Frequency = 7.f;
	RotOscillation.Pitch.InitialOffset = EOO_OffsetZero;
}

REGISTER_CLASS(UTestLocationShake, "/Script/EngineTests")
{
}

UTestLocationShake::UTestLocationShake()
{
	// With no blending, the amplitude is not scaled down at either end of the shake.
	OscillationDuration = 1.f;
	OscillationBlendInTime = 0.f;
	OscillationBlendOutTime = 0.f;
	LocOscillation.X.Amplitude = 10.f;
	LocOscillation.X.Frequency = 1.f;
	LocOscillation.X.InitialOffset = EOO_OffsetZero;
}
