#pragma once

#include "Voxels.h"
#include "LocalVertexFactory.h"

class FVoxelMeshVertexBuffer;

// The vertex factory of one drawn section; its streams read an FVoxelMeshVertexBuffer.
class VOXELS_API FVoxelMeshVertexFactory : public FLocalVertexFactory
{
};

// Points every stream of VertexFactory at VertexBuffer (stride 48): position, texture coordinates
// 0, 1 and 2, tangent X and Z, colour. Done at once on the rendering thread (or when rendering is not
// threaded), otherwise by a render command; both objects must outlive that command.
VOXELS_API void InitVoxelVertexFactory(FVoxelMeshVertexFactory* VertexFactory, const FVoxelMeshVertexBuffer* VertexBuffer);
