#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// The kind of a damage event; subclasses (or data classes) describe how a kind of damage behaves.
// Only the class default object is used: damage events carry the class, never an instance.
UCLASS()
class ENGINE_API UDamageType : public UObject
{
	GENERATED_CLASS(UDamageType, UObject)
public:
	UDamageType();
	explicit UDamageType(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() bool bCausedByWorld = false; // falling, drowning: no instigator to blame
	UPROPERTY() bool bScaleMomentumByMass = true;
	UPROPERTY() float DamageImpulse = 800.f; // impulse applied to physics bodies, in kg cm/s
	UPROPERTY() float DamageFalloff = 1.f;   // radial damage falloff exponent
};
