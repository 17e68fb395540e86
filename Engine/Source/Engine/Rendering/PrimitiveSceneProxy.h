#pragma once

#include "EngineModule.h"
#include "Math/BoxSphereBounds.h"
#include "Math/Matrix.h"
#include "Rendering/MeshBatch.h"
#include "Rendering/PrimitiveViewRelevance.h"

class UPrimitiveComponent;
class FSceneInterface;
class FSceneView;
class FSceneViewFamily;
class FMeshElementCollector;
class FPrimitiveSceneInfo;

// The rendering thread's copy of a primitive component. Made on the game thread by the component's
// CreateSceneProxy from the component's state at that moment; after that only the rendering thread
// touches it, and the scene deletes it there. The scene sets its transform before the first frame and
// whenever the component moves.
class ENGINE_API FPrimitiveSceneProxy
{
public:
	FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent, FName InResourceName = NAME_None);
	FPrimitiveSceneProxy(const FPrimitiveSceneProxy&) = delete;
	FPrimitiveSceneProxy& operator=(const FPrimitiveSceneProxy&) = delete;
	virtual ~FPrimitiveSceneProxy();

	// What the primitive contributes to a view; none by default.
	virtual FPrimitiveViewRelevance GetViewRelevance(const FSceneView* View) const;
	// Adds the primitive's meshes for every view whose bit is set in VisibilityMap (bit i: Views[i]).
	virtual void GetDynamicMeshElements(const TArray<const FSceneView*>& Views, const FSceneViewFamily& ViewFamily, uint32 VisibilityMap,
		FMeshElementCollector& Collector) const;
	virtual bool CanBeOccluded() const { return true; }
	// Bytes this proxy holds: its own size plus what it allocated.
	virtual uint32 GetMemoryFootprint() const = 0;
	// Bytes allocated by the base proxy beyond its own size.
	uint32 GetAllocatedSize() const { return 0; }
	// Rendering thread, after SetTransform.
	virtual void OnTransformChanged() {}

	// Visible in game in this view (hidden components and actors are not; owner-only and owner-hidden
	// primitives follow the view's actor).
	bool IsShown(const FSceneView* View) const;
	bool IsShadowCast(const FSceneView* View) const;
	bool IsDrawnInGame() const { return bDrawInGame; }
	bool ShouldRenderInMainPass() const { return bRenderInMainPass; }
	bool ShouldRenderCustomDepth() const { return bRenderCustomDepth; }
	int32 GetCustomDepthStencilValue() const { return CustomDepthStencilValue; }
	// Bit i: lighting channel i. The default is channel 0 only.
	uint8 GetLightingChannelMask() const { return LightingChannelMask; }
	static constexpr uint8 DefaultLightingChannelMask = 1;
	bool IsSelected() const { return bSelected; }
	bool IsHovered() const { return bHovered; }
	bool UseEditorDepthTest() const { return bUseEditorDepthTest; }
	bool ReceivesDecals() const { return bReceivesDecals; }
	bool CastsDynamicShadow() const { return bCastDynamicShadow; }
	float GetMaxDrawDistance() const { return MaxDrawDistance; } // 0: no limit
	ESceneDepthPriorityGroup GetDepthPriorityGroup(const FSceneView*) const { return SDPG_World; }

	const FMatrix& GetLocalToWorld() const { return LocalToWorld; }
	bool IsLocalToWorldDeterminantNegative() const { return bIsLocalToWorldDeterminantNegative; }
	const FBoxSphereBounds& GetBounds() const { return Bounds; }
	const FBoxSphereBounds& GetLocalBounds() const { return LocalBounds; }
	FVector GetActorPosition() const { return ActorPosition; }
	FName GetOwnerName() const { return OwnerName; }
	FName GetResourceName() const { return ResourceName; }
	// The scene of the component's world; a stand-in scene for components outside any world.
	FSceneInterface& GetScene() const { return *Scene; }
	FPrimitiveSceneInfo* GetPrimitiveSceneInfo() const { return PrimitiveSceneInfo; }

	// Scene side (rendering thread).
	void SetTransform(
		const FMatrix& InLocalToWorld, const FBoxSphereBounds& InBounds, const FBoxSphereBounds& InLocalBounds, FVector InActorPosition);
	void SetPrimitiveSceneInfo(FPrimitiveSceneInfo* InInfo) { PrimitiveSceneInfo = InInfo; }
	void SetSelection(bool bInSelected, bool bInHovered)
	{
		bSelected = bInSelected;
		bHovered = bInHovered;
	}

private:
	FSceneInterface* Scene;
	FPrimitiveSceneInfo* PrimitiveSceneInfo = nullptr;
	FName OwnerName;
	FName ResourceName;
	const void* OwnerActor; // identity only, never dereferenced here

	FMatrix LocalToWorld = FMatrix::Identity;
	FBoxSphereBounds Bounds;
	FBoxSphereBounds LocalBounds;
	FVector ActorPosition = FVector(0.f, 0.f, 0.f);
	bool bIsLocalToWorldDeterminantNegative = false;

	bool bDrawInGame = true;
	bool bCastShadow = false;
	bool bCastDynamicShadow = true;
	bool bRenderInMainPass = true;
	bool bRenderCustomDepth = false;
	bool bReceivesDecals = true;
	bool bOnlyOwnerSee = false;
	bool bOwnerNoSee = false;
	bool bSelected = false;
	bool bHovered = false;
	bool bUseEditorDepthTest = true;
	int32 CustomDepthStencilValue = 0;
	uint8 LightingChannelMask = DefaultLightingChannelMask;
	float MaxDrawDistance = 0.f;
};
