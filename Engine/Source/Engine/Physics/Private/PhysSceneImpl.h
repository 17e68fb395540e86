#pragma once

// The Bullet collision world of an FPhysScene. Exposed to the physics sources and to the physics
// benchmark, which runs raw Bullet queries on the very same world.

#include "CoreMinimal.h"
#include "Physics/Private/BulletConversion.h"
#include "Physics/Private/PhysBody.h"
#include "Physics/Private/SweepMemo.h"

#include <memory>

struct FBodyInstance;

struct FPhysSceneImpl
{
	// Owns the configuration, the dispatcher, the broad phase and the world; the world owns none of them.
	std::unique_ptr<btDefaultCollisionConfiguration> Configuration;
	std::unique_ptr<btCollisionDispatcher> Dispatcher;
	std::unique_ptr<btNullPairCache> PairCache; // no pairs are kept: the scene only answers queries
	std::unique_ptr<btDbvtBroadphase> Broadphase;
	std::unique_ptr<btCollisionWorld> World;
	TArray<FBodyInstance*> Bodies; // every body in World; each knows its index (FPhysBody::SceneIndex)
	mutable FSweepMemo SweepMemo;  // answers of sweeps straight down, kept while their bodies stay

	FPhysSceneImpl()
	{
		Configuration = std::make_unique<btDefaultCollisionConfiguration>();
		Dispatcher = std::make_unique<btCollisionDispatcher>(Configuration.get());
		PairCache = std::make_unique<btNullPairCache>();
		Broadphase = std::make_unique<btDbvtBroadphase>(PairCache.get());
		// Pairs are never asked for, so a moved body need not be tested against the others at once.
		Broadphase->m_deferedcollide = true;
		World = std::make_unique<btCollisionWorld>(Dispatcher.get(), Broadphase.get(), Configuration.get());
	}

	~FPhysSceneImpl()
	{
		DetachAllBodies();
		World.reset();
		Broadphase.reset();
		PairCache.reset();
		Dispatcher.reset();
		Configuration.reset();
	}

	void AddObject(btCollisionObject* Object) { World->addCollisionObject(Object); }
	void RemoveObject(btCollisionObject* Object) { World->removeCollisionObject(Object); }

	// The broad phase's tree loses shape as bodies move and come; Bullet mends it a little each step,
	// which this scene never takes, so it is mended here as bodies move.
	void NoteBodyMoved() { Broadphase->m_sets[0].optimizeIncremental(1); }

	// The Bullet side of the body an object belongs to, or null.
	static const FPhysBody* PhysBodyOf(const btCollisionObject* Object);

	void AddBody(FBodyInstance* Body);
	void RemoveBody(FBodyInstance* Body);
	// Bodies still alive when the scene goes lose their Bullet objects, so they never point into a dead world.
	void DetachAllBodies();
};
