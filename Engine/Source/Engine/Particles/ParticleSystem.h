#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"

// An effect asset: one burst of voxel sparks. Every spark leaves the emitter's location in a random
// direction inside a cone around the emitter's forward (X) axis, flies under gravity and drag, and
// fades from Color to EndColor and from Size to EndSize over its life.
UCLASS()
class ENGINE_API UParticleSystem : public UObject
{
	GENERATED_CLASS(UParticleSystem, UObject)
public:
	UParticleSystem();

	UPROPERTY() int32 Count = 12;       // sparks per burst
	UPROPERTY() float MinSpeed = 150.f; // cm/s
	UPROPERTY() float MaxSpeed = 450.f;
	UPROPERTY() float MinLifetime = 0.3f; // seconds
	UPROPERTY() float MaxLifetime = 0.6f;
	UPROPERTY() float SpreadAngle = 180.f; // degrees from the forward axis; 180 sends sparks every way
	UPROPERTY() float Gravity = 980.f;     // cm/s^2, pulling down
	UPROPERTY() float Drag = 1.f;          // fraction of the speed lost per second
	UPROPERTY() FLinearColor Color = FLinearColor(1.f, 0.8f, 0.3f, 1.f);
	UPROPERTY() FLinearColor EndColor = FLinearColor(1.f, 0.2f, 0.f, 0.f);
	UPROPERTY() float Size = 4.f; // edge of a spark's cube, cm
	UPROPERTY() float EndSize = 1.f;

	// Longest time a burst of this system can live, in seconds.
	float GetMaxLifetime() const { return FMath::Max(MinLifetime, MaxLifetime); }
	// Loading refuses values that make no burst: a negative count, size or lifetime, a minimum above its
	// maximum.
	virtual void Serialize(FArchive& Ar) override;
	// The first value that is out of range, as "Field: what"; empty when all are fine.
	FString Validate() const;
};
