/*
 * Declares a sphere component that stores its radius unscaled and applies the world scale when
 * asked, so a change of scale needs no change to the stored value.
 */
#pragma once

#include "EngineModule.h"
#include "Components/ShapeComponent.h"

// A sphere; its scaled radius uses the smallest axis of the world scale.
UCLASS()
class ENGINE_API USphereComponent : public UShapeComponent
{
	GENERATED_CLASS(USphereComponent, UShapeComponent)
public:
	USphereComponent();
	explicit USphereComponent(const FObjectInitializer& ObjectInitializer);

	void InitSphereRadius(float InSphereRadius);
	void SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps = true);
	// Follows the current world transform: radius 32 under scale (2, 3, 1) gives 32.
	float GetScaledSphereRadius() const { return SphereRadius * GetShapeScale(); }
	float GetUnscaledSphereRadius() const { return SphereRadius; }

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
	virtual FCollisionShape GetBodyShape() const override;
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	UPROPERTY() float SphereRadius = 32.f;
};
