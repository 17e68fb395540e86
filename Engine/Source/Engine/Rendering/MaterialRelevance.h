#pragma once

#include "CoreMinimal.h"
#include "Rendering/PrimitiveViewRelevance.h"

// The view-relevance bits that follow from a primitive's materials; components combine those of all
// their materials with |=.
struct FMaterialRelevance
{
	bool bOpaque = false;
	bool bMasked = false;
	bool bTranslucent = false;
	bool bSeparateTranslucency = false;
	bool bNormalTranslucency = false;
	bool bDistortion = false;
	bool bDisableDepthTest = false;
	bool bUsesWorldPositionOffset = false;
	bool bDecal = false;

	FMaterialRelevance& operator|=(const FMaterialRelevance& Other)
	{
		bOpaque |= Other.bOpaque;
		bMasked |= Other.bMasked;
		bTranslucent |= Other.bTranslucent;
		bSeparateTranslucency |= Other.bSeparateTranslucency;
		bNormalTranslucency |= Other.bNormalTranslucency;
		bDistortion |= Other.bDistortion;
		bDisableDepthTest |= Other.bDisableDepthTest;
		bUsesWorldPositionOffset |= Other.bUsesWorldPositionOffset;
		bDecal |= Other.bDecal;
		return *this;
	}

	bool operator==(const FMaterialRelevance& Other) const = default;

	// Copies the material bits into a proxy's answer (the other bits of the relevance are left).
	void SetPrimitiveViewRelevance(FPrimitiveViewRelevance& OutViewRelevance) const
	{
		OutViewRelevance.bOpaqueRelevance = bOpaque;
		OutViewRelevance.bMaskedRelevance = bMasked;
		OutViewRelevance.bTranslucencyRelevance = bTranslucent;
		OutViewRelevance.bSeparateTranslucencyRelevance = bSeparateTranslucency;
		OutViewRelevance.bNormalTranslucencyRelevance = bNormalTranslucency;
		OutViewRelevance.bDistortionRelevance = bDistortion;
		OutViewRelevance.bDisableDepthTest = bDisableDepthTest;
		OutViewRelevance.bHasWorldPositionOffset = bUsesWorldPositionOffset;
		OutViewRelevance.bDecal = bDecal;
	}
};
