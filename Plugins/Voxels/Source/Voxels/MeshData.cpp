/*
 * Registers both mesh buffers under their member names for reflection.
 */
#include "MeshData.h"

#include "UObject/Reflection.h"

REGISTER_STRUCT(FMeshData, "/Script/Voxels")
{
	Builder.Property(TEXT("VertexBuffer"), &FMeshData::VertexBuffer);
	Builder.Property(TEXT("IndexBuffer"), &FMeshData::IndexBuffer);
}
