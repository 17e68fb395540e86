#pragma once

#include "EngineModule.h"
#include "Components/ShapeComponent.h"

// A capsule standing along its local Z axis. Half height includes the hemispherical caps, so it is
// never less than the radius. Scaled sizes use the smallest axis of the world scale.
UCLASS()
class ENGINE_API UCapsuleComponent : public UShapeComponent
{
	GENERATED_CLASS(UCapsuleComponent, UShapeComponent)
public:
	UCapsuleComponent();
	explicit UCapsuleComponent(const FObjectInitializer& ObjectInitializer);

	// Sizes before any run-time change; also what the constructor's Init sets.
	void InitCapsuleSize(float InRadius, float InHalfHeight);
	void SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps = true);
	void SetCapsuleRadius(float Radius, bool bUpdateOverlaps = true);
	void SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps = true);

	float GetScaledCapsuleRadius() const { return CapsuleRadius * GetShapeScale(); }
	float GetScaledCapsuleHalfHeight() const { return CapsuleHalfHeight * GetShapeScale(); }
	void GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const;
	float GetUnscaledCapsuleRadius() const { return CapsuleRadius; }
	float GetUnscaledCapsuleHalfHeight() const { return CapsuleHalfHeight; }

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
	virtual FCollisionShape GetBodyShape() const override;
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	UPROPERTY() float CapsuleHalfHeight = 22.f;
	UPROPERTY() float CapsuleRadius = 22.f;
};
