#pragma once

#include "CoreMinimal.h"

class FPrimitiveSceneProxy;
class FScene;

// The scene's record of one proxy (rendering thread): where it sits in the scene's packed arrays.
class FPrimitiveSceneInfo
{
public:
	FPrimitiveSceneInfo(FPrimitiveSceneProxy* InProxy, FScene* InScene) : Proxy(InProxy), Scene(InScene) {}

	FPrimitiveSceneProxy* Proxy;
	FScene* Scene;
	int32 PackedIndex = INDEX_NONE; // INDEX_NONE until added on the rendering thread
};
