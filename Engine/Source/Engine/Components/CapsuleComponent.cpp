/*
 * Keeps a capsule's radius and half height and turns them into collision shapes and bounds. The
 * size setters clamp both values in the same way. SetCapsuleSize calls OnShapeChanged only when a
 * value really differs, while InitCapsuleSize just refreshes the bounds. GetCollisionShape gives
 * the scaled size and GetBodyShape the unscaled one, so the two must not be swapped.
 */
#include "Components/CapsuleComponent.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UCapsuleComponent, "/Script/Engine", CLASS_None)
{
	// A negative size means nothing: maps and assets that give one are refused.
	Cast<UNumericProperty>(Builder.Property("CapsuleHalfHeight", &UCapsuleComponent::CapsuleHalfHeight, CPF_Edit | CPF_Protected))
		->SetClampMin(0.0);
	Cast<UNumericProperty>(Builder.Property("CapsuleRadius", &UCapsuleComponent::CapsuleRadius, CPF_Edit | CPF_Protected))
		->SetClampMin(0.0);
}

UCapsuleComponent::UCapsuleComponent() : UCapsuleComponent(FObjectInitializer::Get())
{
}

UCapsuleComponent::UCapsuleComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
}

void UCapsuleComponent::InitCapsuleSize(float InRadius, float InHalfHeight)
{
	CapsuleRadius = FMath::Max(0.f, InRadius);
	// The radius is clamped first because it is the floor here: radius 50 with half height 20
	// gives 50 and 50, a sphere.
	CapsuleHalfHeight = FMath::Max(CapsuleRadius, InHalfHeight);
	UpdateBounds();
}

void UCapsuleComponent::SetCapsuleSize(float InRadius, float InHalfHeight, bool bUpdateOverlaps)
{
	(void)bUpdateOverlaps;
	const float NewRadius = FMath::Max(0.f, InRadius);
	const float NewHalfHeight = FMath::Max(NewRadius, InHalfHeight);
	if (NewRadius != CapsuleRadius || NewHalfHeight != CapsuleHalfHeight)
	{
		CapsuleRadius = NewRadius;
		CapsuleHalfHeight = NewHalfHeight;
		OnShapeChanged();
	}
}

void UCapsuleComponent::SetCapsuleRadius(float Radius, bool bUpdateOverlaps)
{
	// A radius above the half height raises both, and shrinking it later does not undo that: 22/22
	// set to 40 becomes 40/40, then set to 10 becomes 10/40.
	SetCapsuleSize(Radius, CapsuleHalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::SetCapsuleHalfHeight(float HalfHeight, bool bUpdateOverlaps)
{
	SetCapsuleSize(CapsuleRadius, HalfHeight, bUpdateOverlaps);
}

void UCapsuleComponent::GetScaledCapsuleSize(float& OutRadius, float& OutHalfHeight) const
{
	const float Scale = GetShapeScale();
	OutRadius = CapsuleRadius * Scale;
	OutHalfHeight = CapsuleHalfHeight * Scale;
}

FCollisionShape UCapsuleComponent::GetCollisionShape(float Inflation) const
{
	const float Radius = FMath::Max(0.f, GetScaledCapsuleRadius() + Inflation);
	// Negative inflation stops at zero: a scaled 20/30 with -25 gives radius 0 and half height 5.
	const float HalfHeight = FMath::Max(Radius, GetScaledCapsuleHalfHeight() + Inflation);
	return FCollisionShape::MakeCapsule(Radius, HalfHeight);
}

FCollisionShape UCapsuleComponent::GetBodyShape() const
{
	return FCollisionShape::MakeCapsule(CapsuleRadius, CapsuleHalfHeight);
}

FBoxSphereBounds UCapsuleComponent::CalcBounds(const FTransform& LocalToWorld) const
{
	const FVector BoxExtent(CapsuleRadius, CapsuleRadius, CapsuleHalfHeight);
	// The capsule fits inside the sphere through its tips.
	FBoxSphereBounds Local(FVector::ZeroVector, BoxExtent, CapsuleHalfHeight);
	FBoxSphereBounds World = Local.TransformBy(LocalToWorld);
	World.BoxExtent *= BoundsScale;
	World.SphereRadius *= BoundsScale;
	return World;
}
