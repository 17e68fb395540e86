/*
 * Walks a world's actors and turns the collision of each component that blocks pawns into
 * navigation geometry. CollectWorld filters with AffectsNavigation and hands the rest to
 * CollectComponent, which tries simple shapes, then the triangle mesh, or the component's own
 * shape when it has no body setup. Results are appended, so a caller wanting a fresh collection
 * must start with empty geometry.
 */
#include "Navigation/NavGeometryCollector.h"

#include "Components/PrimitiveComponent.h"
#include "Engine/EngineUtils.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"
#include "Physics/AggregateGeom.h"
#include "Physics/BodySetup.h"
#include "Physics/Interface_CollisionDataProvider.h"

namespace
{
// Spheres and capsules follow the body's rule: the radius scales by the smallest of X and Y, the
// length by Z.
void AddRound(FNavGeometry& Geometry, const FTransform& Local, const FTransform& ComponentToWorld, float Radius, float HalfHeight)
{
	const FVector Scale = ComponentToWorld.GetScale3D().GetAbs();
	const float RadiusScale = FMath::Min(Scale.X, Scale.Y);
	const FTransform World = Local * ComponentToWorld;
	// The scale is left out because the radius and half height passed below are already scaled;
	// keeping it would apply it twice.
	const FTransform Placement(World.GetRotation(), World.GetLocation());
	// The half height never drops below the radius. Radius 50 and half height 100 at scale (2, 3,
	// 1) give 100 and 100, a sphere.
	Geometry.AddCapsule(Placement, Radius * RadiusScale, FMath::Max(HalfHeight * Scale.Z, Radius * RadiusScale));
}

// Returns true once a shape has been added, so that the caller can fall back to the triangle mesh
// when it gets false.
bool AddSimpleCollision(const FKAggregateGeom& Geom, const FTransform& ComponentToWorld, FNavGeometry& Geometry)
{
	bool bAdded = false;
	for (const FKBoxElem& Box : Geom.BoxElems)
	{
		// Box elements store full edge lengths, while AddBox takes half sizes.
		Geometry.AddBox(FTransform(Box.Rotation, Box.Center) * ComponentToWorld, FVector(Box.X, Box.Y, Box.Z) * 0.5f);
		bAdded = true;
	}
	for (const FKSphereElem& Sphere : Geom.SphereElems)
	{
		const float MinScale = ComponentToWorld.GetScale3D().GetAbs().GetMin();
		const FVector Centre = ComponentToWorld.TransformPosition(Sphere.Center);
		// A half height equal to the radius makes the capsule a sphere. The smallest of the three
		// scales is used, and rotation is dropped.
		Geometry.AddCapsule(FTransform(Centre), Sphere.Radius * MinScale, Sphere.Radius * MinScale);
		bAdded = true;
	}
	for (const FKSphylElem& Sphyl : Geom.SphylElems)
	{
		AddRound(Geometry, FTransform(Sphyl.Rotation, Sphyl.Center), ComponentToWorld, Sphyl.Radius, Sphyl.Length * 0.5f + Sphyl.Radius);
		bAdded = true;
	}
	for (const FKConvexElem& Convex : Geom.ConvexElems)
	{
		// A convex piece that spans no volume adds nothing and does not count as a success.
		bAdded |= Geometry.AddConvex(Convex.VertexData, Convex.Transform * ComponentToWorld);
	}
	return bAdded;
}

bool AddTriangleMesh(UBodySetup& Setup, const FTransform& ComponentToWorld, FNavGeometry& Geometry)
{
	// The triangles come from the object that owns the body setup, if it implements the provider
	// interface.
	IInterface_CollisionDataProvider* Provider = dynamic_cast<IInterface_CollisionDataProvider*>(Setup.GetOuter());
	FTriMeshCollisionData Data;
	if (!Provider || !Provider->GetPhysicsTriMeshData(&Data, true) || Data.Indices.IsEmpty())
	{
		return false;
	}
	TArray<int32> Indices;
	Indices.Reserve(Data.Indices.Num() * 3);
	for (const FTriIndices& Triangle : Data.Indices)
	{
		// Flipped normals mean the opposite winding, so two corners trade places to make the faces
		// point outwards again.
		Indices.Append({Triangle.v0, Data.bFlipNormals ? Triangle.v2 : Triangle.v1, Data.bFlipNormals ? Triangle.v1 : Triangle.v2});
	}
	Geometry.AddMesh(Data.Vertices, Indices, ComponentToWorld, /*bClosedSolid=*/true);
	if (Setup.bDoubleSidedGeometry)
	{
		// Either face may be the front: the copy that faces up is the walkable one (Recast keeps the
		// walkable one of two surfaces in the same cell). The solid is marked once, by the first copy.
		for (int32 I = 0; I < Indices.Num(); I += 3)
		{
			Swap(Indices[I + 1], Indices[I + 2]);
		}
		Geometry.AddMesh(Data.Vertices, Indices, ComponentToWorld, /*bClosedSolid=*/false);
	}
	return true;
}
}

bool FNavGeometryCollector::AffectsNavigation(const UPrimitiveComponent* Component)
{
	// The null test comes first because CollectWorld passes the result of a cast, which is null
	// for components that are not primitives.
	if (!Component || !Component->IsRegistered() || Component->IsPendingKill() || !Component->IsCollisionEnabled())
	{
		return false;
	}
	if (Component->GetCollisionResponseToChannel(ECC_Pawn) != ECR_Block)
	{
		return false;
	}
	const AActor* Owner = Component->GetOwner();
	// A component without an owner still counts; the pawn test includes classes derived from
	// APawn.
	return !Owner || !Owner->IsA<APawn>();
}

// Component must not be null. Once it has a body setup, the result depends on that setup alone and
// the shape below is not tried.
bool FNavGeometryCollector::CollectComponent(UPrimitiveComponent* Component, FNavGeometry& OutGeometry)
{
	const FTransform& ComponentToWorld = Component->GetComponentTransform();
	if (UBodySetup* Setup = Component->GetBodySetup())
	{
		const bool bComplexOnly = Setup->CollisionTraceFlag == CTF_UseComplexAsSimple;
		// Simple shapes that add nothing, such as flat convex pieces, fall through to the triangle
		// mesh.
		if (!bComplexOnly && Setup->AggGeom.GetElementCount() > 0 && AddSimpleCollision(Setup->AggGeom, ComponentToWorld, OutGeometry))
		{
			return true;
		}
		return AddTriangleMesh(*Setup, ComponentToWorld, OutGeometry);
	}
	const FCollisionShape Shape = Component->GetBodyShape();
	if (Shape.IsBox())
	{
		// The shape's half size goes in unscaled here; the transform applies the component's scale
		// to each corner.
		OutGeometry.AddBox(ComponentToWorld, Shape.GetBox());
		return true;
	}
	if (Shape.IsSphere())
	{
		AddRound(OutGeometry, FTransform::Identity, ComponentToWorld, Shape.GetSphereRadius(), Shape.GetSphereRadius());
		return true;
	}
	if (Shape.IsCapsule())
	{
		AddRound(OutGeometry, FTransform::Identity, ComponentToWorld, Shape.GetCapsuleRadius(), Shape.GetCapsuleHalfHeight());
		return true;
	}
	return false;
}

void FNavGeometryCollector::CollectWorld(const UWorld* World, FNavGeometry& OutGeometry)
{
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		for (UActorComponent* Component : It->GetComponents())
		{
			UPrimitiveComponent* Primitive = Cast<UPrimitiveComponent>(Component);
			if (AffectsNavigation(Primitive))
			{
				CollectComponent(Primitive, OutGeometry);
			}
		}
	}
}
