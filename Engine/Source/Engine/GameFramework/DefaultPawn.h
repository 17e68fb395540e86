#pragma once

#include "EngineModule.h"
#include "GameFramework/Pawn.h"

class USphereComponent;

// The pawn a game mode spawns when it names none of its own: a sphere that collides like a pawn.
UCLASS()
class ENGINE_API ADefaultPawn : public APawn
{
	GENERATED_CLASS(ADefaultPawn, APawn)
public:
	ADefaultPawn();
	explicit ADefaultPawn(const FObjectInitializer& ObjectInitializer);

	static const FName CollisionComponentName;

	USphereComponent* GetCollisionComponent() const { return CollisionComponent; }

private:
	UPROPERTY() USphereComponent* CollisionComponent = nullptr;
};
