/*
 * Ties a scene component to its physics body and its scene proxy. Collision settings live in
 * BodyInstance; when a change affects whether or how the component collides at all, the physics
 * state is recreated, and ShouldCreatePhysicsState then decides with the owner's switch taken into
 * account. Transform updates are passed on to the body and to the render scene. Swept moves query
 * the physics scene first and then place the component where the sweep allows. The world's render
 * scene, if there is one, owns the proxy; otherwise this component does.
 */
#include "Components/PrimitiveComponent.h"

#include "Engine/EngineLog.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Physics/BodySetup.h"
#include "Physics/HitResult.h"
#include "Physics/PhysScene.h"
#include "Rendering/PrimitiveSceneProxy.h"
#include "Rendering/SceneInterface.h"
#include "UObject/Reflection.h"

REGISTER_CLASS(UPrimitiveComponent, "/Script/Engine", CLASS_None)
{
	Builder.Property("BodyInstance", &UPrimitiveComponent::BodyInstance, CPF_Edit);
	// Both ignore lists are run-time state: they are neither saved nor carried over to a
	// duplicate.
	Builder.Property("MoveIgnoreActors", &UPrimitiveComponent::MoveIgnoreActors, CPF_Transient | CPF_DuplicateTransient);
	Builder.Property("MoveIgnoreComponents", &UPrimitiveComponent::MoveIgnoreComponents, CPF_Transient | CPF_DuplicateTransient);
	Builder.Property("bGenerateOverlapEvents", &UPrimitiveComponent::bGenerateOverlapEvents, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CastShadow", &UPrimitiveComponent::CastShadow, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bCastDynamicShadow", &UPrimitiveComponent::bCastDynamicShadow, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bReceivesDecals", &UPrimitiveComponent::bReceivesDecals, CPF_Edit);
	Builder.Property("bRenderInMainPass", &UPrimitiveComponent::bRenderInMainPass, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bRenderCustomDepth", &UPrimitiveComponent::bRenderCustomDepth, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("CustomDepthStencilValue", &UPrimitiveComponent::CustomDepthStencilValue, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bOnlyOwnerSee", &UPrimitiveComponent::bOnlyOwnerSee, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bOwnerNoSee", &UPrimitiveComponent::bOwnerNoSee, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bUseAsOccluder", &UPrimitiveComponent::bUseAsOccluder, CPF_Edit);
	Builder.Property("TranslucencySortPriority", &UPrimitiveComponent::TranslucencySortPriority, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("LDMaxDrawDistance", &UPrimitiveComponent::LDMaxDrawDistance, CPF_Edit);
}

UPrimitiveComponent::UPrimitiveComponent() : UPrimitiveComponent(FObjectInitializer::Get())
{
}

UPrimitiveComponent::UPrimitiveComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

FCollisionShape UPrimitiveComponent::GetCollisionShape(float Inflation) const
{
	(void)Inflation;
	return FCollisionShape::LineShape;
}

FCollisionShape UPrimitiveComponent::GetBodyShape() const
{
	return FCollisionShape::LineShape;
}

UMaterialInterface* UPrimitiveComponent::GetMaterial(int32 ElementIndex) const
{
	(void)ElementIndex;
	return nullptr;
}

void UPrimitiveComponent::SetMaterial(int32 ElementIndex, UMaterialInterface* Material)
{
	(void)ElementIndex;
	(void)Material;
}

void UPrimitiveComponent::GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials) const
{
	OutMaterials.Reset();
	for (int32 Index = 0; Index < GetNumMaterials(); ++Index)
	{
		if (UMaterialInterface* Material = GetMaterial(Index))
		{
			// Null materials are left out. With the base GetNumMaterials of 0 the result is empty,
			// whatever the array held before.
			OutMaterials.Add(Material);
		}
	}
}

// Collision settings

void UPrimitiveComponent::SetCollisionProfileName(FName InCollisionProfileName)
{
	// Read before the profile overwrites it. A profile that changes only the responses leaves the
	// two values equal, and the body is kept.
	const ECollisionEnabled::Type OldEnabled = BodyInstance.GetCollisionEnabled();
	BodyInstance.SetCollisionProfileName(InCollisionProfileName);
	if (OldEnabled != BodyInstance.GetCollisionEnabled())
	{
		RecreatePhysicsState();
	}
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionEnabled(ECollisionEnabled::Type NewType)
{
	// Compares the stored setting, not this class's GetCollisionEnabled, which reports NoCollision
	// while the owner has collision off. A change made during that time is therefore still
	// recorded.
	if (BodyInstance.GetCollisionEnabled() != NewType)
	{
		BodyInstance.SetCollisionEnabled(NewType);
		RecreatePhysicsState();
		OnComponentCollisionSettingsChanged();
	}
}

ECollisionEnabled::Type UPrimitiveComponent::GetCollisionEnabled() const
{
	const AActor* Owner = GetOwner();
	if (Owner && !Owner->GetActorEnableCollision())
	{
		// The owner's switch only masks the stored setting, which comes back into force when the
		// owner enables collision again.
		return ECollisionEnabled::NoCollision;
	}
	return BodyInstance.GetCollisionEnabled();
}

void UPrimitiveComponent::SetCollisionObjectType(ECollisionChannel Channel)
{
	BodyInstance.SetObjectType(Channel);
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	BodyInstance.SetResponseToChannel(Channel, NewResponse);
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
{
	BodyInstance.SetResponseToAllChannels(NewResponse);
	OnComponentCollisionSettingsChanged();
}

void UPrimitiveComponent::SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
{
	BodyInstance.SetResponseToChannels(NewResponses);
	OnComponentCollisionSettingsChanged();
}

ECollisionResponse UPrimitiveComponent::GetCollisionResponseToChannel(ECollisionChannel Channel) const
{
	return BodyInstance.GetResponseToChannel(Channel);
}

const FCollisionResponseContainer& UPrimitiveComponent::GetCollisionResponseToChannels() const
{
	return BodyInstance.GetResponseToChannels();
}

void UPrimitiveComponent::IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore)
{
	if (!Actor)
	{
		return;
	}
	if (bShouldIgnore)
	{
		// Added at most once, so a single call with bShouldIgnore false undoes any number of
		// earlier ones.
		MoveIgnoreActors.AddUnique(Actor);
	}
	else
	{
		MoveIgnoreActors.Remove(Actor);
	}
}

void UPrimitiveComponent::IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore)
{
	if (!Component)
	{
		return;
	}
	if (bShouldIgnore)
	{
		MoveIgnoreComponents.AddUnique(Component);
	}
	else
	{
		MoveIgnoreComponents.Remove(Component);
	}
}

void UPrimitiveComponent::OnComponentCollisionSettingsChanged()
{
	// The physics scene reads the body's responses at query time; only a change of whether the
	// component collides at all needs a new body, which the setters above handle.
}

void UPrimitiveComponent::OnActorEnableCollisionChanged()
{
	// BodyInstance is unchanged, but GetCollisionEnabled may now answer differently, so whether a
	// body should exist has to be decided again.
	RecreatePhysicsState();
}

bool UPrimitiveComponent::ShouldCreatePhysicsState() const
{
	const UWorld* World = GetWorld();
	// IsCollisionEnabled includes the owner's switch, so a component of an actor with collision
	// off gets no body.
	return World && World->GetPhysicsScene() && !IsPendingKill() && IsCollisionEnabled();
}

void UPrimitiveComponent::OnCreatePhysicsState()
{
	Super::OnCreatePhysicsState();
	// Dereferenced without a check: this relies on ShouldCreatePhysicsState having found a world
	// with a physics scene.
	FPhysScene* Scene = GetWorld()->GetPhysicsScene();
	if (UBodySetup* Setup = GetBodySetup())
	{
		BodyInstance.InitBody(Setup, ComponentToWorld, this, Scene);
	}
	else
	{
		const FCollisionShape Shape = GetBodyShape();
		// A line stands for no shape, so a component with neither a body setup nor a body shape
		// ends up without a body.
		if (!Shape.IsLine())
		{
			BodyInstance.InitBody(Shape, ComponentToWorld, this, Scene);
		}
	}
}

void UPrimitiveComponent::OnDestroyPhysicsState()
{
	// The body goes before the base class tears down its state, the reverse of the order in
	// OnCreatePhysicsState.
	BodyInstance.TermBody();
	Super::OnDestroyPhysicsState();
}

void UPrimitiveComponent::OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport)
{
	Super::OnUpdateTransform(UpdateTransformFlags, Teleport);
	const bool bSkipPhysics = (uint8(UpdateTransformFlags) & uint8(EUpdateTransformFlags::SkipPhysicsUpdate)) != 0;
	// With SkipPhysicsUpdate set the body stays at its old transform, so the caller has to bring
	// it into line itself.
	if (!bSkipPhysics && BodyInstance.IsValidBodyInstance())
	{
		BodyInstance.SetBodyTransform(ComponentToWorld);
	}
}

bool UPrimitiveComponent::MoveComponentImpl(
	const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit, EMoveComponentFlags MoveFlags, ETeleportType Teleport)
{
	const UWorld* World = GetWorld();
	const FPhysScene* Scene = World ? World->GetPhysicsScene() : nullptr;
	// Without a distance to sweep, a scene, a body or query collision, the move is made unswept. A
	// pure rotation has zero Delta and so is never tested for blocking.
	if (!bSweep || Delta.IsZero() || !Scene || !BodyInstance.IsValidBodyInstance() || !IsQueryCollisionEnabled())
	{
		return Super::MoveComponentImpl(Delta, NewRotation, false, OutHit, MoveFlags, Teleport);
	}

	const FVector Start = GetComponentLocation();
	const FVector End = Start + Delta;
	// The tag is looked up in the name table once, not on every sweep of a move.
	static const FName MoveTag(TEXT("MoveComponent"));
	FCollisionQueryParams Params(MoveTag, false, GetOwner());
	Params.AddIgnoredActors(MoveIgnoreActors);
	Params.AddIgnoredComponents(MoveIgnoreComponents);

	FHitResult Hit(Start, End);
	// The new rotation is used along the whole path; the turn itself is not swept.
	const bool bHit = Scene->ComponentSweepSingle(Hit, this, Start, End, NewRotation, Params);
	FVector NewLocation = End;
	if (bHit && Hit.bBlockingHit)
	{
		// Stop where the sweep found the block (at the start when it began inside it).
		NewLocation = Hit.bStartPenetrating ? Start : Hit.Location;
	}
	else
	{
		// Anything but a blocking hit is dropped, so OutHit then describes an unobstructed move
		// from Start to End.
		Hit = FHitResult(Start, End);
	}
	// The rotation is applied even when the move was cut short. With a Delta of 100 and a block
	// found at 40, the component ends at 40 with the full new rotation.
	InternalSetWorldLocationAndRotation(NewLocation, NewRotation, false, Teleport);
	if (OutHit)
	{
		*OutHit = Hit;
	}
	// True also when the component was blocked or did not leave Start; callers learn of a block
	// from OutHit.
	return true;
}

FBoxSphereBounds UPrimitiveComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	return Super::CalcBounds(LocalToWorld);
}

void UPrimitiveComponent::PostLoad()
{
	Super::PostLoad();
	// A profile name read from a file brings the rest of the profile with it.
	BodyInstance.LoadProfileData();
}

void UPrimitiveComponent::OnVisibilityChanged()
{
	MarkRenderStateDirty();
}

// Render state

void UPrimitiveComponent::CreateRenderState_Concurrent()
{
	Super::CreateRenderState_Concurrent();
	UWorld* World = GetWorld();
	if (World && World->Scene)
	{
		// The scene makes the proxy (CreateSceneProxy) and owns it.
		World->Scene->AddPrimitive(this);
		return;
	}
	// Null scene: the proxy is made and kept so that its construction runs as it would with a renderer.
	SceneProxy = CreateSceneProxy();
}

void UPrimitiveComponent::SendRenderTransform_Concurrent()
{
	UWorld* World = GetWorld();
	if (World && World->Scene)
	{
		// Runs only with a render scene; a proxy kept by the component itself is not told of the
		// move.
		World->Scene->UpdatePrimitiveTransform(this);
	}
	Super::SendRenderTransform_Concurrent();
}

void UPrimitiveComponent::DestroyRenderState_Concurrent()
{
	UWorld* World = GetWorld();
	if (World && World->Scene)
	{
		// The same test as in CreateRenderState_Concurrent tells who owns the proxy. Here the
		// scene does, so the pointer is only cleared, not deleted.
		World->Scene->RemovePrimitive(this);
		SceneProxy = nullptr;
		Super::DestroyRenderState_Concurrent();
		return;
	}
	// Without a scene the proxy belongs to this component. Deleting null is harmless, which covers
	// the base CreateSceneProxy that makes none.
	delete SceneProxy;
	SceneProxy = nullptr;
	Super::DestroyRenderState_Concurrent();
}
