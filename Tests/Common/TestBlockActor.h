#pragma once

// A box that blocks everything, as its root "Box" (half extent 100 unless a test or map says otherwise):
// a floor, a wall, a target, something to spawn into.

#include "Components/BoxComponent.h"
#include "GameFramework/Actor.h"

UCLASS()
class ATestBlockActor : public AActor
{
	GENERATED_CLASS(ATestBlockActor, AActor)
public:
	ATestBlockActor();

	UPROPERTY() UBoxComponent* Box = nullptr;
};
