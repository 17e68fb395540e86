/*
 * Builds the filters a collision query carries: actors and components to leave out, the query's
 * own responses, and a set of object types held as bits. The list functions feed the single-item
 * ones, so null and duplicate entries are dropped in one place, and IsIgnored then searches both
 * lists.
 */
#include "Physics/CollisionQueryParams.h"

const FCollisionQueryParams FCollisionQueryParams::DefaultQueryParam;
const FCollisionResponseParams FCollisionResponseParams::DefaultResponseParam;
const FCollisionObjectQueryParams FCollisionObjectQueryParams::DefaultObjectQueryParam;

FCollisionQueryParams::FCollisionQueryParams(FName InTraceTag, bool bInTraceComplex, const AActor* InIgnoreActor)
	: TraceTag(InTraceTag), bTraceComplex(bInTraceComplex)
{
	AddIgnoredActor(InIgnoreActor);
}

void FCollisionQueryParams::AddIgnoredActor(const AActor* InIgnoreActor)
{
	if (InIgnoreActor)
	{
		IgnoreActors.AddUnique(InIgnoreActor);
	}
}

void FCollisionQueryParams::AddIgnoredActors(const TArray<AActor*>& InIgnoreActors)
{
	for (const AActor* Actor : InIgnoreActors)
	{
		AddIgnoredActor(Actor);
	}
}

void FCollisionQueryParams::AddIgnoredComponent(const UPrimitiveComponent* InIgnoreComponent)
{
	if (InIgnoreComponent)
	{
		IgnoreComponents.AddUnique(InIgnoreComponent);
	}
}

void FCollisionQueryParams::AddIgnoredComponents(const TArray<UPrimitiveComponent*>& InIgnoreComponents)
{
	for (const UPrimitiveComponent* Component : InIgnoreComponents)
	{
		AddIgnoredComponent(Component);
	}
}

// A match in either list is enough. A null argument skips its list, so a null actor with a listed
// component still returns true.
bool FCollisionQueryParams::IsIgnored(const AActor* Actor, const UPrimitiveComponent* Component) const
{
	if (Actor)
	{
		for (const AActor* Ignored : IgnoreActors)
		{
			if (Ignored == Actor)
			{
				return true;
			}
		}
	}
	if (Component)
	{
		for (const UPrimitiveComponent* Ignored : IgnoreComponents)
		{
			if (Ignored == Component)
			{
				return true;
			}
		}
	}
	return false;
}

FCollisionResponseParams::FCollisionResponseParams(ECollisionResponse DefaultResponse) : CollisionResponse(DefaultResponse)
{
}

FCollisionResponseParams::FCollisionResponseParams(const FCollisionResponseContainer& ResponseContainer)
	: CollisionResponse(ResponseContainer)
{
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(ECollisionChannel QueryChannel)
{
	AddObjectTypesToQuery(QueryChannel);
}

FCollisionObjectQueryParams::FCollisionObjectQueryParams(InitType Init)
{
	switch (Init)
	{
		// Visibility, Camera and the engine and game trace channels are left out. The two narrower
		// sets below add up to this one.
		case AllObjects:
			ObjectTypesToQuery = (1u << ECC_WorldStatic) | (1u << ECC_WorldDynamic) | (1u << ECC_Pawn) | (1u << ECC_PhysicsBody) |
				(1u << ECC_Vehicle) | (1u << ECC_Destructible);
			break;
		case AllStaticObjects:
			ObjectTypesToQuery = 1u << ECC_WorldStatic;
			break;
		case AllDynamicObjects:
			ObjectTypesToQuery = (1u << ECC_WorldDynamic) | (1u << ECC_Pawn) | (1u << ECC_PhysicsBody) | (1u << ECC_Vehicle) |
				(1u << ECC_Destructible);
			break;
	}
}

void FCollisionObjectQueryParams::AddObjectTypesToQuery(ECollisionChannel QueryChannel)
{
	// The channel is a bit position, so it must be below 32: channel 2 turns a mask of 1 into 5,
	// and adding it again changes nothing.
	ObjectTypesToQuery |= 1u << QueryChannel;
}

void FCollisionObjectQueryParams::RemoveObjectTypesToQuery(ECollisionChannel QueryChannel)
{
	// Clears that one bit: 5 without channel 2 is 1. A channel that is not in the set leaves the
	// mask as it was.
	ObjectTypesToQuery &= ~(1u << QueryChannel);
}
