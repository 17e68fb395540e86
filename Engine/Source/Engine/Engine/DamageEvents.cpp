#include "Engine/DamageEvents.h"

#include "GameFramework/Actor.h"

void FDamageEvent::GetBestHitInfo(const AActor* HitActor, const AActor* HitInstigator, FHitResult& OutHitInfo, FVector& OutImpulseDir) const
{
	// Without a hit of its own, the damage is taken to come straight from the instigator.
	const FVector HitLocation = HitActor ? HitActor->GetActorLocation() : FVector(0.f, 0.f, 0.f);
	const FVector From = HitInstigator ? HitInstigator->GetActorLocation() : HitLocation;
	OutImpulseDir = (HitLocation - From).GetSafeNormal();
	OutHitInfo = FHitResult();
	OutHitInfo.ImpactPoint = HitLocation;
	OutHitInfo.Location = HitLocation;
	OutHitInfo.ImpactNormal = -OutImpulseDir;
	OutHitInfo.Normal = -OutImpulseDir;
	OutHitInfo.Actor = const_cast<AActor*>(HitActor);
}

void FPointDamageEvent::GetBestHitInfo(
	const AActor* /*HitActor*/, const AActor* /*HitInstigator*/, FHitResult& OutHitInfo, FVector& OutImpulseDir) const
{
	OutHitInfo = HitInfo;
	OutImpulseDir = ShotDirection;
}
