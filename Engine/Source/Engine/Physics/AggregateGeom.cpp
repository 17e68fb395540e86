/*
 * Registers the simple collision shapes for reflection and computes bounds over a whole set of
 * them. CalcAABB scales each element's centre itself, then rotates and moves it with a scale-free
 * transform, and merges one box per element. Spheres, boxes and capsules contribute the box around
 * a sphere; convex pieces compute their own.
 */
#include "Physics/AggregateGeom.h"
#include "UObject/Reflection.h"

REGISTER_STRUCT(FKSphereElem, "/Script/Engine")
{
	Builder.Property("Center", &FKSphereElem::Center);
	Builder.Property("Radius", &FKSphereElem::Radius);
}

REGISTER_STRUCT(FKBoxElem, "/Script/Engine")
{
	Builder.Property("Center", &FKBoxElem::Center);
	Builder.Property("Rotation", &FKBoxElem::Rotation);
	Builder.Property("X", &FKBoxElem::X);
	Builder.Property("Y", &FKBoxElem::Y);
	Builder.Property("Z", &FKBoxElem::Z);
}

REGISTER_STRUCT(FKSphylElem, "/Script/Engine")
{
	Builder.Property("Center", &FKSphylElem::Center);
	Builder.Property("Rotation", &FKSphylElem::Rotation);
	Builder.Property("Radius", &FKSphylElem::Radius);
	Builder.Property("Length", &FKSphylElem::Length);
}

REGISTER_STRUCT(FKAggregateGeom, "/Script/Engine")
{
	Builder.Property("SphereElems", &FKAggregateGeom::SphereElems);
	Builder.Property("BoxElems", &FKAggregateGeom::BoxElems);
	Builder.Property("SphylElems", &FKAggregateGeom::SphylElems);
	Builder.Property("ConvexElems", &FKAggregateGeom::ConvexElems);
}

int32 FKAggregateGeom::GetElementCount() const
{
	return SphereElems.Num() + BoxElems.Num() + SphylElems.Num() + ConvexElems.Num();
}

void FKAggregateGeom::EmptyElements()
{
	SphereElems.Empty();
	BoxElems.Empty();
	SphylElems.Empty();
	ConvexElems.Empty();
}

FBox FKAggregateGeom::CalcAABB(const FTransform& Transform) const
{
	const FVector Scale = Transform.GetScale3D();
	const FTransform NoScale(Transform.GetRotation(), Transform.GetLocation());
	// A sphere stays a sphere under uneven scale, so its smallest axis counts, without sign: scale
	// (2, 3, -1) leaves a radius of 10 at 10.
	const float MinScale = FMath::Min(FMath::Abs(Scale.X), FMath::Min(FMath::Abs(Scale.Y), FMath::Abs(Scale.Z)));
	FBox Box;
	for (const FKSphereElem& Elem : SphereElems)
	{
		const FVector C = NoScale.TransformPosition(Elem.Center * Scale);
		const float R = Elem.Radius * MinScale;
		Box += FBox(C - FVector(R), C + FVector(R));
	}
	// Boxes and capsules by their bounding spheres: cheap, and only used for bounds.
	for (const FKBoxElem& Elem : BoxElems)
	{
		const FVector C = NoScale.TransformPosition(Elem.Center * Scale);
		// Half the scaled diagonal, which covers the box in any rotation, so Elem.Rotation isn't
		// needed. Edges 20, 40, 40 have halves 10, 20, 20 and give a radius of 30.
		const float R = (FVector(Elem.X, Elem.Y, Elem.Z) * Scale * 0.5f).Size();
		Box += FBox(C - FVector(R), C + FVector(R));
	}
	for (const FKSphylElem& Elem : SphylElems)
	{
		const FVector C = NoScale.TransformPosition(Elem.Center * Scale);
		// The larger of the scaled radius and the scaled distance from centre to tip: radius 10
		// and length 40 at scale 1 give max(10, 20 + 10) = 30.
		const float R = FMath::Max(
			Elem.Radius * FMath::Max(FMath::Abs(Scale.X), FMath::Abs(Scale.Y)), (Elem.Length * 0.5f + Elem.Radius) * FMath::Abs(Scale.Z));
		Box += FBox(C - FVector(R), C + FVector(R));
	}
	for (const FKConvexElem& Elem : ConvexElems)
	{
		Box += Elem.CalcAABB(NoScale, Scale);
	}
	return Box;
}
