/*
 * Copies a component's drawing state into a proxy at construction, so that later visibility and
 * shadow questions are answered from the copy without reading the component. Placement arrives
 * through SetTransform, first from the constructor and then from the scene. The base class
 * contributes nothing to a view until a derived proxy overrides its relevance and mesh methods.
 */
#include "Rendering/PrimitiveSceneProxy.h"
#include "Components/PrimitiveComponent.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Rendering/SceneInterface.h"
#include "Rendering/SceneView.h"
#include "RHI/DynamicRHI.h"

namespace
{
// The scene of proxies made from components outside any world with a render scene (tests, tools):
// it only answers the feature level.
class FDetachedScene final : public FSceneInterface
{
public:
	FDetachedScene() : FSceneInterface(GMaxRHIFeatureLevel) {}
	void AddPrimitive(UPrimitiveComponent*) override {}
	void RemovePrimitive(UPrimitiveComponent*) override {}
	void UpdatePrimitiveTransform(UPrimitiveComponent*) override {}
	int32 GetNumPrimitives() const override { return 0; }
	UWorld* GetWorld() const override { return nullptr; }
	void Release() override {}
};

FSceneInterface* FindScene(const UPrimitiveComponent* Component)
{
	UWorld* World = Component ? Component->GetWorld() : nullptr;
	if (World && World->Scene)
	{
		return World->Scene;
	}
	// One shared instance, built on first use, so a proxy's scene pointer is not null even without
	// a component or world.
	static FDetachedScene DetachedScene;
	return &DetachedScene;
}
} // namespace

FPrimitiveSceneProxy::FPrimitiveSceneProxy(const UPrimitiveComponent* InComponent, FName InResourceName)
	: Scene(FindScene(InComponent)), ResourceName(InResourceName), OwnerActor(InComponent ? InComponent->GetOwner() : nullptr)
{
	// Without a component, the defaults in the header stand: drawn in game, but casting no shadow.
	if (!InComponent)
	{
		return;
	}
	const AActor* Owner = InComponent->GetOwner();
	OwnerName = Owner ? Owner->GetFName() : NAME_None;

	// The component's placement now; the scene sends it again with every move.
	const FTransform& Transform = InComponent->GetComponentTransform();
	// OnTransformChanged is virtual, but during this constructor the base version runs; a derived
	// override is first reached by a later SetTransform.
	SetTransform(
		Transform.ToMatrixWithScale(), InComponent->Bounds, InComponent->CalcBounds(FTransform::Identity), Transform.GetLocation());

	bDrawInGame = InComponent->IsVisible() && !(Owner && Owner->IsHidden());
	bCastShadow = InComponent->CastShadow;
	bCastDynamicShadow = InComponent->bCastDynamicShadow;
	bRenderInMainPass = InComponent->bRenderInMainPass;
	bRenderCustomDepth = InComponent->bRenderCustomDepth;
	CustomDepthStencilValue = InComponent->CustomDepthStencilValue;
	bReceivesDecals = InComponent->bReceivesDecals;
	bOnlyOwnerSee = InComponent->bOnlyOwnerSee;
	bOwnerNoSee = InComponent->bOwnerNoSee;
	MaxDrawDistance = InComponent->LDMaxDrawDistance;
}

FPrimitiveSceneProxy::~FPrimitiveSceneProxy() = default;

FPrimitiveViewRelevance FPrimitiveSceneProxy::GetViewRelevance(const FSceneView*) const
{
	FPrimitiveViewRelevance Relevance;
	// The struct starts with opaque relevance on, so it has to be cleared to report nothing.
	Relevance.bOpaqueRelevance = false;
	return Relevance;
}

void FPrimitiveSceneProxy::GetDynamicMeshElements(
	const TArray<const FSceneView*>&, const FSceneViewFamily&, uint32, FMeshElementCollector&) const
{
}

bool FPrimitiveSceneProxy::IsShown(const FSceneView* View) const
{
	if (!bDrawInGame)
	{
		return false;
	}
	// A null view or a view without an actor is nobody's owner: owner-only primitives are then
	// hidden and owner-hidden ones shown.
	const bool bViewIsOwner = View && View->ViewActor && View->ViewActor == OwnerActor;
	if (bOnlyOwnerSee && !bViewIsOwner)
	{
		return false;
	}
	if (bOwnerNoSee && bViewIsOwner)
	{
		return false;
	}
	return true;
}

bool FPrimitiveSceneProxy::IsShadowCast(const FSceneView* View) const
{
	if (!bCastShadow || !bCastDynamicShadow)
	{
		return false;
	}
	// Owner-hidden primitives still cast shadows for their owner; hidden ones cast none.
	return bDrawInGame && (!bOnlyOwnerSee || IsShown(View));
}

void FPrimitiveSceneProxy::SetTransform(
	const FMatrix& InLocalToWorld, const FBoxSphereBounds& InBounds, const FBoxSphereBounds& InLocalBounds, FVector InActorPosition)
{
	LocalToWorld = InLocalToWorld;
	// An odd number of negative scale axes mirrors the mesh, for example (-1, 1, 1), and flips its
	// triangle winding.
	bIsLocalToWorldDeterminantNegative = LocalToWorld.RotDeterminant() < 0.f;
	Bounds = InBounds;
	LocalBounds = InLocalBounds;
	ActorPosition = InActorPosition;
	// Called last so that overrides see the new matrix, bounds and position together.
	OnTransformChanged();
}
