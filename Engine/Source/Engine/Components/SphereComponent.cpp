/*
 * Turns one stored, unscaled radius into the query shape, the body shape and the bounds of a
 * sphere. The setters clamp it to zero or more, then refresh what depends on it.
 */
#include "Components/SphereComponent.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(USphereComponent, "/Script/Engine", CLASS_None)
{
	// A negative size means nothing: maps and assets that give one are refused.
	Cast<UNumericProperty>(Builder.Property("SphereRadius", &USphereComponent::SphereRadius, CPF_Edit | CPF_Protected))->SetClampMin(0.0);
}

USphereComponent::USphereComponent() : USphereComponent(FObjectInitializer::Get())
{
}

USphereComponent::USphereComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

void USphereComponent::InitSphereRadius(float InSphereRadius)
{
	SphereRadius = FMath::Max(0.f, InSphereRadius);
	// Refreshes the bounds alone; SetSphereRadius also rebuilds the body and proxy of a registered
	// component.
	UpdateBounds();
}

void USphereComponent::SetSphereRadius(float InSphereRadius, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	const float NewRadius = FMath::Max(0.f, InSphereRadius);
	// Compares the clamped value, so setting -5 on a zero radius rebuilds nothing.
	if (NewRadius != SphereRadius)
	{
		SphereRadius = NewRadius;
		OnShapeChanged();
	}
}

FCollisionShape USphereComponent::GetCollisionShape(float Inflation) const
{
	// Inflation is added after scaling: radius 32 at scale 2 with inflation -70 gives -6, clamped
	// to 0.
	return FCollisionShape::MakeSphere(FMath::Max(0.f, GetScaledSphereRadius() + Inflation));
}

FCollisionShape USphereComponent::GetBodyShape() const
{
	return FCollisionShape::MakeSphere(SphereRadius);
}

FBoxSphereBounds USphereComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	// Scales by the transform passed in, not the component's current one.
	const float Radius = SphereRadius * LocalToWorld.GetMinimumAxisScale() * BoundsScale;
	return FBoxSphereBounds(LocalToWorld.GetLocation(), FVector(Radius, Radius, Radius), Radius);
}
