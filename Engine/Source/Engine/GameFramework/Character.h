#pragma once

#include "EngineModule.h"
#include "GameFramework/Pawn.h"

class UCapsuleComponent;
class UCharacterMovementComponent;

// A pawn that walks: a capsule as its root and a character movement component that moves it.
UCLASS()
class ENGINE_API ACharacter : public APawn
{
	GENERATED_CLASS(ACharacter, APawn)
public:
	ACharacter();
	explicit ACharacter(const FObjectInitializer& ObjectInitializer);

	static const FName CapsuleComponentName;           // "CollisionCylinder"
	static const FName CharacterMovementComponentName; // "CharMoveComp"

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }
	UCharacterMovementComponent* GetCharacterMovement() const { return CharacterMovement; }

	// Jump input: held while bPressedJump; the movement component reads it.
	UPROPERTY() bool bPressedJump = false;
	virtual void Jump() { bPressedJump = true; }
	virtual void StopJumping() { bPressedJump = false; }
	// Called by the movement component when the character lands after falling.
	virtual void Landed(const FHitResult& Hit) { (void)Hit; }

private:
	UPROPERTY() UCapsuleComponent* CapsuleComponent = nullptr;
	UPROPERTY() UCharacterMovementComponent* CharacterMovement = nullptr;
};
