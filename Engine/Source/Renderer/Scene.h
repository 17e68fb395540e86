#pragma once

#include "CoreMinimal.h"
#include "Math/BoxSphereBounds.h"
#include "Rendering/SceneInterface.h"
#include "SceneLighting.h"

class FPrimitiveSceneInfo;
class FPrimitiveSceneProxy;

// The render scene of a world. The game thread adds, moves and removes primitives through
// FSceneInterface; each change is a render command, and everything below "rendering thread" is
// touched only there. Proxies are owned by the scene from AddPrimitive until the rendering thread
// deletes them.
class FScene : public FSceneInterface
{
public:
	FScene(UWorld* InWorld, ERHIFeatureLevel::Type InFeatureLevel);
	~FScene() override;

	void AddPrimitive(UPrimitiveComponent* Primitive) override;
	void RemovePrimitive(UPrimitiveComponent* Primitive) override;
	void UpdatePrimitiveTransform(UPrimitiveComponent* Primitive) override;
	int32 GetNumPrimitives() const override { return NumPrimitivesGameThread; }
	UWorld* GetWorld() const override { return World; }
	void Release() override;

	// Game thread: new light and fog settings, from the next frame on.
	void SetLighting(const FSceneLighting& InLighting);
	const FSceneLighting& GetLighting() const { return LightingGameThread; }

	// Rendering thread.
	const TArray<FPrimitiveSceneInfo*>& GetPrimitives() const { return Primitives; }
	const TArray<FBoxSphereBounds>& GetPrimitiveBounds() const { return PrimitiveBounds; }
	const FSceneLighting& GetLighting_RenderThread() const { return Lighting; }

private:
	void AddPrimitiveSceneInfo_RenderThread(FPrimitiveSceneInfo* Info);
	void RemovePrimitiveSceneInfo_RenderThread(FPrimitiveSceneInfo* Info);

	UWorld* World;
	int32 NumPrimitivesGameThread = 0;
	FSceneLighting LightingGameThread;

	// Rendering thread: packed, unordered; PrimitiveBounds[i] belongs to Primitives[i].
	TArray<FPrimitiveSceneInfo*> Primitives;
	TArray<FBoxSphereBounds> PrimitiveBounds;
	FSceneLighting Lighting;
};
