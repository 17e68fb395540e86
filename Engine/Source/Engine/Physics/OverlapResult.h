#pragma once

#include "EngineModule.h"
#include "UObject/WeakObjectPtr.h"

class AActor;
class UPrimitiveComponent;

// One object found by an overlap query.
struct ENGINE_API FOverlapResult
{
	TWeakObjectPtr<AActor> Actor;
	TWeakObjectPtr<UPrimitiveComponent> Component;
	int32 ItemIndex = INDEX_NONE;
	bool bBlockingHit = false; // its response to the query is Block (else Overlap)

	AActor* GetActor() const;
	UPrimitiveComponent* GetComponent() const;
};
