#pragma once

#include "EngineModule.h"
#include "Components/PrimitiveComponent.h"
#include "Math/Color.h"

// A primitive that is one simple collision shape (sphere, capsule, box). Hidden in game; it collides
// through a body made from its shape.
UCLASS()
class ENGINE_API UShapeComponent : public UPrimitiveComponent
{
	GENERATED_CLASS(UShapeComponent, UPrimitiveComponent)
public:
	UShapeComponent();
	explicit UShapeComponent(const FObjectInitializer& ObjectInitializer);

	UPROPERTY() FColor ShapeColor = FColor(223, 149, 157, 255);
	UPROPERTY() bool bDrawOnlyIfSelected = false;

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;

	// The smallest absolute axis of the world scale: what round shapes scale by.
	float GetShapeScale() const { return ComponentToWorld.GetMinimumAxisScale(); }

protected:
	// After a change of the shape's size: new bounds, a new body, a new proxy.
	void OnShapeChanged();
};
