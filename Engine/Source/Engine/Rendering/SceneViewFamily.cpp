/*
 * Answers a family's feature level from its scene, or from the RHI's maximum without one.
 */
#include "Rendering/SceneViewFamily.h"
#include "Rendering/SceneInterface.h"
#include "RHI/DynamicRHI.h"

ERHIFeatureLevel::Type FSceneViewFamily::GetFeatureLevel() const
{
	return Scene ? Scene->GetFeatureLevel() : GMaxRHIFeatureLevel;
}
