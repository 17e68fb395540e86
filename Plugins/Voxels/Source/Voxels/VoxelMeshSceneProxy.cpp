#include "VoxelMeshSceneProxy.h"

#include "Materials/Material.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "Rendering/SceneInterface.h"
#include "VoxelMesh.h"
#include "VoxelMeshComponent.h"
#include "VoxelMeshProxySection.h"
#include "VoxelMeshRenderData.h"
#include "VoxelMeshRenderSection.h"

FVoxelMeshSceneProxy::FVoxelMeshSceneProxy(UVoxelMeshComponent* Component) : FPrimitiveSceneProxy(Component)
{
	// Makes sure the component has its body setup before the engine asks for it.
	Component->GetBodySetup();
	MaterialRelevance = Component->GetMaterialRelevance(GetScene().GetFeatureLevel());

	const TArray<FVoxelMeshSection>& ActiveSections = Component->GetActiveSections();
	UVoxelMesh* Mesh = Component->GetVoxelMesh();
	// The asset's sections are uploaded once, for every proxy that ever shows them, so that switching
	// a component between assets (an animation's frames) uploads nothing once each was shown.
	const bool bAssetSections = Mesh && &ActiveSections == &Mesh->GetDefaultMeshSections();
	RenderData = bAssetSections ? Mesh->GetRenderData() : new FVoxelMeshRenderData(ActiveSections);
	const TArray<FVoxelMeshRenderSection*>& Uploaded = RenderData->GetSections();
	check(Uploaded.Num() == ActiveSections.Num());

	Sections.SetNumZeroed(ActiveSections.Num());
	for (int32 SectionIndex = 0; SectionIndex < ActiveSections.Num(); ++SectionIndex)
	{
		const FVoxelMeshRenderSection* Resources = Uploaded[SectionIndex];
		if (!Resources)
		{
			continue;
		}
		FVoxelMeshProxySection* Section = new FVoxelMeshProxySection();
		Section->VertexBuffer = &Resources->VertexBuffer;
		Section->IndexBuffer = &Resources->IndexBuffer;
		Section->VertexFactory = &Resources->VertexFactory;
		Section->Material = Component->GetMaterial(SectionIndex);
		if (!Section->Material)
		{
			Section->Material = UMaterial::GetDefaultMaterial(MD_Surface);
		}
		Section->bSectionVisible = ActiveSections[SectionIndex].bSectionVisible;
		Sections[SectionIndex] = Section;
	}
}

FVoxelMeshSceneProxy::~FVoxelMeshSceneProxy()
{
	for (FVoxelMeshProxySection* Section : Sections)
	{
		delete Section;
	}
	Sections.Empty();
	// RenderData's reference goes last: when it was the last one, the buffers are released here.
}

void FVoxelMeshSceneProxy::GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily,
	uint32 VisibilityMap, FMeshElementCollector& Collector) const
{
	(void)ViewFamily;
	for (const FVoxelMeshProxySection* Section : Sections)
	{
		if (!Section || !Section->bSectionVisible)
		{
			continue;
		}
		const uint32 NumTriangles = uint32(Section->IndexBuffer->Indices.Num() / 3);
		// NOTE: a section of one or two indices is kept but has nothing to draw.
		if (NumTriangles == 0)
		{
			continue;
		}
		const FMaterialRenderProxy* MaterialProxy = Section->Material->GetRenderProxy(IsSelected(), false);
		for (int32 ViewIndex = 0; ViewIndex < Views.Num() && ViewIndex < 32; ++ViewIndex)
		{
			if (!(VisibilityMap & (1u << ViewIndex)))
			{
				continue;
			}
			FMeshBatch& Mesh = Collector.AllocateMesh();
			FMeshBatchElement& Element = Mesh.Elements[0];
			Element.IndexBuffer = Section->IndexBuffer;
			Element.FirstIndex = 0;
			Element.NumPrimitives = NumTriangles;
			Element.MinVertexIndex = 0;
			Element.MaxVertexIndex = uint32(Section->VertexBuffer->Vertices.Num() - 1);
			Element.PrimitiveUniformBuffer = CreatePrimitiveUniformBufferImmediate(
				GetLocalToWorld(), GetBounds(), GetLocalBounds(), true, UseEditorDepthTest());
			Mesh.VertexFactory = Section->VertexFactory;
			Mesh.MaterialRenderProxy = MaterialProxy;
			Mesh.bWireframe = false;
			Mesh.Type = PT_TriangleList;
			Mesh.DepthPriorityGroup = SDPG_World;
			Mesh.ReverseCulling = IsLocalToWorldDeterminantNegative();
			Collector.AddMesh(ViewIndex, Mesh);
		}
	}
}

FPrimitiveViewRelevance FVoxelMeshSceneProxy::GetViewRelevance(const FSceneView* View) const
{
	FPrimitiveViewRelevance Result;
	Result.bDrawRelevance = IsShown(View);
	Result.bShadowRelevance = IsShadowCast(View);
	Result.bDynamicRelevance = true;
	Result.bRenderInMainPass = ShouldRenderInMainPass();
	Result.bUsesLightingChannels = GetLightingChannelMask() != DefaultLightingChannelMask;
	Result.bRenderCustomDepth = ShouldRenderCustomDepth();
	MaterialRelevance.SetPrimitiveViewRelevance(Result);
	return Result;
}

bool FVoxelMeshSceneProxy::CanBeOccluded() const
{
	return !MaterialRelevance.bDisableDepthTest;
}

uint32 FVoxelMeshSceneProxy::GetMemoryFootprint() const
{
	return uint32(sizeof(*this)) + GetAllocatedSize();
}
