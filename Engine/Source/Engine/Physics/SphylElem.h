#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// A capsule of simple collision (centimetres, the component's local frame), standing along its Z axis.
// Length is the straight part between the two caps: the total height is Length + 2 * Radius.
USTRUCT()
struct ENGINE_API FKSphylElem
{
	GENERATED_STRUCT(FKSphylElem)

	UPROPERTY() FVector Center = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FRotator Rotation = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() float Radius = 1.f;
	UPROPERTY() float Length = 1.f;

	FKSphylElem() = default;
	FKSphylElem(float InRadius, float InLength) : Radius(InRadius), Length(InLength) {}
};
