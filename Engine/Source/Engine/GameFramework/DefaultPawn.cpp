/*
 * Builds a simple pawn around a collision sphere of radius 35, which is also its root.
 */
#include "GameFramework/DefaultPawn.h"

#include "Components/SphereComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(ADefaultPawn, "/Script/Engine", CLASS_None)
{
	Builder.Property("CollisionComponent", &ADefaultPawn::CollisionComponent, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private);
}

const FName ADefaultPawn::CollisionComponentName(TEXT("CollisionComponent0"));

ADefaultPawn::ADefaultPawn() : ADefaultPawn(FObjectInitializer::Get())
{
}

ADefaultPawn::ADefaultPawn(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	CollisionComponent = CreateDefaultSubobject<USphereComponent>(CollisionComponentName);
	CollisionComponent->InitSphereRadius(35.f);
	CollisionComponent->SetCollisionProfileName(FName(TEXT("Pawn")));
	RootComponent = CollisionComponent;
	// No eye offset: the view sits at the centre of the sphere.
	BaseEyeHeight = 0.f;
	// The pawn takes all three axes of the control rotation, unlike ACharacter, which takes only
	// yaw.
	bUseControllerRotationPitch = true;
	bUseControllerRotationYaw = true;
	bUseControllerRotationRoll = true;
}
