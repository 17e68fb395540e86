#pragma once

#include "AIModule.h"
#include "Navigation/NavGeometry.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshTypes.h"

#include <memory>

// Builds a navigation mesh with Recast from blocking geometry, as one tile over the geometry's bounds.
// Footprints of solids taller than the agent are marked unwalkable, so their tops and insides leave no
// islands the agent could be sent to.
class AIMODULE_API FNavMeshBuilder
{
public:
	// The mesh, or null when the build fails; OutError (optional) then says why: a settings field, empty
	// geometry, or the Recast or Detour step that gave up.
	static std::unique_ptr<FNavMesh> Build(
		const FNavGeometry& Geometry, const FNavMeshBuildSettings& Settings, FString* OutError = nullptr);
};
