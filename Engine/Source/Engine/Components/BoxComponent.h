/*
 * Declares a box shape that stores one unscaled half extent and applies the component's world
 * scale when asked for the scaled size.
 */
#pragma once

#include "EngineModule.h"
#include "Components/ShapeComponent.h"

// A box given by its half extents; scaled per axis by the world scale.
UCLASS()
class ENGINE_API UBoxComponent : public UShapeComponent
{
	GENERATED_CLASS(UBoxComponent, UShapeComponent)
public:
	UBoxComponent();
	explicit UBoxComponent(const FObjectInitializer& ObjectInitializer);

	void InitBoxExtent(const FVector& InBoxExtent);
	void SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps = true);
	// The absolute scale keeps a mirrored box positive: extent 32 at scale -2 gives 64.
	FVector GetScaledBoxExtent() const { return BoxExtent * ComponentToWorld.GetScale3D().GetAbs(); }
	FVector GetUnscaledBoxExtent() const { return BoxExtent; }

	virtual FCollisionShape GetCollisionShape(float Inflation = 0.f) const override;
	virtual FCollisionShape GetBodyShape() const override;
	virtual FBoxSphereBounds CalcBounds(const FTransform& LocalToWorld) const override;

protected:
	// Half the size per axis, so the default box is 64 units wide.
	UPROPERTY() FVector BoxExtent = FVector(32.f, 32.f, 32.f);
};
