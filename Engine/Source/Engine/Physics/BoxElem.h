#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// A box of simple collision (centimetres, the component's local frame). X, Y, Z are full sizes.
USTRUCT()
struct ENGINE_API FKBoxElem
{
	GENERATED_STRUCT(FKBoxElem)

	UPROPERTY() FVector Center = FVector(0.f, 0.f, 0.f);
	UPROPERTY() FRotator Rotation = FRotator(0.f, 0.f, 0.f);
	UPROPERTY() float X = 1.f;
	UPROPERTY() float Y = 1.f;
	UPROPERTY() float Z = 1.f;

	FKBoxElem() = default;
	FKBoxElem(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
};
