/*
 * Keeps a controller and its pawn linked, and derives the player's view from the pair. Possess and
 * UnPossess change the link through SetPawn and then notify the pawn, so both sides learn of each
 * change. The controller adds itself to the world's controllers when its components are
 * initialised and leaves them when it is destroyed.
 */
#include "GameFramework/Controller.h"

#include "Components/SceneComponent.h"
#include "Engine/World.h"
#include "GameFramework/Character.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerController.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(AController, "/Script/Engine", CLASS_NotPlaceable)
{
	Builder.Property("ControlRotation", &AController::ControlRotation, CPF_Transient);
	Builder.Property("bAttachToPawn", &AController::bAttachToPawn, CPF_Edit);
	Builder.Property("Pawn", &AController::Pawn, CPF_Transient | CPF_Protected);
	Builder.Property("Character", &AController::Character, CPF_Transient | CPF_Protected);
}

AController::AController() : AController(FObjectInitializer::Get())
{
}

AController::AController(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PrimaryActorTick.bCanEverTick = true;
	bHidden = true;
	// A transform of its own, so that a controller can be placed (and follow its pawn).
	RootComponent = CreateDefaultSubobject<USceneComponent>(FName(TEXT("TransformComponent0")));
}

void AController::PostInitializeComponents()
{
	Super::PostInitializeComponents();
	if (UWorld* World = GetWorld())
	{
		World->AddController(this);
	}
}

// Lets go of the pawn first, while the controller is still registered and its base class has not
// yet torn it down.
void AController::Destroyed()
{
	if (Pawn)
	{
		UnPossess();
	}
	if (UWorld* World = GetWorld())
	{
		World->RemoveController(this);
	}
	Super::Destroyed();
}

// Both old links are cut before the new one is made. If this controller holds P1 and another holds
// P2, possessing P2 releases P1, then makes the other controller release P2, then links the two. A
// null pawn or the current one changes nothing, so null does not release a pawn.
void AController::Possess(APawn* InPawn)
{
	if (!InPawn || InPawn == Pawn)
	{
		return;
	}
	if (Pawn)
	{
		UnPossess();
	}
	if (AController* OldController = InPawn->GetController())
	{
		OldController->UnPossess();
	}
	SetPawn(InPawn);
	SetControlRotation(InPawn->GetActorRotation());
	InPawn->PossessedBy(this);
}

void AController::UnPossess()
{
	if (Pawn)
	{
		// Kept in a local because SetPawn clears Pawn before the old pawn is told.
		APawn* OldPawn = Pawn;
		SetPawn(nullptr);
		OldPawn->UnPossessed();
	}
}

void AController::PawnPendingDestroy(APawn* InPawn)
{
	if (InPawn == Pawn)
	{
		UnPossess();
	}
}

// Keeps Pawn and Character in step; Character is null when the pawn is not an ACharacter. Nothing
// is notified here, which is left to Possess and UnPossess.
void AController::SetPawn(APawn* InPawn)
{
	Pawn = InPawn;
	Character = Cast<ACharacter>(InPawn);
}

void AController::SetControlRotation(const FRotator& NewRotation)
{
	ControlRotation = NewRotation;
}

void AController::SetInitialLocationAndRotation(const FVector& NewLocation, const FRotator& NewRotation)
{
	SetActorLocationAndRotation(NewLocation, NewRotation);
	SetControlRotation(NewRotation);
}

bool AController::IsPlayerController() const
{
	return IsA(APlayerController::StaticClass());
}

bool AController::IsLocalPlayerController() const
{
	return IsPlayerController() && IsLocalController();
}

void AController::GetPlayerViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	GetActorEyesViewPoint(OutLocation, OutRotation);
}

// The place comes from the pawn, if there is one, but the direction is the control rotation, not
// the rotation of either actor.
void AController::GetActorEyesViewPoint(FVector& OutLocation, FRotator& OutRotation) const
{
	if (Pawn)
	{
		OutLocation = Pawn->GetPawnViewLocation();
	}
	else
	{
		OutLocation = GetActorLocation();
	}
	OutRotation = GetControlRotation();
}
