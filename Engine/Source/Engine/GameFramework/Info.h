#pragma once

#include "EngineModule.h"
#include "GameFramework/Actor.h"

// An actor that holds state or rules of the world and is never seen (game mode, game state, world
// settings). Not placed by hand.
UCLASS()
class ENGINE_API AInfo : public AActor
{
	GENERATED_CLASS(AInfo, AActor)
public:
	AInfo();
	explicit AInfo(const FObjectInitializer& ObjectInitializer);
};
