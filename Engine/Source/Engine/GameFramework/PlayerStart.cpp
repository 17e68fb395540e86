/*
 * Registers the player start's two properties for reflection and builds its capsule, which is the
 * actor's root and isn't drawn during play.
 */
#include "GameFramework/PlayerStart.h"

#include "Components/CapsuleComponent.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(APlayerStart, "/Script/Engine", CLASS_None)
{
	Builder.Property("PlayerStartTag", &APlayerStart::PlayerStartTag, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CapsuleComponent", &APlayerStart::CapsuleComponent, CPF_BlueprintVisible | CPF_BlueprintReadOnly | CPF_Private);
}

APlayerStart::APlayerStart() : APlayerStart(FObjectInitializer::Get())
{
}

APlayerStart::APlayerStart(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	CapsuleComponent = CreateDefaultSubobject<UCapsuleComponent>(FName(TEXT("CollisionCapsule")));
	// Radius 40 and half height 92: a space 80 wide and 184 tall.
	CapsuleComponent->InitCapsuleSize(40.f, 92.f);
	// Only a marker: it must not block the pawn that spawns on it.
	CapsuleComponent->SetCollisionProfileName(FName(TEXT("NoCollision")));
	CapsuleComponent->bHiddenInGame = true;
	// As the root, the capsule carries the actor's transform, so where the marker is placed is
	// where the capsule stands.
	RootComponent = CapsuleComponent;
}
