#pragma once

#include "EngineModule.h"
#include "GameFramework/Actor.h"

class UCapsuleComponent;

// Where the game mode spawns a player's pawn; placed in maps. The capsule is the room a pawn needs.
UCLASS()
class ENGINE_API APlayerStart : public AActor
{
	GENERATED_CLASS(APlayerStart, AActor)
public:
	APlayerStart();
	explicit APlayerStart(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() FName PlayerStartTag;

	UCapsuleComponent* GetCapsuleComponent() const { return CapsuleComponent; }

private:
	UPROPERTY() UCapsuleComponent* CapsuleComponent = nullptr;
};
