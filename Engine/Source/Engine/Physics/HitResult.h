#pragma once

#include "EngineModule.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class UPrimitiveComponent;

// One hit of a trace or a sweep. Distances in centimetres.
USTRUCT()
struct ENGINE_API FHitResult
{
	GENERATED_STRUCT(FHitResult)

	UPROPERTY() bool bBlockingHit = false;
	UPROPERTY() bool bStartPenetrating = false; // the sweep began inside the object; Normal is the way out
	UPROPERTY() float Time = 1.f;               // 0..1 along TraceStart -> TraceEnd; 1 when nothing was hit
	UPROPERTY() float Distance = 0.f;           // from TraceStart to Location
	UPROPERTY() FVector Location;               // where the swept shape's centre stands at the hit
	UPROPERTY() FVector ImpactPoint;            // the contact point on the surface that was hit
	UPROPERTY() FVector Normal;                 // sweeps: from the contact back to the shape's centre; traces: ImpactNormal
	UPROPERTY() FVector ImpactNormal;           // normal of the surface that was hit
	UPROPERTY() FVector TraceStart;
	UPROPERTY() FVector TraceEnd;
	UPROPERTY() float PenetrationDepth = 0.f; // with bStartPenetrating: how far to move along Normal to get out
	UPROPERTY() int32 Item = INDEX_NONE;
	UPROPERTY() int32 FaceIndex = INDEX_NONE; // triangle of a triangle mesh, when asked for
	UPROPERTY() FName BoneName;
	UPROPERTY() TWeakObjectPtr<AActor> Actor;
	UPROPERTY() TWeakObjectPtr<UPrimitiveComponent> Component;

	FHitResult();
	explicit FHitResult(float InTime);
	FHitResult(const FVector& Start, const FVector& End);

	void Init();
	void Init(const FVector& Start, const FVector& End);

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;

	bool IsValidBlockingHit() const { return bBlockingHit && !bStartPenetrating; }

	// The earliest blocking hit of a list, or INDEX_NONE.
	static int32 GetFirstBlockingHitIndex(const TArray<FHitResult>& InHits);
	static const FHitResult* GetFirstBlockingHit(const TArray<FHitResult>& InHits);
};
