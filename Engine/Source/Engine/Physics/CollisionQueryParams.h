#pragma once

#include "EngineModule.h"
#include "Physics/CollisionResponseContainer.h"

class AActor;
class UPrimitiveComponent;

// What a trace, sweep or overlap looks at besides its channel.
struct ENGINE_API FCollisionQueryParams
{
	FName TraceTag; // for the reader of a log or a profile; queries do not use it
	FName OwnerTag;
	bool bTraceComplex = false;       // true: triangle meshes where a body has them; false: simple shapes
	bool bFindInitialOverlaps = true; // false: a sweep skips what it starts inside of
	bool bReturnFaceIndex = false;
	bool bReturnPhysicalMaterial = false;
	bool bTraceAsyncScene = false; // there is one scene; accepted and ignored
	bool bIgnoreBlocks = false;    // multi queries: report overlaps only
	bool bIgnoreTouches = false;   // multi queries: report blocks only

	FCollisionQueryParams() = default;
	explicit FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex = false, const AActor* InIgnoreActor = nullptr);

	void AddIgnoredActor(const AActor* InIgnoreActor);
	void AddIgnoredActors(const TArray<AActor*>& InIgnoreActors);
	void AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent);
	void AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents);
	void ClearIgnoredActors() { IgnoreActors.Reset(); }
	void ClearIgnoredComponents() { IgnoreComponents.Reset(); }

	// NOTE: the pointers are only compared, never followed: an ignored actor may be gone by the query.
	const TArray<const AActor*>& GetIgnoredActors() const { return IgnoreActors; }
	const TArray<const UPrimitiveComponent*>& GetIgnoredComponents() const { return IgnoreComponents; }

	bool IsIgnored(const AActor* Actor, const UPrimitiveComponent* Component) const;

	static const FCollisionQueryParams DefaultQueryParam;

private:
	TArray<const AActor*> IgnoreActors;
	TArray<const UPrimitiveComponent*> IgnoreComponents;
};

// The query's own response to the object types it meets; a hit counts with the weaker of this and the
// object's response to the query's channel. Default: Block everything, so only the object decides.
struct ENGINE_API FCollisionResponseParams
{
	FCollisionResponseContainer CollisionResponse;

	FCollisionResponseParams(ECollisionResponse DefaultResponse = ECR_Block);
	FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer);

	static const FCollisionResponseParams DefaultResponseParam;
};

// A set of object types, for queries by object type.
struct ENGINE_API FCollisionObjectQueryParams
{
	uint32 ObjectTypesToQuery = 0;

	enum InitType
	{
		AllObjects,
		AllStaticObjects,
		AllDynamicObjects
	};

	FCollisionObjectQueryParams() = default;
	explicit FCollisionObjectQueryParams(ECollisionChannel QueryChannel);
	explicit FCollisionObjectQueryParams(InitType Init);

	void AddObjectTypesToQuery(ECollisionChannel QueryChannel);
	void RemoveObjectTypesToQuery(ECollisionChannel QueryChannel);
	bool IsValid() const { return ObjectTypesToQuery != 0; }
	bool Contains(ECollisionChannel Channel) const { return (ObjectTypesToQuery & (1u << Channel)) != 0; }

	static const FCollisionObjectQueryParams DefaultObjectQueryParam;
};
