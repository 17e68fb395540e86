#pragma once

#include "EngineModule.h"
#include "UObject/SubclassOf.h"
#include "GameFramework/DamageType.h"
#include "Physics/HitResult.h"

class AActor;

// Damage handed to AActor::TakeDamage. The event's class tells the receiver how to read it: test with
// IsOfType(FPointDamageEvent::ClassID) before casting.
struct ENGINE_API FDamageEvent
{
	TSubclassOf<UDamageType> DamageTypeClass; // none: the plain UDamageType

	FDamageEvent() = default;
	explicit FDamageEvent(TSubclassOf<UDamageType> InDamageTypeClass) : DamageTypeClass(InDamageTypeClass) {}
	virtual ~FDamageEvent() = default;

	static constexpr int32 ClassID = 0;
	virtual int32 GetTypeID() const { return ClassID; }
	virtual bool IsOfType(int32 InID) const { return InID == ClassID; }

	// The hit that best describes where the damage landed, and the direction it came from.
	virtual void GetBestHitInfo(const AActor* HitActor, const AActor* HitInstigator, FHitResult& OutHitInfo, FVector& OutImpulseDir) const;
};

// Damage at one point, from one direction (a bullet, a blow).
struct ENGINE_API FPointDamageEvent : public FDamageEvent
{
	float Damage = 0.f;
	FVector ShotDirection = FVector(0.f, 0.f, 0.f); // unit vector, from the shooter towards the hit
	FHitResult HitInfo;

	FPointDamageEvent() = default;
	FPointDamageEvent(
		float InDamage, const FHitResult& InHitInfo, const FVector& InShotDirection, TSubclassOf<UDamageType> InDamageTypeClass)
		: FDamageEvent(InDamageTypeClass), Damage(InDamage), ShotDirection(InShotDirection), HitInfo(InHitInfo)
	{
	}

	static constexpr int32 ClassID = 1;
	virtual int32 GetTypeID() const override { return ClassID; }
	virtual bool IsOfType(int32 InID) const override { return InID == ClassID || FDamageEvent::IsOfType(InID); }
	virtual void GetBestHitInfo(
		const AActor* HitActor, const AActor* HitInstigator, FHitResult& OutHitInfo, FVector& OutImpulseDir) const override;
};
