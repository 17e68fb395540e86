/*
 * Keeps the rendering thread's packed list of primitives in step with the components the game
 * thread adds, moves and removes. Each change reads the component on the game thread, then queues
 * a command that carries copies or proxy pointers. The commands run in order, so an update queued
 * before a removal still finds its proxy alive. Culling reads the parallel bounds array, which the
 * add, update and remove commands keep matched to the primitive list.
 */
#include "Scene.h"
#include "Components/PrimitiveComponent.h"
#include "PrimitiveSceneInfo.h"
#include "Rendering/PrimitiveSceneProxy.h"
#include "Rendering/RenderingLog.h"
#include "RenderingThread.h"

namespace
{
// The placement a proxy is sent: the component's transform and bounds now.
struct FPrimitiveTransform
{
	FMatrix LocalToWorld;
	FBoxSphereBounds Bounds;
	FBoxSphereBounds LocalBounds;
	FVector ActorPosition;

	// Built on the game thread and captured by value, so the rendering thread need not read the
	// component.
	explicit FPrimitiveTransform(const UPrimitiveComponent* Primitive)
		: LocalToWorld(Primitive->GetComponentTransform().ToMatrixWithScale()), Bounds(Primitive->Bounds),
		  LocalBounds(Primitive->CalcBounds(FTransform::Identity)), ActorPosition(Primitive->GetComponentLocation())
	{
	}

	void ApplyTo(FPrimitiveSceneProxy* Proxy) const { Proxy->SetTransform(LocalToWorld, Bounds, LocalBounds, ActorPosition); }
};
} // namespace

FScene::FScene(UWorld* InWorld, ERHIFeatureLevel::Type InFeatureLevel) : FSceneInterface(InFeatureLevel), World(InWorld)
{
}

FScene::~FScene()
{
	// Rendering thread (Release): proxies whose components never removed them go with the scene.
	if (Primitives.Num() > 0)
	{
		UE_LOG(LogRendering, Warning, TEXT("render scene released with %d primitives still in it"), Primitives.Num());
	}
	for (FPrimitiveSceneInfo* Info : Primitives)
	{
		delete Info->Proxy;
		delete Info;
	}
}

void FScene::AddPrimitive(UPrimitiveComponent* Primitive)
{
	check(IsInGameThread());
	// A component that already has a proxy is left alone, so adding it twice counts it once.
	if (!Primitive || Primitive->SceneProxy)
	{
		return;
	}
	FPrimitiveSceneProxy* Proxy = Primitive->CreateSceneProxy();
	Primitive->SceneProxy = Proxy;
	if (!Proxy)
	{
		return;
	}
	++NumPrimitivesGameThread;
	FPrimitiveSceneInfo* Info = new FPrimitiveSceneInfo(Proxy, this);
	const FPrimitiveTransform Transform(Primitive);
	ENQUEUE_RENDER_COMMAND(AddPrimitiveCommand)
	(
		[this, Info, Transform]()
		{
			// Must come before the add step, which copies the proxy's bounds into PrimitiveBounds.
			Transform.ApplyTo(Info->Proxy);
			AddPrimitiveSceneInfo_RenderThread(Info);
		});
}

void FScene::RemovePrimitive(UPrimitiveComponent* Primitive)
{
	check(IsInGameThread());
	FPrimitiveSceneProxy* Proxy = Primitive ? Primitive->SceneProxy : nullptr;
	if (!Proxy)
	{
		return;
	}
	// Cleared at once, not in the command: a second removal then does nothing, and the component
	// can be added again while the old proxy awaits deletion.
	Primitive->SceneProxy = nullptr;
	--NumPrimitivesGameThread;
	ENQUEUE_RENDER_COMMAND(RemovePrimitiveCommand)
	(
		[this, Proxy]()
		{
			FPrimitiveSceneInfo* Info = Proxy->GetPrimitiveSceneInfo();
			RemovePrimitiveSceneInfo_RenderThread(Info);
			delete Proxy;
			delete Info;
		});
}

void FScene::UpdatePrimitiveTransform(UPrimitiveComponent* Primitive)
{
	check(IsInGameThread());
	FPrimitiveSceneProxy* Proxy = Primitive ? Primitive->SceneProxy : nullptr;
	if (!Proxy)
	{
		return;
	}
	const FPrimitiveTransform Transform(Primitive);
	ENQUEUE_RENDER_COMMAND(UpdatePrimitiveTransformCommand)
	(
		[this, Proxy, Transform]()
		{
			Transform.ApplyTo(Proxy);
			if (FPrimitiveSceneInfo* Info = Proxy->GetPrimitiveSceneInfo(); Info && Info->PackedIndex != INDEX_NONE)
			{
				// Culling reads this copy rather than the proxy, so it has to move too.
				PrimitiveBounds[Info->PackedIndex] = Transform.Bounds;
			}
		});
}

void FScene::Release()
{
	check(IsInGameThread());
	// Commands already queued may still name this scene; it goes after them.
	ENQUEUE_RENDER_COMMAND(ReleaseSceneCommand)([this]() { delete this; });
}

void FScene::SetLighting(const FSceneLighting& InLighting)
{
	// Each thread reads its own copy, so GetLighting() shows the new values before the command has
	// run.
	LightingGameThread = InLighting;
	ENQUEUE_RENDER_COMMAND(SetLightingCommand)([this, InLighting]() { Lighting = InLighting; });
}

void FScene::AddPrimitiveSceneInfo_RenderThread(FPrimitiveSceneInfo* Info)
{
	check(IsInRenderingThread());
	Info->PackedIndex = Primitives.Add(Info);
	PrimitiveBounds.Add(Info->Proxy->GetBounds());
	Info->Proxy->SetPrimitiveSceneInfo(Info);
}

void FScene::RemovePrimitiveSceneInfo_RenderThread(FPrimitiveSceneInfo* Info)
{
	check(IsInRenderingThread());
	const int32 Index = Info ? Info->PackedIndex : INDEX_NONE;
	if (!Primitives.IsValidIndex(Index) || Primitives[Index] != Info)
	{
		return;
	}
	// The last entry fills the hole in both arrays. Removing index 1 of 4 moves entry 3 to index
	// 1, and its PackedIndex becomes 1; removing the last entry moves nothing, and the index check
	// below fails.
	Primitives.RemoveAtSwap(Index);
	PrimitiveBounds.RemoveAtSwap(Index);
	if (Primitives.IsValidIndex(Index))
	{
		Primitives[Index]->PackedIndex = Index;
	}
	Info->PackedIndex = INDEX_NONE;
}
