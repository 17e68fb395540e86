/*
 * Draws a component's active sections from GPU buffers that it references but does not own alone.
 * GatherSections runs on the game thread and pairs each uploaded section with its material and
 * visibility. The constructor stores the result directly, while UpdateSections_GameThread hands it
 * over in a render command. GetDynamicMeshElements then reads only that stored state, on the
 * rendering side, and emits one batch per drawn section and view.
 */
#include "VoxelMeshSceneProxy.h"

#include "Materials/Material.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "Rendering/SceneInterface.h"
#include "RenderingThread.h"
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
	// The renderer does not know the proxy yet, so its members can be filled without a render
	// command.
	GatherSections(Component, Sections, RenderData);
}

FVoxelMeshSceneProxy::~FVoxelMeshSceneProxy()
{
	DeleteSections(Sections);
	// RenderData's reference goes last: when it was the last one, the buffers are released here.
}

void FVoxelMeshSceneProxy::UpdateSections_GameThread(UVoxelMeshComponent* Component)
{
	// Gathered into locals because the rendering thread may be reading the members at this moment.
	TArray<FVoxelMeshProxySection*> NewSections;
	TRefCountPtr<FVoxelMeshRenderData> NewRenderData;
	GatherSections(Component, NewSections, NewRenderData);
	const FMaterialRelevance NewRelevance = Component->GetMaterialRelevance(GetScene().GetFeatureLevel());
	ENQUEUE_RENDER_COMMAND(UpdateVoxelMeshSections)
	(
		[this, NewSections = MoveTemp(NewSections), NewRenderData = MoveTemp(NewRenderData), NewRelevance]() mutable
		{
			// The old entries go first: replacing RenderData may drop the last reference to the
			// buffers they point into.
			DeleteSections(Sections);
			Sections = MoveTemp(NewSections);
			RenderData = MoveTemp(NewRenderData);
			MaterialRelevance = NewRelevance;
		});
}

void FVoxelMeshSceneProxy::GatherSections(
	UVoxelMeshComponent* Component, TArray<FVoxelMeshProxySection*>& OutSections, TRefCountPtr<FVoxelMeshRenderData>& OutRenderData)
{
	const TArray<FVoxelMeshSection>& ActiveSections = Component->GetActiveSections();
	UVoxelMesh* Mesh = Component->GetVoxelMesh();
	// The asset's sections are uploaded once, for every proxy that ever shows them, so that switching
	// a component between assets (an animation's frames) uploads nothing once each was shown.
	const bool bAssetSections = Mesh && &ActiveSections == &Mesh->GetDefaultMeshSections();
	// The component's own sections are uploaded afresh on each gather, and this reference is then
	// the only one to them.
	OutRenderData = bAssetSections ? Mesh->GetRenderData() : new FVoxelMeshRenderData(ActiveSections);
	const TArray<FVoxelMeshRenderSection*>& Uploaded = OutRenderData->GetSections();
	check(Uploaded.Num() == ActiveSections.Num());

	OutSections.SetNumZeroed(ActiveSections.Num());
	for (int32 SectionIndex = 0; SectionIndex < ActiveSections.Num(); ++SectionIndex)
	{
		// A null slot had no vertices or no indices; its output slot stays null too, so indices
		// still match the sections.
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
		// GetDynamicMeshElements uses the material without a null test and relies on this
		// fallback.
		if (!Section->Material)
		{
			Section->Material = UMaterial::GetDefaultMaterial(MD_Surface);
		}
		// Copied by value, so a later change of the section's flag shows only after another
		// gather.
		Section->bSectionVisible = ActiveSections[SectionIndex].bSectionVisible;
		OutSections[SectionIndex] = Section;
	}
}

void FVoxelMeshSceneProxy::DeleteSections(TArray<FVoxelMeshProxySection*>& InSections)
{
	for (FVoxelMeshProxySection* Section : InSections)
	{
		// Frees just the entries; the buffers they point at belong to the render data.
		delete Section;
	}
	InSections.Empty();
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
		// VisibilityMap has one bit per view, hence the limit of 32, past which the shift would be
		// undefined. A map of 5 draws in views 0 and 2.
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
			// The last index is inclusive: 24 vertices give 23. It cannot wrap below zero, because
			// a section without vertices has a null slot.
			Element.MaxVertexIndex = uint32(Section->VertexBuffer->Vertices.Num() - 1);
			Element.PrimitiveUniformBuffer = CreatePrimitiveUniformBufferImmediate(
				GetLocalToWorld(), GetBounds(), GetLocalBounds(), true, UseEditorDepthTest());
			Mesh.VertexFactory = Section->VertexFactory;
			Mesh.MaterialRenderProxy = MaterialProxy;
			Mesh.bWireframe = false;
			Mesh.Type = PT_TriangleList;
			Mesh.DepthPriorityGroup = SDPG_World;
			// A mirroring transform, such as a scale of (-1, 1, 1), reverses the winding of the
			// triangles; without this the outer faces would be culled.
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
	// Sends the proxy through GetDynamicMeshElements each frame, so replaced sections show without
	// cached draw data to rebuild.
	Result.bDynamicRelevance = true;
	Result.bRenderInMainPass = ShouldRenderInMainPass();
	Result.bUsesLightingChannels = GetLightingChannelMask() != DefaultLightingChannelMask;
	Result.bRenderCustomDepth = ShouldRenderCustomDepth();
	// Adds what the materials need; UpdateSections_GameThread renews this value together with the
	// sections.
	MaterialRelevance.SetPrimitiveViewRelevance(Result);
	return Result;
}

bool FVoxelMeshSceneProxy::CanBeOccluded() const
{
	// A material that ignores depth shows through whatever is in front, so occlusion must not hide
	// the mesh.
	return !MaterialRelevance.bDisableDepthTest;
}

uint32 FVoxelMeshSceneProxy::GetMemoryFootprint() const
{
	return uint32(sizeof(*this)) + GetAllocatedSize();
}
