/*
 * Holds the outcome of a trace or sweep, exposes it to reflection and picks the first blocking
 * entry from a list of hits. A new result means nothing was hit, and both Init forms return a used
 * one to that state by assigning a fresh object, so no field of an earlier query survives.
 */
#include "Physics/HitResult.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "UObject/Reflection.h"

REGISTER_STRUCT(FHitResult, "/Script/Engine")
{
	Builder.Property("bBlockingHit", &FHitResult::bBlockingHit);
	Builder.Property("bStartPenetrating", &FHitResult::bStartPenetrating);
	Builder.Property("Time", &FHitResult::Time);
	Builder.Property("Distance", &FHitResult::Distance);
	Builder.Property("Location", &FHitResult::Location);
	Builder.Property("ImpactPoint", &FHitResult::ImpactPoint);
	Builder.Property("Normal", &FHitResult::Normal);
	Builder.Property("ImpactNormal", &FHitResult::ImpactNormal);
	Builder.Property("TraceStart", &FHitResult::TraceStart);
	Builder.Property("TraceEnd", &FHitResult::TraceEnd);
	Builder.Property("PenetrationDepth", &FHitResult::PenetrationDepth);
	Builder.Property("Item", &FHitResult::Item);
	Builder.Property("FaceIndex", &FHitResult::FaceIndex);
	Builder.Property("BoneName", &FHitResult::BoneName);
	Builder.Property("Actor", &FHitResult::Actor);
	Builder.Property("Component", &FHitResult::Component);
}

FHitResult::FHitResult()
{
}

FHitResult::FHitResult(float InTime) : Time(InTime)
{
}

FHitResult::FHitResult(const FVector& Start, const FVector& End) : TraceStart(Start), TraceEnd(End)
{
}

void FHitResult::Init()
{
	*this = FHitResult();
}

void FHitResult::Init(const FVector& Start, const FVector& End)
{
	*this = FHitResult(Start, End);
}

AActor* FHitResult::GetActor() const
{
	// The pointer is weak, so this gives null once the actor is gone; callers must test it even
	// after a hit.
	return Actor.Get();
}

UPrimitiveComponent* FHitResult::GetComponent() const
{
	return Component.Get();
}

int32 FHitResult::GetFirstBlockingHitIndex(const TArray<FHitResult>& InHits)
{
	int32 Best = INDEX_NONE;
	for (int32 i = 0; i < InHits.Num(); ++i)
	{
		// The list need not be sorted. An overlap at 0.2, a block at 0.7 and a block at 0.4 give
		// index 2; on equal times the lower index stays.
		if (InHits[i].bBlockingHit && (Best == INDEX_NONE || InHits[i].Time < InHits[Best].Time))
		{
			Best = i;
		}
	}
	return Best;
}

const FHitResult* FHitResult::GetFirstBlockingHit(const TArray<FHitResult>& InHits)
{
	const int32 Index = GetFirstBlockingHitIndex(InHits);
	// The result points into the caller's array, so it must not be used after that array is
	// changed or destroyed.
	return Index == INDEX_NONE ? nullptr : &InHits[Index];
}
