#pragma once

#include "EngineModule.h"
#include "Components/SceneComponent.h"
#include "Physics/BodyInstance.h"
#include "Physics/CollisionShape.h"

class UBodySetup;
class UMaterialInterface;
class FPrimitiveSceneProxy;

// A scene component with geometry: drawn through a scene proxy and collided through its body.
//
// Render state: while registered, the component has a scene proxy made by CreateSceneProxy, owned by
// the world's render scene (or, in a world without one, kept here until the render state goes).
// Physics state: while registered and collision is enabled, BodyInstance has a body in the world's
// physics scene, built from GetBodySetup() or, without one, from GetCollisionShape().
UCLASS()
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_CLASS(UPrimitiveComponent, USceneComponent)
public:
	UPrimitiveComponent();
	explicit UPrimitiveComponent(const FObjectInitializer& ObjectInitializer);

	// Collision settings and the body.
	UPROPERTY() FBodyInstance BodyInstance;
	// Actors whose bodies sweeping moves of this component pass through.
	UPROPERTY() TArray<AActor*> MoveIgnoreActors;
	UPROPERTY() TArray<UPrimitiveComponent*> MoveIgnoreComponents;

	UPROPERTY() bool bGenerateOverlapEvents = true;
	UPROPERTY() bool CastShadow = false;
	UPROPERTY() bool bCastDynamicShadow = true;
	UPROPERTY() bool bReceivesDecals = true;
	UPROPERTY() bool bRenderInMainPass = true;
	UPROPERTY() bool bRenderCustomDepth = false;
	UPROPERTY() int32 CustomDepthStencilValue = 0;
	UPROPERTY() bool bOnlyOwnerSee = false;
	UPROPERTY() bool bOwnerNoSee = false;
	UPROPERTY() bool bUseAsOccluder = false;
	UPROPERTY() int32 TranslucencySortPriority = 0;
	UPROPERTY() float LDMaxDrawDistance = 0.f; // 0: no limit

	// Geometry hooks for the renderer and physics.
	virtual FPrimitiveSceneProxy* CreateSceneProxy() { return nullptr; }
	FPrimitiveSceneProxy* SceneProxy = nullptr; // the current proxy; read-only outside the render scene
	virtual UBodySetup* GetBodySetup() { return nullptr; }
	// The simple shape of this component in world units (scale applied), for bodies without a body
	// setup and for spawn tests. A line (no shape) by default.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const;
	// The shape a body is made from when there is no body setup, unscaled: the body applies the
	// component's scale itself. A line (no body) by default.
	virtual FCollisionShape GetBodyShape() const;

	// Materials (none here; mesh components have them).
	virtual int32 GetNumMaterials() const { return 0; }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const;
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material);
	virtual void GetUsedMaterials(TArray<UMaterialInterface*>& OutMaterials) const;

	// Collision settings (forwarded to BodyInstance).
	void SetCollisionProfileName(FName InCollisionProfileName);
	FName GetCollisionProfileName() const { return BodyInstance.GetCollisionProfileName(); }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType);
	// NoCollision while the owner has collision disabled.
	ECollisionEnabled::Type GetCollisionEnabled() const;
	bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(GetCollisionEnabled()); }
	void SetCollisionObjectType(ECollisionChannel Channel);
	ECollisionChannel GetCollisionObjectType() const { return BodyInstance.GetObjectType(); }
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse);
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse);
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses);
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const;
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const;
	FBodyInstance* GetBodyInstance() { return &BodyInstance; }
	const FBodyInstance* GetBodyInstance() const { return &BodyInstance; }

	void IgnoreActorWhenMoving(AActor* Actor, bool bShouldIgnore);
	const TArray<AActor*>& GetMoveIgnoreActors() const { return MoveIgnoreActors; }
	void ClearMoveIgnoreActors() { MoveIgnoreActors.Reset(); }
	void IgnoreComponentWhenMoving(UPrimitiveComponent* Component, bool bShouldIgnore);

	// Called after a collision setting changed, so that an existing body follows.
	virtual void OnComponentCollisionSettingsChanged();
	// Called by the owner when its actor-wide collision switch changes.
	virtual void OnActorEnableCollisionChanged();

	virtual bool ShouldCreatePhysicsState() const override;
	virtual bool HasValidPhysicsState() const override { return BodyInstance.IsValidBodyInstance(); }
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;
	virtual void PostLoad() override;

protected:
	virtual bool ShouldCreateRenderState() const override { return true; }
	virtual void CreateRenderState_Concurrent() override;
	virtual void SendRenderTransform_Concurrent() override;
	virtual void DestroyRenderState_Concurrent() override;
	virtual void OnCreatePhysicsState() override;
	virtual void OnDestroyPhysicsState() override;
	virtual void OnUpdateTransform(EUpdateTransformFlags UpdateTransformFlags, ETeleportType Teleport) override;
	virtual bool MoveComponentImpl(const FVector& Delta, const FQuat& NewRotation, bool bSweep, FHitResult* OutHit,
		EMoveComponentFlags MoveFlags, ETeleportType Teleport) override;
	virtual void OnVisibilityChanged() override;
};
