#pragma once

#include "EngineModule.h"
#include "RHI/RHIDefinitions.h"

class FSceneInterface;
class FSceneView;

// The views drawn together in one frame of one scene, with the frame's times.
class ENGINE_API FSceneViewFamily
{
public:
	explicit FSceneViewFamily(FSceneInterface* InScene) : Scene(InScene) {}

	TArray<const FSceneView*> Views;
	FSceneInterface* Scene;
	uint32 FrameNumber = 0;
	float CurrentWorldTime = 0.f; // seconds
	float DeltaWorldTime = 0.f;
	float CurrentRealTime = 0.f;

	ERHIFeatureLevel::Type GetFeatureLevel() const;
};
