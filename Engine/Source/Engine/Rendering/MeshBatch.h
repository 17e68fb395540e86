#pragma once

#include "CoreMinimal.h"
#include "RHI/RHIResources.h"

class FIndexBuffer;
class FVertexFactory;
class FMaterialRenderProxy;

// Which depth range a mesh is drawn in: the world, or in front of it (drawn after, over the world).
enum ESceneDepthPriorityGroup : uint8
{
	SDPG_World,
	SDPG_Foreground,
	SDPG_MAX
};

// One indexed draw of a mesh batch.
struct FMeshBatchElement
{
	// Per-draw constants (FPrimitiveUniformShaderParameters); kept alive by the batch.
	FUniformBufferRHIRef PrimitiveUniformBuffer;
	const FIndexBuffer* IndexBuffer = nullptr; // none: non-indexed, vertices from FirstIndex
	uint32 FirstIndex = 0;
	uint32 NumPrimitives = 0;
	uint32 NumInstances = 1;
	uint32 MinVertexIndex = 0;
	uint32 MaxVertexIndex = 0;
	int32 BaseVertexIndex = 0;
	int32 UserIndex = 0;
	const void* UserData = nullptr;
};

// A set of draws sharing one vertex factory and one material, as proxies hand them to the renderer.
struct FMeshBatch
{
	TArray<FMeshBatchElement> Elements;
	const FVertexFactory* VertexFactory = nullptr;
	const FMaterialRenderProxy* MaterialRenderProxy = nullptr;
	EPrimitiveType Type = PT_TriangleList;
	uint8 DepthPriorityGroup = SDPG_World;
	bool bWireframe = false;
	bool ReverseCulling = false; // the primitive's transform mirrors it: swap the culled face
	bool bDisableBackfaceCulling = false;
	bool CastShadow = true;
	bool bUseForMaterial = true;
	bool bUseAsOccluder = true;
	bool bSelectable = true;
	int8 LODIndex = 0;
	int32 MeshIdInPrimitive = 0;

	FMeshBatch() { Elements.AddDefaulted(); }

	uint32 GetNumPrimitives() const
	{
		uint32 Count = 0;
		for (const FMeshBatchElement& Element : Elements)
		{
			Count += Element.NumPrimitives * FMath::Max(Element.NumInstances, 1u);
		}
		return Count;
	}
};
