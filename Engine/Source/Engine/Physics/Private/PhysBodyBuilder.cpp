/*
 * Turns sizes given in centimetres into Bullet shapes in metres, for one query or for a whole
 * body. FQueryShape builds its shape inside itself, while MakeConvexShape puts it on the heap.
 * Build gathers child shapes, joins them into one simple shape, may add a triangle mesh as the
 * complex shape, and gives each its own collision object. The user index of each object says which
 * kinds of query it answers, so those flags and the choice of shapes must change together. Shapes
 * made for a body live in its OwnedShapes, because Bullet's objects and compounds hold plain
 * pointers.
 */
#include "Physics/Private/PhysBodyBuilder.h"

namespace
{
// A round shape cannot follow an uneven scale, so the smallest axis decides. The sign is dropped,
// or mirroring would give a negative radius: (2, -3, 1) gives 1.
float MinAbs3(const FVector& S)
{
	return FMath::Min(FMath::Abs(S.X), FMath::Min(FMath::Abs(S.Y), FMath::Abs(S.Z)));
}

float MinAbsXY(const FVector& S)
{
	return FMath::Min(FMath::Abs(S.X), FMath::Abs(S.Y));
}

// Radius and half height in metres; half height includes the caps.
std::unique_ptr<btConvexShape> MakeCapsule(float RadiusM, float HalfHeightM)
{
	// The floor keeps a zero radius or a zero scale from making a degenerate shape.
	const btScalar Radius = btMax(RadiusM, btScalar(1e-5));
	// Bullet wants the distance between the cap centres, not the full height. Radius 0.3 and half
	// height 0.9 give (0.9 - 0.3) * 2 = 1.2; a half height below the radius gives 0, which is a
	// sphere.
	const btScalar Straight = btMax(btScalar(0), btScalar(HalfHeightM) - Radius) * 2;
	return std::make_unique<btCapsuleShapeZ>(Radius, Straight);
}

std::unique_ptr<btConvexShape> MakeBox(const btVector3& HalfExtentsM)
{
	const btVector3 Half(
		btMax(HalfExtentsM.x(), btScalar(1e-5)), btMax(HalfExtentsM.y(), btScalar(1e-5)), btMax(HalfExtentsM.z(), btScalar(1e-5)));
	auto Box = std::make_unique<btBoxShape>(Half);
	// The box keeps its outer size; the margin only rounds its edges, so it stays well below the
	// smallest half extent.
	Box->setMargin(btMin(BulletUnits::BoxMarginMax, Half[Half.minAxis()] * btScalar(0.25)));
	return Box;
}
}

// Builds at most one member of the union by placement new and points Shape at it. The caller must
// keep this object alive while Bullet uses the pointer from Get().
FQueryShape::FQueryShape(const FCollisionShape& InShape, const FVector& Scale)
{
	switch (InShape.ShapeType)
	{
		case ECollisionShape::Sphere:
			Shape = new (&Sphere)
				btSphereShape(btMax(btScalar(1e-5), btScalar(InShape.GetSphereRadius() * MinAbs3(Scale) * BulletUnits::MetresPerCm)));
			break;
		case ECollisionShape::Capsule:
		{
			const btScalar Radius = btMax(btScalar(InShape.GetCapsuleRadius() * MinAbs3(Scale) * BulletUnits::MetresPerCm), btScalar(1e-5));
			// Scaled by the same factor as the radius, so the proportions hold until the floor on
			// the radius applies.
			const btScalar HalfHeight = InShape.GetCapsuleHalfHeight() * MinAbs3(Scale) * BulletUnits::MetresPerCm;
			Shape = new (&Capsule) btCapsuleShapeZ(Radius, btMax(btScalar(0), HalfHeight - Radius) * 2);
			break;
		}
		case ECollisionShape::Box:
		{
			// Absolute scale, since a negative half extent would be raised to the tiny floor below
			// and flatten the box.
			const btVector3 HalfM = ToBtPosition(InShape.GetBox() * Scale.GetAbs());
			const btVector3 Half(btMax(HalfM.x(), btScalar(1e-5)), btMax(HalfM.y(), btScalar(1e-5)), btMax(HalfM.z(), btScalar(1e-5)));
			btBoxShape* NewBox = new (&Box) btBoxShape(Half);
			// Same margin rule as MakeBox: with a smallest half extent of 0.02 the margin is at
			// most 0.005.
			NewBox->setMargin(btMin(BulletUnits::BoxMarginMax, Half[Half.minAxis()] * btScalar(0.25)));
			Shape = NewBox;
			break;
		}
		// A line has no volume, so Shape stays null and the destructor has nothing to destroy.
		case ECollisionShape::Line:
			break;
	}
}

FQueryShape::~FQueryShape()
{
	// A union does not destroy its members. The virtual destructor reaches the type that was
	// really built.
	if (Shape)
	{
		Shape->~btConvexShape();
	}
}

std::unique_ptr<btConvexShape> PhysBodyBuilder::MakeConvexShape(const FCollisionShape& Shape, const FVector& Scale)
{
	switch (Shape.ShapeType)
	{
		case ECollisionShape::Sphere:
			return std::make_unique<btSphereShape>(
				btMax(btScalar(1e-5), btScalar(Shape.GetSphereRadius() * MinAbs3(Scale) * BulletUnits::MetresPerCm)));
		case ECollisionShape::Capsule:
			// Like capsule components, a capsule shape keeps its proportions: the smallest axis scales it.
			return MakeCapsule(Shape.GetCapsuleRadius() * MinAbs3(Scale) * BulletUnits::MetresPerCm,
				Shape.GetCapsuleHalfHeight() * MinAbs3(Scale) * BulletUnits::MetresPerCm);
		case ECollisionShape::Box:
			return MakeBox(ToBtPosition(Shape.GetBox() * Scale.GetAbs()));
		case ECollisionShape::Line:
			break;
	}
	return nullptr;
}

// A given Shape wins over Setup, even when it is a line and yields nothing. The result is not yet
// in any world.
std::unique_ptr<FPhysBody> PhysBodyBuilder::Build(const FCollisionShape* Shape, const UBodySetup* Setup, const FVector& Scale)
{
	auto Body = std::make_unique<FPhysBody>();
	Body->BuiltScale = Scale;

	struct FChild
	{
		btCollisionShape* Shape;
		btTransform Offset;
	};
	std::vector<FChild> Children;
	// Hands a shape to the body and returns the plain pointer, which stays valid as long as the
	// body keeps its OwnedShapes.
	auto Own = [&Body](auto&& Unique) -> btCollisionShape*
	{
		btCollisionShape* Raw = Unique.get();
		Body->OwnedShapes.emplace_back(std::move(Unique));
		return Raw;
	};

	ECollisionTraceFlag TraceFlag = CTF_UseSimpleAsComplex;
	btCollisionShape* ComplexShape = nullptr;
	// An odd number of negative axes turns the triangles' winding round: (-1, 1, 1) is mirrored,
	// (-1, -1, 1) is not.
	const bool bMirrored = Scale.X * Scale.Y * Scale.Z < 0.f;

	if (Shape)
	{
		if (std::unique_ptr<btConvexShape> Convex = MakeConvexShape(*Shape, Scale))
		{
			Children.push_back({Own(std::move(Convex)), btTransform::getIdentity()});
		}
	}
	else if (Setup && Setup->GetCookedData())
	{
		const FBodySetupCookedData& Cooked = *Setup->GetCookedData();
		Body->Cooked = Setup->GetCookedData();
		TraceFlag = Setup->CollisionTraceFlag;
		const btVector3 BtScale(Scale.X, Scale.Y, Scale.Z);
		const FVector AbsScale = Scale.GetAbs();

		for (const FBodySetupCookedData::FConvexPoints& Convex : Cooked.Convexes)
		{
			auto Hull = std::make_unique<btConvexHullShape>();
			for (const btVector3& P : Convex.Points)
			{
				// The signed scale mirrors the points too. Passing false puts off the bounding
				// box, which is then computed once after the loop.
				Hull->addPoint(P * BtScale, false);
			}
			Hull->recalcLocalAabb();
			Hull->setMargin(BulletUnits::ConvexMargin);
			Children.push_back({Own(std::move(Hull)), btTransform::getIdentity()});
		}
		for (const FKSphereElem& Elem : Cooked.Spheres)
		{
			auto Sphere = std::make_unique<btSphereShape>(
				btMax(btScalar(1e-5), btScalar(Elem.Radius * MinAbs3(Scale) * BulletUnits::MetresPerCm)));
			// The centre takes the signed scale so that it moves to the mirrored side, while the
			// radius takes only the size.
			Children.push_back({Own(std::move(Sphere)), btTransform(btQuaternion::getIdentity(), ToBtPosition(Elem.Center * Scale))});
		}
		for (const FKBoxElem& Elem : Cooked.Boxes)
		{
			// X, Y and Z are full side lengths, hence the half. The scale acts along the box's own
			// axes, before its rotation.
			auto Box = MakeBox(ToBtPosition(FVector(Elem.X, Elem.Y, Elem.Z) * 0.5f * AbsScale));
			Children.push_back({Own(std::move(Box)), btTransform(ToBtQuat(Elem.Rotation.Quaternion()), ToBtPosition(Elem.Center * Scale))});
		}
		for (const FKSphylElem& Elem : Cooked.Sphyls)
		{
			// Here Z stretches only the straight part. Radius 30, Length 100 and scale (2, 1, 3)
			// give radius 0.3 and half height 1.8, from which MakeCapsule gets a straight part of
			// 3 metres.
			auto Capsule = MakeCapsule(Elem.Radius * MinAbsXY(Scale) * BulletUnits::MetresPerCm,
				(Elem.Length * 0.5f * AbsScale.Z + Elem.Radius * MinAbsXY(Scale)) * BulletUnits::MetresPerCm);
			Children.push_back(
				{Own(std::move(Capsule)), btTransform(ToBtQuat(Elem.Rotation.Quaternion()), ToBtPosition(Elem.Center * Scale))});
		}

		if (Cooked.TriMesh && TraceFlag != CTF_UseSimpleAsComplex)
		{
			if (Scale.Equals(FVector(1.f, 1.f, 1.f), 1.e-6f))
			{
				ComplexShape = Cooked.TriMesh.get(); // shared, owned by the cooked data
			}
			else
			{
				// The wrapper refers to the cooked mesh without copying it, so the cooked mesh
				// must outlive this shape.
				ComplexShape = Own(std::make_unique<btScaledBvhTriangleMeshShape>(Cooked.TriMesh.get(), BtScale));
			}
		}
	}

	// A body with the triangle mesh as its simple collision needs no simple shapes in the world.
	const bool bComplexAnswersAll = ComplexShape && TraceFlag == CTF_UseComplexAsSimple;
	if (bComplexAnswersAll)
	{
		// Only the list is emptied; the shapes already made stay in OwnedShapes. With no children
		// left, no simple object or sweep shape is set below.
		Children.clear();
	}

	btCollisionShape* SimpleShape = nullptr;
	// A lone child at the origin needs no compound. One with an offset does, because the collision
	// object gets no transform here to carry it.
	if (Children.size() == 1 && Children[0].Offset == btTransform::getIdentity())
	{
		SimpleShape = Children[0].Shape;
	}
	else if (!Children.empty())
	{
		// The argument turns on the compound's own bounding tree, used for more than eight
		// children.
		auto Compound = std::make_unique<btCompoundShape>(Children.size() > 8);
		for (const FChild& Child : Children)
		{
			Compound->addChildShape(Child.Offset, Child.Shape);
		}
		SimpleShape = Own(std::move(Compound));
	}
	// A single convex child is also kept bare with its offset, even when the simple shape wraps it
	// in a compound.
	if (Children.size() == 1 && Children[0].Shape->isConvex())
	{
		Body->SweepShape = static_cast<btConvexShape*>(Children[0].Shape);
		Body->SweepShapeOffset = Children[0].Offset;
	}

	if (SimpleShape)
	{
		Body->bHasSimpleBox = true;
		// Starts inside out, so the first child sets both corners.
		Body->SimpleBoxMin.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
		Body->SimpleBoxMax.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
		for (const FChild& Child : Children)
		{
			btVector3 Min, Max;
			if (Child.Shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE)
			{
				// From the points: the hull's cached box was measured before its margin was set.
				const btConvexHullShape* Hull = static_cast<const btConvexHullShape*>(Child.Shape);
				btVector3 LocalMin(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
				btVector3 LocalMax(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
				for (int Index = 0; Index < Hull->getNumPoints(); ++Index)
				{
					LocalMin.setMin(Hull->getScaledPoint(Index));
					LocalMax.setMax(Hull->getScaledPoint(Index));
				}
				btTransformAabb(LocalMin, LocalMax, Hull->getMargin(), Child.Offset, Min, Max);
			}
			else
			{
				Child.Shape->getAabb(Child.Offset, Min, Max);
			}
			Body->SimpleBoxMin.setMin(Min);
			Body->SimpleBoxMax.setMax(Max);
		}
		Body->SimpleObject = std::make_unique<btCollisionObject>();
		Body->SimpleObject->setCollisionShape(SimpleShape);
		// Without a complex shape the simple one answers both kinds of query.
		Body->SimpleObject->setUserIndex(PHYSOBJ_AnswersSimple | (ComplexShape ? 0 : PHYSOBJ_AnswersComplex));
	}
	if (ComplexShape)
	{
		// The mesh answers simple queries only when it replaced the simple shapes; otherwise the
		// two objects share the work.
		int Flags = PHYSOBJ_AnswersComplex | PHYSOBJ_TriMesh | (bComplexAnswersAll ? PHYSOBJ_AnswersSimple : 0);
		if (Body->Cooked && Body->Cooked->bDoubleSided)
		{
			Flags |= PHYSOBJ_DoubleSided;
		}
		if (bMirrored)
		{
			Flags |= PHYSOBJ_Mirrored;
		}
		Body->ComplexObject = std::make_unique<btCollisionObject>();
		Body->ComplexObject->setCollisionShape(ComplexShape);
		Body->ComplexObject->setUserIndex(Flags);
	}
	if (!Body->SimpleObject && !Body->ComplexObject)
	{
		return nullptr;
	}
	return Body;
}
