#pragma once

#include "EngineModule.h"
#include "Physics/CollisionChannel.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/CollisionShape.h"
#include "Physics/HitResult.h"
#include "Physics/OverlapResult.h"

#include <memory>

class UPrimitiveComponent;
struct FBodyInstance;
struct FPhysSceneImpl;

// The world's collision scene: every body of the world's primitives, and the queries on them.
// Bullet does the shapes, the broad phase and the narrow tests (in metres); this class converts to
// centimetres and decides what counts by channels and responses.
// Queries: a body answers a query on channel C when its collision includes queries and the weaker of
// its response to C and the query's response to its object type is Block (or, for multi queries and
// overlaps, Overlap). bTraceComplex picks triangle meshes where a body has them.
class ENGINE_API FPhysScene
{
public:
	FPhysScene();
	~FPhysScene();
	FPhysScene(const FPhysScene&) = delete;
	FPhysScene& operator=(const FPhysScene&) = delete;

	// The first blocking hit; false (and OutHit with Time 1) when nothing blocks.
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// Overlapping hits up to and including the first blocking one, nearest first; true when one blocks.
	bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	// Sweeps of a shape from Start to End (its centre), turned by Rot. A line shape traces.
	// A sweep that starts inside a blocking body and goes deeper reports it at Time 0 with
	// bStartPenetrating, Normal the way out and PenetrationDepth how far; one that moves out of it, or
	// along inside it, passes (so a move is never stuck by what it leaves). A sweep of no length is an
	// overlap test and reports every blocker it starts in.
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	// Overlaps of a shape at Pos: every body that blocks or overlaps it.
	bool OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// True when a blocking body overlaps the shape (the test for spawning).
	bool OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	// True when any body blocks or overlaps the shape.
	bool OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

	// Sweep a component's own body from Start to End as a move would: its object type is the channel,
	// its responses the query's, and it ignores itself, its owner actor and whatever Params ignores.
	// Simple collision only. False with no hit when the component has no body or its body is not one
	// convex shape (then the move is a teleport).
	bool ComponentSweepSingle(FHitResult& OutHit, const UPrimitiveComponent* Component, const FVector& Start, const FVector& End,
		const FQuat& Rot, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;
	// Every blocking body that the component's own body overlaps at Pos, with the way out of each.
	// Filled like a sweep hit that starts penetrating: Normal, PenetrationDepth, Component, Actor.
	bool ComponentOverlapBlocking(TArray<FHitResult>& OutPenetrations, const UPrimitiveComponent* Component, const FVector& Pos,
		const FQuat& Rot, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const;

	int32 GetNumBodies() const;

	FPhysSceneImpl& GetImpl() const { return *Impl; }

private:
	std::unique_ptr<FPhysSceneImpl> Impl; // the Bullet collision world and what it needs
};
