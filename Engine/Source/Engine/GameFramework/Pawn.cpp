/*
 * Ties a pawn to the controller that drives it, collects its movement and look input, and decides
 * which damage counts. Possession enters through PossessedBy and leaves through UnPossessed; in
 * between, the Controller pointer is what the input, aim and damage code goes by. Movement
 * requests add up in ControlInputVector until ConsumeMovementInputVector takes them, while yaw,
 * pitch and roll input goes straight to the player controller and comes back as a rotation through
 * FaceRotation. EndPlay and Destroyed both cut the link, so that a dying pawn does not stay
 * possessed.
 */
#include "GameFramework/Pawn.h"

#include "Components/InputComponent.h"
#include "Engine/DamageEvents.h"
#include "Engine/World.h"
#include "GameFramework/Controller.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(APawn, "/Script/Engine", CLASS_None)
{
	// The "Game" config file name without the Config flag: pawns carry no config properties.
	Builder.ConfigFileName(TEXT("Game"));
	Builder.Property("AIControllerClass", &APawn::AIControllerClass, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("AutoPossessAI", &APawn::AutoPossessAI, CPF_Edit);
	Builder.Property("AutoPossessPlayer", &APawn::AutoPossessPlayer, CPF_Edit);
	Builder.Property("bUseControllerRotationPitch", &APawn::bUseControllerRotationPitch, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bUseControllerRotationYaw", &APawn::bUseControllerRotationYaw, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bUseControllerRotationRoll", &APawn::bUseControllerRotationRoll, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("BaseEyeHeight", &APawn::BaseEyeHeight, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("Controller", &APawn::Controller, CPF_Transient);
	Builder.Property("LastHitBy", &APawn::LastHitBy, CPF_Transient);
}

APawn::APawn() : APawn(FObjectInitializer::Get())
{
}

APawn::APawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	PrimaryActorTick.TickGroup = TG_PrePhysics;
	// The AI module's controller, when that module is part of the program.
	AIControllerClass = FindClassByName(TEXT("/Script/AIModule.AIController"));
}

void APawn::PreInitializeComponents()
{
	Super::PreInitializeComponents();
	if (!Instigator)
	{
		Instigator = this;
	}
}

void APawn::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	UWorld* World = GetWorld();
	// Super may have destroyed the pawn or led to its possession, and then no controller must be
	// spawned.
	if (!World || IsPendingKill() || Controller)
	{
		return;
	}
	const bool bWantsAI = bPlacedInWorld
		? (AutoPossessAI == EAutoPossessAI::PlacedInWorld || AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned)
		: (AutoPossessAI == EAutoPossessAI::Spawned || AutoPossessAI == EAutoPossessAI::PlacedInWorldOrSpawned);
	// AutoPossessPlayer only holds the AI back here: with a value other than Disabled the pawn is
	// left for a player. A pawn spawned in play with the default PlacedInWorld setting gets no
	// controller either, until SpawnDefaultController or a possession is asked for.
	if (bWantsAI && AutoPossessPlayer == EAutoReceiveInput::Disabled)
	{
		SpawnDefaultController();
	}
}

// Other end reasons leave the controller attached. Destroyed makes the same detach call, which
// finds Controller already null when this one ran first.
void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
	if (EndPlayReason == EEndPlayReason::Destroyed)
	{
		DetachFromControllerPendingDestroy();
	}
	Super::EndPlay(EndPlayReason);
}

void APawn::Destroyed()
{
	DetachFromControllerPendingDestroy();
	Super::Destroyed();
}

void APawn::PossessedBy(AController* NewController)
{
	Controller = NewController;
	// The controller reads this frame's input before the pawn moves on it.
	AddTickPrerequisiteActor(Controller);
	if (Controller && Controller->IsLocalPlayerController())
	{
		PawnClientRestart();
	}
}

void APawn::UnPossessed()
{
	// The next PawnClientRestart then builds a fresh component, with bindings made anew.
	DestroyPlayerInputComponent();
	if (Controller)
	{
		// Has to run before Controller is cleared, since the prerequisite is found through it.
		// Left in place, it would keep this pawn's tick waiting on a controller that no longer
		// drives it.
		PrimaryActorTick.RemovePrerequisite(Controller, Controller->PrimaryActorTick);
	}
	Controller = nullptr;
}

void APawn::Restart()
{
	ConsumeMovementInputVector();
}

void APawn::PawnClientRestart()
{
	Restart();
	// An existing component is kept, so a repeated restart does not bind the same input twice.
	if (!InputComponent)
	{
		InputComponent = CreatePlayerInputComponent();
		if (InputComponent)
		{
			SetupPlayerInputComponent(InputComponent);
			InputComponent->RegisterComponent();
		}
	}
}

UInputComponent* APawn::CreatePlayerInputComponent()
{
	return NewObject<UInputComponent>(this, UInputComponent::StaticClass());
}

void APawn::DestroyPlayerInputComponent()
{
	if (InputComponent)
	{
		InputComponent->DestroyComponent();
		InputComponent = nullptr;
	}
}

bool APawn::IsControlled() const
{
	return Controller != nullptr;
}

bool APawn::IsPlayerControlled() const
{
	return Controller && Controller->IsPlayerController();
}

bool APawn::IsLocallyControlled() const
{
	return Controller && Controller->IsLocalController();
}

void APawn::SpawnDefaultController()
{
	if (Controller || IsPendingKill())
	{
		return;
	}
	UClass* ControllerClass = AIControllerClass.Get();
	UWorld* World = GetWorld();
	// AIControllerClass is null when no AI module class was found and none was set; the pawn then
	// simply stays without a controller.
	if (!ControllerClass || !World)
	{
		return;
	}
	FActorSpawnParameters Parameters;
	Parameters.Instigator = this;
	// The controller appears at the pawn's own location, so a collision there must not stop the
	// spawn.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	const FVector Location = GetActorLocation();
	const FRotator Rotation = GetActorRotation();
	if (AController* NewController = Cast<AController>(World->SpawnActor(ControllerClass, &Location, &Rotation, Parameters)))
	{
		NewController->Possess(this);
	}
}

void APawn::DetachFromControllerPendingDestroy()
{
	// The controller is told only while it still points back at this pawn, as it may have taken
	// another one. The pointer is cleared in both cases.
	if (Controller && Controller->GetPawn() == this)
	{
		Controller->PawnPendingDestroy(this);
	}
	Controller = nullptr;
}

// The scaled direction is added without a clamp: (1, 0, 0) at 0.5 adds (0.5, 0, 0), and two full
// calls in one direction give a length of 2. bForce gets past a player controller that ignores
// move input.
void APawn::AddMovementInput(FVector WorldDirection, float ScaleValue, bool bForce)
{
	if (ScaleValue != 0.f)
	{
		Internal_AddMovementInput(WorldDirection * ScaleValue, bForce);
	}
}

void APawn::Internal_AddMovementInput(FVector WorldAccel, bool bForce)
{
	if (bForce || !IsMoveInputIgnored())
	{
		ControlInputVector += WorldAccel;
	}
}

// Calling this twice without new input in between returns zero the second time and also sets
// LastControlInputVector to zero.
FVector APawn::ConsumeMovementInputVector()
{
	LastControlInputVector = ControlInputVector;
	ControlInputVector = FVector::ZeroVector;
	return LastControlInputVector;
}

// Only a player controller can ignore movement; for an AI or no controller the cast gives null and
// input is accepted.
bool APawn::IsMoveInputIgnored() const
{
	const APlayerController* PC = Cast<APlayerController>(Controller);
	return PC && PC->IsMoveInputIgnored();
}

void APawn::AddControllerYawInput(float Val)
{
	if (Val != 0.f && Controller && Controller->IsLocalPlayerController())
	{
		// The static_cast relies on IsLocalPlayerController being true for nothing but an
		// APlayerController. The pitch and roll versions rest on the same rule.
		static_cast<APlayerController*>(Controller)->AddYawInput(Val);
	}
}

void APawn::AddControllerPitchInput(float Val)
{
	if (Val != 0.f && Controller && Controller->IsLocalPlayerController())
	{
		static_cast<APlayerController*>(Controller)->AddPitchInput(Val);
	}
}

void APawn::AddControllerRollInput(float Val)
{
	if (Val != 0.f && Controller && Controller->IsLocalPlayerController())
	{
		static_cast<APlayerController*>(Controller)->AddRollInput(Val);
	}
}

// Gives zero without a controller, where GetViewRotation falls back to the actor's rotation.
FRotator APawn::GetControlRotation() const
{
	return Controller ? Controller->GetControlRotation() : FRotator::ZeroRotator;
}

FRotator APawn::GetBaseAimRotation() const
{
	if (Controller)
	{
		FVector Location;
		FRotator Rotation;
		// For a player this is the camera's view, which can differ from the control rotation. The
		// location is not needed.
		Controller->GetPlayerViewPoint(Location, Rotation);
		return Rotation;
	}
	return GetActorRotation();
}

FRotator APawn::GetViewRotation() const
{
	return Controller ? Controller->GetControlRotation() : GetActorRotation();
}

void APawn::FaceRotation(FRotator NewControlRotation, float DeltaTime)
{
	(void)DeltaTime;
	if (bUseControllerRotationPitch || bUseControllerRotationYaw || bUseControllerRotationRoll)
	{
		const FRotator CurrentRotation = GetActorRotation();
		// Axes that do not follow the controller keep the actor's value. With the default yaw
		// only, a pawn at pitch 0, yaw 10 given pitch -30, yaw 90 ends at pitch 0, yaw 90.
		if (!bUseControllerRotationPitch)
		{
			NewControlRotation.Pitch = CurrentRotation.Pitch;
		}
		if (!bUseControllerRotationYaw)
		{
			NewControlRotation.Yaw = CurrentRotation.Yaw;
		}
		if (!bUseControllerRotationRoll)
		{
			NewControlRotation.Roll = CurrentRotation.Roll;
		}
		SetActorRotation(NewControlRotation);
	}
}

FVector APawn::GetPawnViewLocation() const
{
	// The offset runs along world Z and does not tilt with the pawn: an actor at Z 100 with the
	// default height sees from Z 164.
	return GetActorLocation() + FVector(0.f, 0.f, BaseEyeHeight);
}

void APawn::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	OutLocation = GetPawnViewLocation();
	OutRotation = GetViewRotation();
}

bool APawn::ShouldTakeDamage(float Damage, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser) const
{
	(void)DamageEvent;
	(void)EventInstigator;
	(void)DamageCauser;
	return bCanBeDamaged && Damage != 0.f && !IsPendingKill() && !IsActorBeingDestroyed();
}

float APawn::TakeDamage(float DamageAmount, FDamageEvent const& DamageEvent, AController* EventInstigator, AActor* DamageCauser)
{
	if (!ShouldTakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser))
	{
		return 0.f;
	}
	const float ActualDamage = Super::TakeDamage(DamageAmount, DamageEvent, EventInstigator, DamageCauser);
	// Damage that Super reduced to zero, damage without an instigator and damage from the pawn's
	// own controller leave the earlier LastHitBy in place.
	if (ActualDamage != 0.f && EventInstigator && EventInstigator != Controller)
	{
		LastHitBy = EventInstigator;
	}
	return ActualDamage;
}
