#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// A sphere of simple collision (centimetres, the component's local frame).
USTRUCT()
struct ENGINE_API FKSphereElem
{
	GENERATED_STRUCT(FKSphereElem)

	UPROPERTY() FVector Center = FVector(0.f, 0.f, 0.f);
	UPROPERTY() float Radius = 1.f;

	FKSphereElem() = default;
	explicit FKSphereElem(float InRadius) : Radius(InRadius) {}
};
