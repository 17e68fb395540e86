/*
 * Implements a box collision shape: the setters store non-negative half extents, and the queries
 * derive the collision shapes and bounds from them.
 */
#include "Components/BoxComponent.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UBoxComponent, "/Script/Engine", CLASS_None)
{
	Builder.Property("BoxExtent", &UBoxComponent::BoxExtent, CPF_Edit | CPF_Protected);
}

UBoxComponent::UBoxComponent() : UBoxComponent(FObjectInitializer::Get())
{
}

UBoxComponent::UBoxComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

void UBoxComponent::InitBoxExtent(const FVector& InBoxExtent)
{
	// Refreshes only the bounds, whereas SetBoxExtent reports the change through OnShapeChanged.
	BoxExtent = InBoxExtent.GetAbs();
	UpdateBounds();
}

void UBoxComponent::SetBoxExtent(FVector InBoxExtent, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	const FVector NewExtent = InBoxExtent.GetAbs();
	if (NewExtent != BoxExtent)
	{
		BoxExtent = NewExtent;
		OnShapeChanged();
	}
}

FCollisionShape UBoxComponent::GetCollisionShape(float Inflation) const
{
	// A negative inflation shrinks the box, stopping at 0 on each axis: half extents 64 and 32
	// with inflation -40 give 24 and 0.
	const FVector Extent = GetScaledBoxExtent() + FVector(Inflation, Inflation, Inflation);
	return FCollisionShape::MakeBox(Extent.ComponentMax(FVector::ZeroVector));
}

FCollisionShape UBoxComponent::GetBodyShape() const
{
	// Carries no world scale, unlike GetCollisionShape.
	return FCollisionShape::MakeBox(BoxExtent);
}

FBoxSphereBounds UBoxComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	FBoxSphereBounds World = FBoxSphereBounds(FBox(-BoxExtent, BoxExtent)).TransformBy(LocalToWorld);
	// BoundsScale enlarges the bounds about their centre; the origin is not scaled.
	World.BoxExtent *= BoundsScale;
	World.SphereRadius *= BoundsScale;
	return World;
}
