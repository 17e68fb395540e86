/*
 * Common ground of the simple shapes: sets their default visibility and collision profile, and
 * gives subclasses one routine to bring everything built from their size up to date.
 */
#include "Components/ShapeComponent.h"

#include "UObject/Reflection.h"

REGISTER_CLASS(UShapeComponent, "/Script/Engine", CLASS_Abstract)
{
	Builder.Property("ShapeColor", &UShapeComponent::ShapeColor, CPF_Edit | CPF_BlueprintVisible);
	Builder.Property("bDrawOnlyIfSelected", &UShapeComponent::bDrawOnlyIfSelected, CPF_Edit);
}

UShapeComponent::UShapeComponent() : UShapeComponent(FObjectInitializer::Get())
{
}

UShapeComponent::UShapeComponent(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	bHiddenInGame = true;
	BodyInstance.SetCollisionProfileName(FName(TEXT("OverlapAllDynamic")));
}

FCollisionShape UShapeComponent::GetCollisionShape(float Inflation) const
{
	(void)Inflation;
	return FCollisionShape::LineShape;
}

void UShapeComponent::OnShapeChanged()
{
	// Bounds follow the size even before registration; the body and proxy are rebuilt just for a
	// registered component.
	UpdateBounds();
	if (IsRegistered())
	{
		RecreatePhysicsState();
		MarkRenderStateDirty();
	}
}
