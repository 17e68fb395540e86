/*
 * Builds a walking pawn from a collision capsule, which becomes the root, and a movement
 * component. The default constructor forwards to the initializer one, so the setup is written
 * once.
 */
#include "GameFramework/Character.h"

#include "Components/CapsuleComponent.h"
#include "Physics/CharacterMovementComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ACharacter, "/Script/Engine", CLASS_None)
{
	Builder.Property("bPressedJump", &ACharacter::bPressedJump, CPF_Transient);
	Builder.Property("CapsuleComponent", &ACharacter::CapsuleComponent, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private);
	Builder.Property("CharacterMovement", &ACharacter::CharacterMovement, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private);
}

const FName ACharacter::CapsuleComponentName(TEXT("CollisionCylinder"));
const FName ACharacter::CharacterMovementComponentName(TEXT("CharMoveComp"));

ACharacter::ACharacter() : ACharacter(FObjectInitializer::Get())
{
}

ACharacter::ACharacter(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(CapsuleComponentName);
	// Radius, then half height: the capsule is 68 wide and 176 tall.
	CapsuleComponent->InitCapsuleSize(34.f, 88.f);
	CapsuleComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	CapsuleComponent->bHiddenInGame = true;
	RootComponent = CapsuleComponent;

	// The movement component takes the root (the capsule) as its updated component when it registers.
	CharacterMovement = CreateDefaultSubobject<UCharacterMovementComponent>(CharacterMovementComponentName);

	// Only yaw follows the controller, so looking up or down does not tip the capsule over.
	bUseControllerRotationPitch = false;
	bUseControllerRotationYaw = true;
	bUseControllerRotationRoll = false;
}
