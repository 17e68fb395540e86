#pragma once

#include "Voxels.h"
#include "PackedNormal.h"
#include "VoxelMeshVertex.h"

#include <cstddef>

// The GPU vertex of a voxel mesh: 48 bytes, tightly packed, little-endian. TangentX.W is 128;
// TangentZ.W is the binormal sign (255 as computed, 0 flipped).
struct FVoxelRenderVertex
{
	FVector Position;
	FVector2D UV0;
	FVector2D UV1;
	FVector2D UV2;
	FPackedNormal TangentX;
	FPackedNormal TangentZ;
	FColor Color; // in memory B, G, R, A
};

static_assert(sizeof(FVoxelRenderVertex) == 48, "the voxel render vertex is 48 bytes");
static_assert(offsetof(FVoxelRenderVertex, UV0) == 12 && offsetof(FVoxelRenderVertex, UV1) == 20 &&
		offsetof(FVoxelRenderVertex, UV2) == 28 && offsetof(FVoxelRenderVertex, TangentX) == 36 &&
		offsetof(FVoxelRenderVertex, TangentZ) == 40 && offsetof(FVoxelRenderVertex, Color) == 44,
	"the vertex streams read these offsets");

// Position, texture coordinates and colour are copied; the tangent and the normal are packed to bytes
// ((v + 1) * 127.5, truncated, clamped to 0..255) without being normalised first.
VOXELS_API void ConvertToRenderVertex(FVoxelRenderVertex& Out, const FVoxelMeshVertex& In);
