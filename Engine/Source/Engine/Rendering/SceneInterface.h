#pragma once

#include "EngineModule.h"
#include "RHI/RHIDefinitions.h"

class UPrimitiveComponent;
class UWorld;

// The render scene of one world, as the game thread sees it. The renderer implements it; the world
// creates one through FWorldDelegates when a renderer is loaded (otherwise UWorld::Scene stays none).
// Every method here runs on the game thread; the changes reach the rendering thread as ordered
// render commands, so a proxy is only ever touched there after it was handed over.
class ENGINE_API FSceneInterface
{
public:
	explicit FSceneInterface(ERHIFeatureLevel::Type InFeatureLevel) : FeatureLevel(InFeatureLevel) {}
	FSceneInterface(const FSceneInterface&) = delete;
	FSceneInterface& operator=(const FSceneInterface&) = delete;
	virtual ~FSceneInterface() = default;

	// Creates the component's proxy (UPrimitiveComponent::CreateSceneProxy), stores it in
	// Primitive->SceneProxy and hands it to the rendering thread with the component's transform and
	// bounds. A component whose CreateSceneProxy returns none stays out of the scene.
	virtual void AddPrimitive(UPrimitiveComponent* Primitive) = 0;
	// Clears Primitive->SceneProxy; the rendering thread removes the proxy and deletes it.
	virtual void RemovePrimitive(UPrimitiveComponent* Primitive) = 0;
	// Sends the component's current transform and bounds to its proxy (no new proxy).
	virtual void UpdatePrimitiveTransform(UPrimitiveComponent* Primitive) = 0;

	// Primitives added and not yet removed, counted on the game thread.
	virtual int32 GetNumPrimitives() const = 0;
	virtual UWorld* GetWorld() const = 0;
	// Frees the scene once the rendering thread has finished with it. The world calls it at cleanup,
	// after every component's render state is gone.
	virtual void Release() = 0;

	ERHIFeatureLevel::Type GetFeatureLevel() const { return FeatureLevel; }

private:
	ERHIFeatureLevel::Type FeatureLevel;
};
