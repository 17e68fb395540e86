#pragma once

#include "CoreMinimal.h"

// One triangle of a collision mesh: indices into FTriMeshCollisionData::Vertices.
struct FTriIndices
{
	int32 v0 = 0;
	int32 v1 = 0;
	int32 v2 = 0;

	FTriIndices() = default;
	FTriIndices(int32 In0, int32 In1, int32 In2) : v0(In0), v1(In1), v2(In2) {}
};

// The triangles a collision-data provider hands to cooking (centimetres, the component's local frame).
struct FTriMeshCollisionData
{
	TArray<FVector> Vertices;
	TArray<FTriIndices> Indices;
	TArray<uint16> MaterialIndices; // one per triangle, or empty
	TArray<TArray<FVector2D>> UVs;  // texture-coordinate sets; cooking ignores them
	bool bFlipNormals = false;      // the triangles' front faces wind the other way
	bool bDeformableMesh = false;   // the mesh may be re-cooked often: favour cooking speed
	bool bFastCook = false;
};
