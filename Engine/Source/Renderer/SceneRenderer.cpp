/*
 * Turns a scene and a set of views into draw calls. Render() first gives each primitive a bit mask
 * of the views that can see it, then lets the proxies with a non-zero mask add mesh batches to the
 * collector, and last sorts and draws those batches view by view. The masks are indexed like the
 * scene's packed primitive array, so that array must not change between the steps. Stats are added
 * to along the way and not reset, so one object serves one Render() call.
 */
#include "SceneRenderer.h"
#include "IndexBuffer.h"
#include "PrimitiveSceneInfo.h"
#include "RHI/RHICommandList.h"
#include "Rendering/MaterialRenderProxy.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/PrimitiveSceneProxy.h"
#include "Rendering/PrimitiveUniformShaderParameters.h"
#include "RendererPrograms.h"
#include "Scene.h"
#include "Shaders/ShaderSources.h"
#include "UniformBuffer.h"
#include "VertexFactory.h"
#include "ViewUniformShaderParameters.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rows of the Material block of the base pass.
struct FMaterialUniformShaderParameters
{
	// The three rows must keep the order and size of the shaders' Material[3] array.
	FVector4 BaseColorTint;    // linear colour, alpha = opacity
	FVector4 Flags;            // use vertex colour, use surface channels, emissive scale, unlit
	FVector4 ConstantChannels; // metallic, specular, roughness, emissive

	static FRHIUniformBufferLayout GetUniformBufferLayout()
	{
		return FRHIUniformBufferLayout{TEXT("Material"), uint32(sizeof(FMaterialUniformShaderParameters))};
	}
};

FMaterialUniformShaderParameters MakeMaterialParameters(const FMaterialRenderParameters& Parameters)
{
	FMaterialUniformShaderParameters Result;
	const FLinearColor& Base = Parameters.BaseColor;
	// Opacity counts only for blended materials: an opaque one with Opacity 0.5 still gets alpha
	// 1.
	Result.BaseColorTint = FVector4(Base.R, Base.G, Base.B, Parameters.bTranslucent || Parameters.bAdditive ? Parameters.Opacity : 1.f);
	Result.Flags = FVector4(Parameters.bUseVertexColor ? 1.f : 0.f, Parameters.bUseSurfaceChannels ? 1.f : 0.f, Parameters.EmissiveScale,
		Parameters.bUnlit ? 1.f : 0.f);
	Result.ConstantChannels = FVector4(Parameters.Metallic, Parameters.Specular, Parameters.Roughness, Parameters.Emissive);
	return Result;
}

// False for NaN, infinite, negative or huge bounds. ComputeVisibility() then skips the frustum and
// distance tests, so such a primitive is kept rather than lost to a meaningless comparison.
bool HasUsableBounds(const FBoxSphereBounds& Bounds)
{
	return std::isfinite(Bounds.SphereRadius) && Bounds.SphereRadius >= 0.f && Bounds.SphereRadius < 1e30f &&
		std::isfinite(Bounds.Origin.X) && std::isfinite(Bounds.Origin.Y) && std::isfinite(Bounds.Origin.Z);
}

// A batch to draw, with what sorting and state need.
struct FDrawItem
{
	const FMeshBatchAndRelevance* Entry;
	FMaterialRenderParameters Material;
	float Distance;
};
} // namespace

FSceneRenderer::FSceneRenderer(FScene& InScene, const TArray<FSceneViewInitOptions>& ViewOptions, float WorldTime, uint32 FrameNumber)
	: Scene(InScene), Family(&InScene)
{
	Family.CurrentWorldTime = WorldTime;
	Family.FrameNumber = FrameNumber;
	Views.reserve(size_t(ViewOptions.Num()));
	for (const FSceneViewInitOptions& Options : ViewOptions)
	{
		Views.emplace_back(&Family, Options);
	}
	for (const FSceneView& View : Views)
	{
		// Pointers are taken only once all views are in place, because growth of the vector would
		// move them. Views must not be resized after this.
		Family.Views.Add(&View);
	}
}

void FSceneRenderer::Render(FRHICommandListImmediate& RHICmdList, FMeshElementCollector& Collector)
{
	check(IsInRenderingThread());
	ComputeVisibility();
	GatherDynamicMeshElements(Collector);
	for (int32 ViewIndex = 0; ViewIndex < int32(Views.size()); ++ViewIndex)
	{
		DrawView(RHICmdList, ViewIndex, Collector);
	}
}

void FSceneRenderer::ComputeVisibility()
{
	const TArray<FPrimitiveSceneInfo*>& Primitives = Scene.GetPrimitives();
	const TArray<FBoxSphereBounds>& Bounds = Scene.GetPrimitiveBounds();
	Stats.NumPrimitives = Primitives.Num();
	VisibilityMasks.SetNumZeroed(Primitives.Num());
	// A mask has 32 bits, one for each view.
	const int32 NumViews = FMath::Min(int32(Views.size()), 32);
	for (int32 Index = 0; Index < Primitives.Num(); ++Index)
	{
		const FBoxSphereBounds& PrimitiveBounds = Bounds[Index];
		const FPrimitiveSceneProxy* Proxy = Primitives[Index]->Proxy;
		const bool bCull = HasUsableBounds(PrimitiveBounds);
		uint32 Mask = 0;
		for (int32 ViewIndex = 0; ViewIndex < NumViews; ++ViewIndex)
		{
			const FSceneView& View = Views[size_t(ViewIndex)];
			if (bCull)
			{
				// Both tests must pass: the sphere test can reject a primitive before the tighter
				// box test is needed.
				if (!View.IntersectsSphere(PrimitiveBounds.Origin, PrimitiveBounds.SphereRadius) ||
					!View.IntersectsBox(PrimitiveBounds.Origin, PrimitiveBounds.BoxExtent))
				{
					continue;
				}
				const float MaxDrawDistance = Proxy->GetMaxDrawDistance();
				// Measured to the near side of the sphere, and 0 means no limit. With a limit of
				// 1000 and a radius of 200, a centre 1150 away is kept (950) and one 1250 away is
				// dropped (1050).
				if (MaxDrawDistance > 0.f &&
					FVector::Dist(View.ViewLocation, PrimitiveBounds.Origin) - PrimitiveBounds.SphereRadius > MaxDrawDistance)
				{
					continue;
				}
			}
			const FPrimitiveViewRelevance Relevance = Proxy->GetViewRelevance(&View);
			if (Relevance.bDrawRelevance && Relevance.bRenderInMainPass && (Relevance.bDynamicRelevance || Relevance.bStaticRelevance))
			{
				// A primitive seen in views 0 and 2 ends with mask 1 + 4 = 5.
				Mask |= 1u << ViewIndex;
			}
		}
		VisibilityMasks[Index] = Mask;
		// Counted once, however many views see it.
		Stats.NumVisiblePrimitives += Mask != 0 ? 1 : 0;
	}
}

void FSceneRenderer::GatherDynamicMeshElements(FMeshElementCollector& Collector)
{
	Collector.Setup(int32(Views.size()));
	const TArray<FPrimitiveSceneInfo*>& Primitives = Scene.GetPrimitives();
	for (int32 Index = 0; Index < Primitives.Num(); ++Index)
	{
		if (VisibilityMasks[Index] == 0)
		{
			continue;
		}
		const FPrimitiveSceneProxy* Proxy = Primitives[Index]->Proxy;
		Collector.SetPrimitive(Proxy);
		// Called once per primitive, not once per view; the mask tells the proxy which views want
		// its batches.
		Proxy->GetDynamicMeshElements(Family.Views, Family, VisibilityMasks[Index], Collector);
	}
	Collector.SetPrimitive(nullptr);
	for (int32 ViewIndex = 0; ViewIndex < Collector.GetNumViews(); ++ViewIndex)
	{
		Stats.NumMeshBatches += Collector.GetMeshBatchCount(ViewIndex);
	}
}

// Sorts one view's batches into opaque and blended lists per depth group, then draws the groups in
// order. The view's uniform buffer is made once and shared by its mesh and sky draws.
void FSceneRenderer::DrawView(FRHICommandListImmediate& RHICmdList, int32 ViewIndex, const FMeshElementCollector& Collector)
{
	const FSceneView& View = Views[size_t(ViewIndex)];
	FRendererPrograms& Programs = FRendererPrograms::Get();
	const FSceneLighting& Lighting = Scene.GetLighting_RenderThread();
	FUniformBufferRHIRef ViewUniformBuffer = TUniformBufferRef<FViewUniformShaderParameters>::CreateUniformBufferImmediate(
		FViewUniformShaderParameters::Make(View, Lighting), UniformBuffer_SingleFrame);

	RHICmdList.SetViewport(uint32(View.ViewRectMin.X), uint32(View.ViewRectMin.Y), uint32(View.ViewRectMin.X + View.ViewRectSize.X),
		uint32(View.ViewRectMin.Y + View.ViewRectSize.Y));

	// Opaque first, nearest first so hidden pixels fail the depth test early (state changes cost little
	// next to shading on a software rasteriser); then translucent back to front; the foreground group
	// after both, over a cleared depth.
	TArray<const FMeshBatchAndRelevance*> Opaque[SDPG_MAX];
	std::vector<FDrawItem> OpaqueItems[SDPG_MAX];
	std::vector<FDrawItem> Translucent[SDPG_MAX];
	for (const FMeshBatchAndRelevance& Entry : Collector.GetMeshBatches(ViewIndex))
	{
		FMaterialRenderParameters Material;
		Entry.Mesh->MaterialRenderProxy->GetRenderParameters(Material);
		// An out-of-range group falls back to the world group, which keeps the array index valid.
		const int32 Group = Entry.Mesh->DepthPriorityGroup < SDPG_MAX ? int32(Entry.Mesh->DepthPriorityGroup) : int32(SDPG_World);
		// Sorting uses the centre of the primitive's bounds, so all batches of one primitive get
		// the same distance. A batch without a proxy is sorted as if it stood at the world origin.
		const FVector Origin = Entry.PrimitiveSceneProxy ? Entry.PrimitiveSceneProxy->GetBounds().Origin : FVector(0.f, 0.f, 0.f);
		// The square is enough for ordering: distances 3 and 4 become 9 and 16, in the same order.
		const FDrawItem Item{&Entry, Material, FVector::DistSquared(Origin, View.ViewLocation)};
		if (Material.bTranslucent || Material.bAdditive)
		{
			Translucent[Group].push_back(Item);
		}
		else
		{
			OpaqueItems[Group].push_back(Item);
		}
	}
	for (int32 Group = 0; Group < SDPG_MAX; ++Group)
	{
		// A stable sort keeps batches at equal distance, such as those of one primitive, in the
		// order they were collected.
		std::stable_sort(OpaqueItems[Group].begin(), OpaqueItems[Group].end(),
			[](const FDrawItem& A, const FDrawItem& B) { return A.Distance < B.Distance; });
		for (const FDrawItem& Item : OpaqueItems[Group])
		{
			Opaque[Group].Add(Item.Entry);
		}
		// The comparison is reversed so that farther surfaces are blended first: 100, 400, 225
		// becomes 400, 225, 100.
		std::stable_sort(Translucent[Group].begin(), Translucent[Group].end(),
			[](const FDrawItem& A, const FDrawItem& B) { return A.Distance > B.Distance; });
	}

	if (!Programs.IsValid())
	{
		return;
	}
	for (int32 Group = 0; Group < SDPG_MAX; ++Group)
	{
		// The extra pass is begun only when the foreground group has something to draw.
		if (Group == SDPG_Foreground && (Opaque[Group].Num() > 0 || !Translucent[Group].empty()))
		{
			FRHIRenderPassInfo ClearDepth;
			// Keeps the world image already drawn, so the foreground lands on top of it.
			ClearDepth.bClearColor = false;
			RHICmdList.BeginRenderPass(ClearDepth);
			RHICmdList.SetViewport(uint32(View.ViewRectMin.X), uint32(View.ViewRectMin.Y), uint32(View.ViewRectMin.X + View.ViewRectSize.X),
				uint32(View.ViewRectMin.Y + View.ViewRectSize.Y));
		}
		DrawBatches(RHICmdList, View, ViewUniformBuffer, Opaque[Group]);
		// Drawn between the opaque and blended world batches, so that translucent surfaces blend
		// over the sky and not over the bare background.
		if (Group == SDPG_World && Lighting.bDrawSky)
		{
			// Behind everything drawn so far: only pixels still at the far depth are shaded.
			FGraphicsPipelineState SkyState;
			SkyState.Program = Programs.Sky;
			SkyState.VertexDeclaration = Programs.EmptyDeclaration;
			SkyState.bDepthWrite = false;
			// The sky's vertices have z equal to w, which is exactly the far depth; a strict
			// less-than test would reject them there.
			SkyState.DepthFunc = CF_LessEqual;
			RHICmdList.SetGraphicsPipelineState(SkyState);
			RHICmdList.SetShaderUniformBuffer(ViewUniformBuffer);
			// No vertex stream is needed, since the shader derives each corner from gl_VertexID.
			// Its 16 by 12 grid takes two triangles per cell, 384 in all.
			RHICmdList.DrawPrimitive(0, ShaderSources::SkyGridTriangles, 1);
			++Stats.NumDrawCalls;
		}
		TArray<const FMeshBatchAndRelevance*> TranslucentBatches;
		for (const FDrawItem& Item : Translucent[Group])
		{
			TranslucentBatches.Add(Item.Entry);
		}
		DrawBatches(RHICmdList, View, ViewUniformBuffer, TranslucentBatches);
	}
}

// Draws the batches in the order given, setting pipeline state for each one. What is already bound
// is tracked only within a call, so each call binds the view and material again.
void FSceneRenderer::DrawBatches(FRHICommandListImmediate& RHICmdList, const FSceneView& View, FRHIUniformBuffer* ViewUniformBuffer,
	const TArray<const FMeshBatchAndRelevance*>& Batches)
{
	FRendererPrograms& Programs = FRendererPrograms::Get();
	const FMaterialRenderProxy* BoundMaterial = nullptr;
	// Declared outside the loop so the reference lasts while later batches reuse the same
	// material.
	FUniformBufferRHIRef MaterialUniformBuffer;
	bool bViewBound = false;
	for (const FMeshBatchAndRelevance* Entry : Batches)
	{
		const FMeshBatch& Mesh = *Entry->Mesh;
		if (!Mesh.VertexFactory->GetDeclaration())
		{
			continue; // the factory has not been initialised yet
		}
		FMaterialRenderParameters Material;
		Mesh.MaterialRenderProxy->GetRenderParameters(Material);

		FGraphicsPipelineState State;
		State.Program = Programs.BasePass;
		State.VertexDeclaration = Mesh.VertexFactory->GetDeclaration();
		State.PrimitiveType = Mesh.Type;
		// Front faces are wound counter-clockwise as seen, (P1 - P0) x (P2 - P0) pointing away from the
		// viewer (the greedy mesher's winding); a mirroring transform or view swaps that.
		const bool bReverse = Mesh.ReverseCulling != View.bReverseCulling;
		// Two mirrorings cancel out: if mesh and view both reverse, bReverse is false and the
		// usual CM_CW applies. Two-sided materials skip culling altogether.
		State.CullMode = (Material.bTwoSided || Mesh.bDisableBackfaceCulling) ? CM_None : (bReverse ? CM_CCW : CM_CW);
		State.FillMode = (Mesh.bWireframe || Material.bWireframe) ? FM_Wireframe : FM_Solid;
		State.bDepthTest = !Material.bDisableDepthTest;
		const bool bBlended = Material.bTranslucent || Material.bAdditive;
		// Blended surfaces leave depth untouched, so they cannot hide other blended surfaces drawn
		// after them.
		State.bDepthWrite = !bBlended;
		// Additive wins when a material sets both flags.
		State.BlendMode = Material.bAdditive ? BLEND_RHI_Additive : (Material.bTranslucent ? BLEND_RHI_AlphaBlend : BLEND_RHI_Opaque);
		RHICmdList.SetGraphicsPipelineState(State);
		if (!bViewBound)
		{
			RHICmdList.SetShaderUniformBuffer(ViewUniformBuffer);
			bViewBound = true;
		}
		// Only neighbouring batches share a buffer, as the list is ordered by distance and not by
		// material: the sequence A, A, B, A makes three buffers.
		if (BoundMaterial != Mesh.MaterialRenderProxy)
		{
			BoundMaterial = Mesh.MaterialRenderProxy;
			MaterialUniformBuffer = TUniformBufferRef<FMaterialUniformShaderParameters>::CreateUniformBufferImmediate(
				MakeMaterialParameters(Material), UniformBuffer_SingleFrame);
			RHICmdList.SetShaderUniformBuffer(MaterialUniformBuffer);
		}
		Mesh.VertexFactory->SetStreams(RHICmdList);

		for (const FMeshBatchElement& Element : Mesh.Elements)
		{
			if (Element.NumPrimitives == 0)
			{
				continue;
			}
			FUniformBufferRHIRef PrimitiveUniformBuffer = Element.PrimitiveUniformBuffer;
			// A buffer supplied by the element takes precedence; otherwise one is built from the
			// proxy's current transform and bounds.
			if (!PrimitiveUniformBuffer && Entry->PrimitiveSceneProxy)
			{
				const FPrimitiveSceneProxy* Proxy = Entry->PrimitiveSceneProxy;
				PrimitiveUniformBuffer = CreatePrimitiveUniformBufferImmediate(Proxy->GetLocalToWorld(), Proxy->GetBounds(),
					Proxy->GetLocalBounds(), Proxy->ReceivesDecals(), Proxy->UseEditorDepthTest());
			}
			RHICmdList.SetShaderUniformBuffer(PrimitiveUniformBuffer);
			if (Element.IndexBuffer)
			{
				FRHIIndexBuffer* IndexBufferRHI = Element.IndexBuffer->IndexBufferRHI.GetReference();
				if (!IndexBufferRHI)
				{
					// An index buffer without its RHI resource is skipped before the counters, so
					// the stats cover only issued draws.
					continue;
				}
				// The range includes both ends: 4 to 7 is 4 vertices. A maximum below the minimum
				// gives 0 instead of a wrapped unsigned difference.
				const uint32 NumVertices = Element.MaxVertexIndex >= Element.MinVertexIndex
					? Element.MaxVertexIndex - Element.MinVertexIndex + 1
					: 0;
				RHICmdList.DrawIndexedPrimitive(IndexBufferRHI, Element.BaseVertexIndex, 0, NumVertices, Element.FirstIndex,
					Element.NumPrimitives, Element.NumInstances);
			}
			else
			{
				// Without indices, both offsets are in vertices and add up to the first one: base
				// 100 and first 6 start at 106.
				RHICmdList.DrawPrimitive(uint32(Element.BaseVertexIndex) + Element.FirstIndex, Element.NumPrimitives, Element.NumInstances);
			}
			++Stats.NumDrawCalls;
			// An instance count of 0 is counted as 1: 12 primitives add 12, and with 3 instances
			// they add 36.
			Stats.NumTriangles += Element.NumPrimitives * FMath::Max(Element.NumInstances, 1u);
		}
	}
}
