#pragma once

#include "CoreMinimal.h"

// What a primitive contributes to one view, answered by its proxy each frame. The renderer draws a
// primitive's dynamic mesh elements in the main pass only when it has draw, dynamic and main-pass
// relevance.
struct FPrimitiveViewRelevance
{
	bool bStaticRelevance = false;
	bool bDynamicRelevance = false;
	bool bDrawRelevance = false;
	bool bShadowRelevance = false;
	bool bRenderInMainPass = true;
	bool bRenderCustomDepth = false;
	bool bUsesLightingChannels = false;
	bool bEditorPrimitiveRelevance = false;
	bool bOpaqueRelevance = true;
	bool bMaskedRelevance = false;
	bool bTranslucencyRelevance = false;
	bool bSeparateTranslucencyRelevance = false;
	bool bNormalTranslucencyRelevance = false;
	bool bDistortionRelevance = false;
	bool bDisableDepthTest = false;
	bool bHasWorldPositionOffset = false;
	bool bDecal = false;

	bool HasTranslucency() const { return bTranslucencyRelevance; }
};
