#include "Physics/PhysScene.h"

#include "Components/PrimitiveComponent.h"
#include "GameFramework/Actor.h"
#include "Physics/BodyInstance.h"
#include "Physics/Private/PhysBodyBuilder.h"
#include "Physics/Private/PhysSceneImpl.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <vector>

void FPhysSceneImpl::AddBody(FBodyInstance* Body)
{
	Body->PhysBody->SceneIndex = Bodies.Add(Body);
}

void FPhysSceneImpl::RemoveBody(FBodyInstance* Body)
{
	const int32 Index = Body->PhysBody->SceneIndex;
	check(Bodies.IsValidIndex(Index) && Bodies[Index] == Body);
	Bodies.RemoveAtSwap(Index);
	if (Bodies.IsValidIndex(Index))
	{
		Bodies[Index]->PhysBody->SceneIndex = Index;
	}
	Body->PhysBody->SceneIndex = INDEX_NONE;
}

void FPhysSceneImpl::DetachAllBodies()
{
	for (FBodyInstance* Body : Bodies)
	{
		Body->PhysBody->ForEachObject([&](btCollisionObject* Object) { RemoveObject(Object); });
		delete Body->PhysBody;
		Body->PhysBody = nullptr;
		Body->Scene = nullptr;
	}
	Bodies.Reset();
}

const FPhysBody* FPhysSceneImpl::PhysBodyOf(const btCollisionObject* Object)
{
	const FBodyInstance* Body = GetBodyOf(Object);
	return Body ? Body->PhysBody : nullptr;
}

namespace
{
// Hits closer than this to the start of a sweep (fraction of its length) may be starting overlaps.
constexpr btScalar StartFractionTolerance = btScalar(1e-4);
// Deeper than this (metres) counts as overlapping; touching does not.
constexpr btScalar OverlapTolerance = btScalar(1e-4);
// The broad phase hands over every body whose (padded) tree box a query's box meets; a body whose own
// box, grown by this much (metres), lies clear of the query cannot be hit by it, and is passed over
// before its exact test. The pad is far beyond the millimetre within which Bullet's sweeps and overlap
// tests take shapes as touching.
constexpr btScalar CullPad = btScalar(0.01);
// Characters in a crowd stand a few millimetres apart, within the pad of each other. Between two capsules
// the nearest distance is known exactly, and Bullet's sweeps and contact tests find them touching only
// within a millimetre: twice that is enough.
constexpr btScalar CapsulePad = btScalar(0.002);
// Bullet's ray test stops within a centimetre of a convex shape: it takes a hull as hit where the ray
// passes that near, and places a grazing hit on a capsule up to that far out. A ray is passed over only
// when it stays twice that far from a body's box, or enters a capsule grown by twice that too late.
constexpr btScalar RayCullPad = btScalar(0.02);

// Whether the box A, grown by the pad, meets the box B.
bool PaddedBoxesMeet(const btVector3& AMin, const btVector3& AMax, const btVector3& BMin, const btVector3& BMax)
{
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		if (AMin[Axis] - CullPad > BMax[Axis] || AMax[Axis] + CullPad < BMin[Axis])
		{
			return false;
		}
	}
	return true;
}

bool BoxesMeet(const btBroadphaseProxy* Proxy, const btVector3& Min, const btVector3& Max)
{
	return PaddedBoxesMeet(Proxy->m_aabbMin, Proxy->m_aabbMax, Min, Max);
}

// The box of a body's simple shapes where it stands now; false for a body that has none (its triangle
// mesh), whose tree box then has to do.
bool OwnBox(const btCollisionObject* Object, btVector3& OutMin, btVector3& OutMax)
{
	const FPhysBody* Phys = FPhysSceneImpl::PhysBodyOf(Object);
	if (!Phys || !Phys->bHasSimpleBox || Object != Phys->SimpleObject.get())
	{
		return false;
	}
	OutMin = Phys->SimpleWorldBoxMin;
	OutMax = Phys->SimpleWorldBoxMax;
	return true;
}

// Whether a body's own box, grown by the pad, meets the box Min-Max.
bool OwnBoxMeets(const btCollisionObject* Object, const btVector3& Min, const btVector3& Max)
{
	btVector3 OwnMin, OwnMax;
	return !OwnBox(Object, OwnMin, OwnMax) || PaddedBoxesMeet(OwnMin, OwnMax, Min, Max);
}

// A capsule's radius (Bullet keeps it as the margin too) and the ends of its axis where it stands.
btScalar RadiusOf(const btCapsuleShape* Capsule)
{
	return btMax(Capsule->getRadius(), Capsule->getMargin());
}

void AxisOf(const btCapsuleShape* Capsule, const btTransform& At, btVector3& OutA, btVector3& OutB)
{
	const btVector3 Half = At.getBasis().getColumn(Capsule->getUpAxis()) * Capsule->getHalfHeight();
	OutA = At.getOrigin() - Half;
	OutB = At.getOrigin() + Half;
}

double Dot3(const double* U, const double* V)
{
	return U[0] * V[0] + U[1] * V[1] + U[2] * V[2];
}

// Where (as a fraction of From to To) a segment enters a body's box grown by the rays' pad; above 1 when
// it misses the box.
btScalar SegmentEntry(const btVector3& BoxMin, const btVector3& BoxMax, const btVector3& From, const btVector3& To)
{
	btScalar Enter = 0;
	btScalar Exit = 1;
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		const btScalar Lo = BoxMin[Axis] - RayCullPad;
		const btScalar Hi = BoxMax[Axis] + RayCullPad;
		const btScalar Delta = To[Axis] - From[Axis];
		if (btFabs(Delta) < btScalar(1e-12))
		{
			if (From[Axis] < Lo || From[Axis] > Hi)
			{
				return 2;
			}
			continue;
		}
		btScalar T0 = (Lo - From[Axis]) / Delta;
		btScalar T1 = (Hi - From[Axis]) / Delta;
		if (T0 > T1)
		{
			std::swap(T0, T1);
		}
		Enter = btMax(Enter, T0);
		Exit = btMin(Exit, T1);
		if (Enter > Exit)
		{
			return 2;
		}
	}
	return Enter;
}

// The least distance between segments P0-P1 and Q0-Q1, in double so that long traces keep it exact
// enough to compare with a radius.
double SegmentsDistance(const btVector3& P0, const btVector3& P1, const btVector3& Q0, const btVector3& Q1)
{
	const double D1[3] = {double(P1.x()) - P0.x(), double(P1.y()) - P0.y(), double(P1.z()) - P0.z()};
	const double D2[3] = {double(Q1.x()) - Q0.x(), double(Q1.y()) - Q0.y(), double(Q1.z()) - Q0.z()};
	const double R[3] = {double(P0.x()) - Q0.x(), double(P0.y()) - Q0.y(), double(P0.z()) - Q0.z()};
	const double A = Dot3(D1, D1);
	const double E = Dot3(D2, D2);
	const double F = Dot3(D2, R);
	double S = 0;
	double T = 0;
	if (A <= 1e-18 && E <= 1e-18)
	{
	}
	else if (A <= 1e-18)
	{
		T = std::clamp(F / E, 0.0, 1.0);
	}
	else
	{
		const double C = Dot3(D1, R);
		if (E <= 1e-18)
		{
			S = std::clamp(-C / A, 0.0, 1.0);
		}
		else
		{
			const double B = Dot3(D1, D2);
			const double Denom = A * E - B * B;
			S = Denom > 1e-18 ? std::clamp((B * F - C * E) / Denom, 0.0, 1.0) : 0.0;
			T = (B * S + F) / E;
			if (T < 0)
			{
				T = 0;
				S = std::clamp(-C / A, 0.0, 1.0);
			}
			else if (T > 1)
			{
				T = 1;
				S = std::clamp((B - C) / A, 0.0, 1.0);
			}
		}
	}
	double Gap2 = 0;
	for (int Axis = 0; Axis < 3; ++Axis)
	{
		const double Gap = R[Axis] + D1[Axis] * S - D2[Axis] * T;
		Gap2 += Gap * Gap;
	}
	return std::sqrt(Gap2);
}

// Where (as a fraction of From to To) a segment first comes within Radius of the segment A-B, that is
// enters the capsule round it; above 1 when it never does. In double, as SegmentsDistance.
double SegmentCapsuleEntry(const btVector3& From, const btVector3& To, const btVector3& A, const btVector3& B, double Radius)
{
	if (SegmentsDistance(From, From, A, B) <= Radius)
	{
		return 0;
	}
	const double D[3] = {double(To.x()) - From.x(), double(To.y()) - From.y(), double(To.z()) - From.z()};
	const double N[3] = {double(B.x()) - A.x(), double(B.y()) - A.y(), double(B.z()) - A.z()};
	double Entry = 2;
	// Each sphere round an end of the axis.
	for (const btVector3& Centre : {A, B})
	{
		const double M[3] = {double(From.x()) - Centre.x(), double(From.y()) - Centre.y(), double(From.z()) - Centre.z()};
		const double QA = Dot3(D, D);
		const double QB = Dot3(M, D);
		const double QC = Dot3(M, M) - Radius * Radius;
		const double Disc = QB * QB - QA * QC;
		if (QA > 0 && Disc >= 0)
		{
			const double T = (-QB - std::sqrt(Disc)) / QA;
			if (T >= 0 && T <= 1)
			{
				Entry = std::min(Entry, T);
			}
		}
	}
	// The side, where the nearest point of the axis lies between its ends.
	const double M[3] = {double(From.x()) - A.x(), double(From.y()) - A.y(), double(From.z()) - A.z()};
	const double NN = Dot3(N, N);
	const double ND = Dot3(N, D);
	const double MN = Dot3(M, N);
	const double QA = NN * Dot3(D, D) - ND * ND;
	const double QB = NN * Dot3(M, D) - ND * MN;
	const double QC = NN * (Dot3(M, M) - Radius * Radius) - MN * MN;
	const double Disc = QB * QB - QA * QC;
	if (NN > 0 && QA > 0 && Disc >= 0)
	{
		const double T = (-QB - std::sqrt(Disc)) / QA;
		const double Along = (MN + T * ND) / NN;
		if (T >= 0 && T <= 1 && Along >= 0 && Along <= 1)
		{
			Entry = std::min(Entry, T);
		}
	}
	return Entry;
}

// Which bodies a query sees and with which response.
struct FQueryFilter
{
	ECollisionChannel Channel = ECC_WorldStatic;
	const FCollisionResponseContainer* QueryResponses = nullptr;
	const FCollisionQueryParams* Params = nullptr;
	ECollisionResponse MinResponse = ECR_Block; // Overlap: multi queries also want overlapping bodies
	bool bIgnoreBlocks = false;
	int RequiredFlag = PHYSOBJ_AnswersSimple;
	const FBodyInstance* IgnoredBody = nullptr;
	bool bHasIgnoreLists = false;

	FQueryFilter(
		ECollisionChannel InChannel, const FCollisionQueryParams& InParams, const FCollisionResponseParams& InResponses, bool bMulti)
		: Channel(InChannel), QueryResponses(&InResponses.CollisionResponse), Params(&InParams)
	{
		MinResponse = bMulti && !InParams.bIgnoreTouches ? ECR_Overlap : ECR_Block;
		bIgnoreBlocks = bMulti && InParams.bIgnoreBlocks;
		RequiredFlag = InParams.bTraceComplex ? PHYSOBJ_AnswersComplex : PHYSOBJ_AnswersSimple;
		bHasIgnoreLists = InParams.GetIgnoredActors().Num() > 0 || InParams.GetIgnoredComponents().Num() > 0;
	}

	ECollisionResponse Evaluate(const btCollisionObject* Object) const
	{
		if (!(Object->getUserIndex() & RequiredFlag))
		{
			return ECR_Ignore;
		}
		const FBodyInstance* Body = GetBodyOf(Object);
		if (!Body || Body == IgnoredBody)
		{
			return ECR_Ignore;
		}
		ECollisionResponse Response;
		if (!Body->AnswersQuery(Channel, *QueryResponses, Response) || Response < MinResponse || (bIgnoreBlocks && Response == ECR_Block))
		{
			return ECR_Ignore;
		}
		if (bHasIgnoreLists && Params->IsIgnored(Body->GetOwnerActor(), Body->GetOwnerComponent()))
		{
			return ECR_Ignore;
		}
		return Response;
	}
};

// Keeps the nearest hit of each object; for a single query only the nearest blocking one.
struct FHitCollector
{
	bool bMulti = false;
	FRawHit Best;
	std::vector<FRawHit> Hits;

	// Returns the fraction beyond which nothing more needs reporting.
	btScalar Add(const FRawHit& Hit, btScalar ClosestBlock)
	{
		if (!bMulti)
		{
			Best = Hit;
			return Hit.Fraction;
		}
		bool bFound = false;
		for (FRawHit& Existing : Hits)
		{
			if (Existing.Object == Hit.Object)
			{
				if (Hit.Fraction < Existing.Fraction)
				{
					Existing = Hit;
				}
				bFound = true;
				break;
			}
		}
		if (!bFound)
		{
			Hits.push_back(Hit);
		}
		return Hit.Response == ECR_Block && Hit.Fraction < ClosestBlock ? Hit.Fraction : ClosestBlock;
	}
};

struct FRayCallback : public btCollisionWorld::RayResultCallback
{
	const FQueryFilter& Filter;
	FHitCollector& Collector;
	btVector3 From;
	btVector3 To;
	btVector3 Direction;

	FRayCallback(const FQueryFilter& InFilter, FHitCollector& InCollector, const btVector3& InFrom, const btVector3& InTo)
		: Filter(InFilter), Collector(InCollector), From(InFrom), To(InTo), Direction(InTo - InFrom)
	{
		m_flags = btTriangleRaycastCallback::kF_KeepUnflippedNormal;
	}

	bool needsCollision(btBroadphaseProxy* Proxy) const override
	{
		// Only hits nearer than the nearest one kept so far are taken: a body the ray reaches no sooner
		// cannot give one.
		const btCollisionObject* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
		return EarliestHit(Object, Proxy) < double(m_closestHitFraction) && Filter.Evaluate(Object) != ECR_Ignore;
	}

	// No hit on the body can come sooner along the ray (as a fraction; above 1 for none): the ray's entry
	// into its box, grown by the rays' pad, and into a capsule so grown. A line of sight through a crowd
	// crosses many characters' boxes, and often several characters.
	double EarliestHit(const btCollisionObject* Object, const btBroadphaseProxy* Proxy) const
	{
		btVector3 BoxMin = Proxy->m_aabbMin;
		btVector3 BoxMax = Proxy->m_aabbMax;
		OwnBox(Object, BoxMin, BoxMax);
		const double BoxEntry = SegmentEntry(BoxMin, BoxMax, From, To);
		const btCollisionShape* Shape = Object->getCollisionShape();
		if (Shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE || BoxEntry > 1)
		{
			return BoxEntry;
		}
		const btCapsuleShape* Capsule = static_cast<const btCapsuleShape*>(Shape);
		btVector3 AxisA, AxisB;
		AxisOf(Capsule, Object->getWorldTransform(), AxisA, AxisB);
		return std::max(BoxEntry, SegmentCapsuleEntry(From, To, AxisA, AxisB, double(RadiusOf(Capsule)) + RayCullPad));
	}

	btScalar addSingleResult(btCollisionWorld::LocalRayResult& Result, bool bNormalInWorldSpace) override
	{
		const btCollisionObject* Object = Result.m_collisionObject;
		btVector3 Normal = bNormalInWorldSpace ? Result.m_hitNormalLocal : Object->getWorldTransform().getBasis() * Result.m_hitNormalLocal;
		const int Flags = Object->getUserIndex();
		const bool bFacesRay = Normal.dot(Direction) <= 0;
		if (Flags & PHYSOBJ_TriMesh)
		{
			const bool bFront = (Flags & PHYSOBJ_Mirrored) ? !bFacesRay : bFacesRay;
			if (!(Flags & PHYSOBJ_DoubleSided) && !bFront)
			{
				return m_closestHitFraction; // the back of a one-sided triangle: look on
			}
		}
		if (!bFacesRay)
		{
			Normal = -Normal;
		}
		FRawHit Hit;
		Hit.Object = Object;
		Hit.Fraction = Result.m_hitFraction;
		Hit.Normal = Normal.safeNormalize();
		Hit.Response = Filter.Evaluate(Object);
		if (Result.m_localShapeInfo)
		{
			Hit.FaceIndex = (Flags & PHYSOBJ_TriMesh) ? Result.m_localShapeInfo->m_triangleIndex : INDEX_NONE;
			Hit.Item = (Flags & PHYSOBJ_TriMesh) ? INDEX_NONE : Result.m_localShapeInfo->m_shapePart;
		}
		m_collisionObject = Object;
		m_closestHitFraction = Collector.Add(Hit, m_closestHitFraction);
		return m_closestHitFraction;
	}
};

// Seen from above, how near a capsule's axis comes to another capsule's axis while the first moves by
// Delta: never nearer than the returned distance (metres). Each axis is taken as the point its centre
// makes in the ground plane, less the part of its half length that the axis's tilt lays out flat.
btScalar CapsuleAxesNearestFromAbove(
	const btCapsuleShape* Moving, const btTransform& From, const btVector3& Delta, const btCapsuleShape* Other, const btTransform& OtherAt)
{
	const btVector3 MovingAxis = From.getBasis().getColumn(Moving->getUpAxis());
	const btVector3 OtherAxis = OtherAt.getBasis().getColumn(Other->getUpAxis());
	const btScalar Slack = Moving->getHalfHeight() * btSqrt(MovingAxis.x() * MovingAxis.x() + MovingAxis.y() * MovingAxis.y()) +
		Other->getHalfHeight() * btSqrt(OtherAxis.x() * OtherAxis.x() + OtherAxis.y() * OtherAxis.y());
	const btScalar ToX = OtherAt.getOrigin().x() - From.getOrigin().x();
	const btScalar ToY = OtherAt.getOrigin().y() - From.getOrigin().y();
	const btScalar Length2 = Delta.x() * Delta.x() + Delta.y() * Delta.y();
	const btScalar Along = Length2 > btScalar(0) ? btClamped((ToX * Delta.x() + ToY * Delta.y()) / Length2, btScalar(0), btScalar(1)) : 0;
	const btScalar GapX = ToX - Delta.x() * Along;
	const btScalar GapY = ToY - Delta.y() * Along;
	return btSqrt(GapX * GapX + GapY * GapY) - Slack;
}

struct FSweepCallback : public btCollisionWorld::ConvexResultCallback
{
	const FQueryFilter& Filter;
	FHitCollector& Collector;

	btVector3 SweptMin; // the box the shape passes through
	btVector3 SweptMax;
	const btCapsuleShape* SweptCapsule = nullptr; // the swept shape when it is a capsule
	btTransform From;
	btVector3 Delta;
	std::vector<FSweepMemo::FCandidate>* Handed = nullptr; // when set, gets each body handed over for an exact test

	FSweepCallback(const FQueryFilter& InFilter, FHitCollector& InCollector, const btVector3& InSweptMin, const btVector3& InSweptMax,
		const btConvexShape* Shape, const btTransform& InFrom, const btTransform& InTo)
		: Filter(InFilter), Collector(InCollector), SweptMin(InSweptMin), SweptMax(InSweptMax), From(InFrom),
		  Delta(InTo.getOrigin() - InFrom.getOrigin())
	{
		if (Shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
		{
			SweptCapsule = static_cast<const btCapsuleShape*>(Shape);
		}
	}

	bool needsCollision(btBroadphaseProxy* Proxy) const override
	{
		const btCollisionObject* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
		const bool bNeeds = BoxesMeet(Proxy, SweptMin, SweptMax) && OwnBoxMeets(Object, SweptMin, SweptMax) &&
			!CapsulePassesClear(Object) && Filter.Evaluate(Object) != ECR_Ignore;
		if (bNeeds && Handed)
		{
			Handed->push_back(FSweepMemo::MakeCandidate(Object));
		}
		return bNeeds;
	}

	// Characters in a crowd stand within each other's boxes without touching: a capsule swept past an
	// upright capsule whose axis stays farther than both radii (and the capsules' pad) cannot touch it.
	bool CapsulePassesClear(const btCollisionObject* Object) const
	{
		const btCollisionShape* Shape = Object->getCollisionShape();
		if (!SweptCapsule || Shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
		{
			return false;
		}
		const btCapsuleShape* Other = static_cast<const btCapsuleShape*>(Shape);
		const btScalar Reach = RadiusOf(SweptCapsule) + RadiusOf(Other) + CapsulePad;
		return CapsuleAxesNearestFromAbove(SweptCapsule, From, Delta, Other, Object->getWorldTransform()) > Reach;
	}

	btScalar addSingleResult(btCollisionWorld::LocalConvexResult& Result, bool bNormalInWorldSpace) override
	{
		const btCollisionObject* Object = Result.m_hitCollisionObject;
		FRawHit Hit;
		Hit.Object = Object;
		Hit.Fraction = Result.m_hitFraction;
		Hit.Normal = (bNormalInWorldSpace ? Result.m_hitNormalLocal : Object->getWorldTransform().getBasis() * Result.m_hitNormalLocal)
						 .safeNormalize();
		Hit.Point = Result.m_hitPointLocal; // Bullet reports the point in world space
		Hit.Response = Filter.Evaluate(Object);
		if (Result.m_localShapeInfo)
		{
			const bool bTriMesh = (Object->getUserIndex() & PHYSOBJ_TriMesh) != 0;
			Hit.FaceIndex = bTriMesh ? Result.m_localShapeInfo->m_triangleIndex : INDEX_NONE;
			Hit.Item = bTriMesh ? INDEX_NONE : Result.m_localShapeInfo->m_shapePart;
		}
		m_closestHitFraction = Collector.Add(Hit, m_closestHitFraction);
		return m_closestHitFraction;
	}
};

// Bodies that a shape placed somewhere overlaps, with the deepest contact of each.
struct FContactCallback : public btCollisionWorld::ContactResultCallback
{
	const FQueryFilter& Filter;
	const btCollisionObject* Probe;
	FHitCollector& Collector;

	btVector3 ProbeMin;
	btVector3 ProbeMax;

	FContactCallback(const FQueryFilter& InFilter, const btCollisionObject* InProbe, FHitCollector& InCollector)
		: Filter(InFilter), Probe(InProbe), Collector(InCollector)
	{
		Probe->getCollisionShape()->getAabb(Probe->getWorldTransform(), ProbeMin, ProbeMax);
	}

	bool needsCollision(btBroadphaseProxy* Proxy) const override
	{
		// Only overlaps deeper than a touch count, which a body clear of the probe's box cannot have.
		const btCollisionObject* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
		return Object != Probe && BoxesMeet(Proxy, ProbeMin, ProbeMax) && OwnBoxMeets(Object, ProbeMin, ProbeMax) &&
			!CapsulesApart(Object) && Filter.Evaluate(Object) != ECR_Ignore;
	}

	// Two capsules overlap deeper than the tolerance only where their axes come nearer than both radii
	// less the tolerance. Bullet measures two capsules by their axes too; the slack covers its single
	// precision. Characters in a crowd touch one another all the time without overlapping.
	bool CapsulesApart(const btCollisionObject* Object) const
	{
		const btCollisionShape* ProbeShape = Probe->getCollisionShape();
		const btCollisionShape* Shape = Object->getCollisionShape();
		if (ProbeShape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE || Shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE)
		{
			return false;
		}
		const btCapsuleShape* A = static_cast<const btCapsuleShape*>(ProbeShape);
		const btCapsuleShape* B = static_cast<const btCapsuleShape*>(Shape);
		btVector3 A0, A1, B0, B1;
		AxisOf(A, Probe->getWorldTransform(), A0, A1);
		AxisOf(B, Object->getWorldTransform(), B0, B1);
		constexpr double Slack = 1e-5;
		const double Reach = double(RadiusOf(A)) + RadiusOf(B) - OverlapTolerance + Slack;
		return SegmentsDistance(A0, A1, B0, B1) > Reach;
	}

	btScalar addSingleResult(
		btManifoldPoint& Point, const btCollisionObjectWrapper* Wrap0, int, int, const btCollisionObjectWrapper* Wrap1, int, int) override
	{
		const btScalar Distance = Point.getDistance();
		if (Distance >= -OverlapTolerance)
		{
			return 0;
		}
		const bool bProbeIsA = Wrap0->getCollisionObject() == Probe;
		const btCollisionObject* Other = bProbeIsA ? Wrap1->getCollisionObject() : Wrap0->getCollisionObject();
		// The normal on B points at A: it is the way out for A.
		const btVector3 WayOut = bProbeIsA ? Point.m_normalWorldOnB : -Point.m_normalWorldOnB;
		for (FRawHit& Existing : Collector.Hits)
		{
			if (Existing.Object == Other)
			{
				if (-Distance > Existing.PenetrationDepth)
				{
					Existing.PenetrationDepth = -Distance;
					Existing.Normal = WayOut;
					Existing.Point = bProbeIsA ? Point.getPositionWorldOnB() : Point.getPositionWorldOnA();
				}
				return 0;
			}
		}
		FRawHit Hit;
		Hit.Object = Other;
		Hit.Fraction = 0;
		Hit.Normal = WayOut;
		Hit.Point = bProbeIsA ? Point.getPositionWorldOnB() : Point.getPositionWorldOnA();
		Hit.Response = Filter.Evaluate(Other);
		Hit.bStartPenetrating = true;
		Hit.PenetrationDepth = -Distance;
		Collector.Hits.push_back(Hit);
		return 0;
	}
};

void FillCommon(FHitResult& Out, const FRawHit& Raw, const FVector& Start, const FVector& End)
{
	const FBodyInstance* Body = GetBodyOf(Raw.Object);
	Out.TraceStart = Start;
	Out.TraceEnd = End;
	Out.Time = float(Raw.Fraction);
	Out.bBlockingHit = Raw.Response == ECR_Block;
	Out.bStartPenetrating = Raw.bStartPenetrating;
	Out.PenetrationDepth = float(Raw.PenetrationDepth) * BulletUnits::CmPerMetre;
	Out.FaceIndex = Raw.FaceIndex;
	Out.Item = Raw.Item;
	Out.Actor = Body->GetOwnerActor();
	Out.Component = Body->GetOwnerComponent();
}

// Bullet's fast ray cast against convex shapes gives the normal of round shapes only roughly; theirs
// is known exactly from the hit point.
btVector3 RoundShapeNormal(const btCollisionObject* Object, const btVector3& HitPoint, const btVector3& Approximate)
{
	const btCollisionShape* Shape = Object->getCollisionShape();
	const btTransform& World = Object->getWorldTransform();
	btVector3 Centre = World.getOrigin();
	if (Shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE)
	{
		const btCapsuleShape* Capsule = static_cast<const btCapsuleShape*>(Shape);
		const btVector3 Axis = World.getBasis().getColumn(Capsule->getUpAxis());
		const btScalar Half = Capsule->getHalfHeight();
		Centre += Axis * btClamped((HitPoint - Centre).dot(Axis), -Half, Half);
	}
	else if (Shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE)
	{
		return Approximate;
	}
	const btVector3 Normal = HitPoint - Centre;
	return Normal.length2() > btScalar(1e-12) ? Normal.normalized() : Approximate;
}

void FillTraceHit(FHitResult& Out, const FRawHit& Raw, const FVector& Start, const FVector& End)
{
	FillCommon(Out, Raw, Start, End);
	Out.Location = Start + (End - Start) * Out.Time;
	Out.ImpactPoint = Out.Location;
	Out.Distance = (Out.Location - Start).Size();
	Out.ImpactNormal = FromBtDirection(RoundShapeNormal(Raw.Object, ToBtPosition(Out.Location), Raw.Normal));
	Out.Normal = Out.ImpactNormal;
}

// The direction from the contact back to the swept shape's centre.
FVector ShapeNormal(const FCollisionShape& Shape, const FVector& Centre, const FQuat& Rot, const FVector& Contact, const FVector& Fallback)
{
	FVector Closest = Centre;
	if (Shape.IsCapsule())
	{
		const FVector Axis = Rot.RotateVector(FVector(0.f, 0.f, 1.f));
		const float Half = Shape.GetCapsuleHalfHeight() - Shape.GetCapsuleRadius();
		const float Along = FMath::Clamp((Contact - Centre) | Axis, -Half, Half);
		Closest = Centre + Axis * Along;
	}
	else if (!Shape.IsSphere())
	{
		return Fallback;
	}
	const FVector Normal = (Closest - Contact).GetSafeNormal();
	return Normal.IsZero() ? Fallback : Normal;
}

void FillSweepHit(
	FHitResult& Out, const FRawHit& Raw, const FVector& Start, const FVector& End, const FCollisionShape& Shape, const FQuat& Rot)
{
	FillCommon(Out, Raw, Start, End);
	Out.Location = Start + (End - Start) * Out.Time;
	Out.Distance = (Out.Location - Start).Size();
	Out.ImpactPoint = FromBtPosition(Raw.Point);
	Out.ImpactNormal = FromBtDirection(Raw.Normal);
	Out.Normal = Raw.bStartPenetrating ? Out.ImpactNormal : ShapeNormal(Shape, Out.Location, Rot, Out.ImpactPoint, Out.ImpactNormal);
}

// Nearest first; a multi query ends with its first blocking hit.
void SortAndCut(std::vector<FRawHit>& Hits)
{
	std::stable_sort(Hits.begin(), Hits.end(), [](const FRawHit& A, const FRawHit& B) { return A.Fraction < B.Fraction; });
	for (size_t i = 0; i < Hits.size(); ++i)
	{
		if (Hits[i].Response == ECR_Block)
		{
			Hits.resize(i + 1);
			break;
		}
	}
}

bool IsZeroLength(const FVector& Start, const FVector& End)
{
	return (End - Start).SizeSquared() < 1.e-8f;
}
}

FPhysScene::FPhysScene() : Impl(std::make_unique<FPhysSceneImpl>())
{
}

FPhysScene::~FPhysScene() = default;

int32 FPhysScene::GetNumBodies() const
{
	return Impl->Bodies.Num();
}

namespace
{
void RunRay(const FPhysSceneImpl& Impl, const FQueryFilter& Filter, FHitCollector& Collector, const FVector& Start, const FVector& End)
{
	const btVector3 From = ToBtPosition(Start);
	const btVector3 To = ToBtPosition(End);
	FRayCallback Callback(Filter, Collector, From, To);
	Impl.World->rayTest(From, To, Callback);
}

// What Bullet's ray test and sweep hand the walk of the broad phase's tree for the path From-To: the
// walk is the same only with the very same terms.
struct FBulletRayTerms
{
	btVector3 DirectionInverse;
	unsigned int Signs[3];
	btScalar LambdaMax;

	FBulletRayTerms(const btVector3& From, const btVector3& To)
	{
		const btVector3 Path = To - From;
		const btVector3 Direction = Path.fuzzyZero() ? btVector3(0, 0, 0) : Path.normalized();
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			DirectionInverse[Axis] = Direction[Axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / Direction[Axis];
			Signs[Axis] = DirectionInverse[Axis] < btScalar(0);
		}
		LambdaMax = Direction.dot(Path);
	}

	void ApplyTo(btBroadphaseRayCallback& Callback) const
	{
		Callback.m_rayDirectionInverse = DirectionInverse;
		for (int Axis = 0; Axis < 3; ++Axis)
		{
			Callback.m_signs[Axis] = Signs[Axis];
		}
		Callback.m_lambda_max = LambdaMax;
	}
};

// Whether Bullet's walk of its broad phase's tree (sets in turn, each depth first, the second child
// before the first) comes to leaf A before leaf B.
bool WalkedBefore(int32 SetA, const btDbvtNode* A, int32 SetB, const btDbvtNode* B)
{
	if (SetA != SetB)
	{
		return SetA < SetB;
	}
	auto PathOf = [](const btDbvtNode* Node)
	{
		std::vector<const btDbvtNode*> Path;
		for (; Node; Node = Node->parent)
		{
			Path.push_back(Node);
		}
		return Path; // leaf first, root last
	};
	const std::vector<const btDbvtNode*> PathA = PathOf(A);
	const std::vector<const btDbvtNode*> PathB = PathOf(B);
	size_t FromRootA = PathA.size() - 1;
	size_t FromRootB = PathB.size() - 1;
	while (FromRootA > 0 && FromRootB > 0 && PathA[FromRootA - 1] == PathB[FromRootB - 1])
	{
		--FromRootA;
		--FromRootB;
	}
	if (FromRootA == 0 || FromRootB == 0)
	{
		return false; // the same leaf
	}
	// Below their last common node: the branch that is its second child is walked first.
	const btDbvtNode* Common = PathA[FromRootA];
	return PathA[FromRootA - 1] == Common->childs[1];
}

// A single trace answers with the nearest hit, and when two are equally near, with the body Bullet's walk
// of its tree hands over first. Bullet walks the whole tree along the ray and tests every body it meets
// against the nearest hit so far. Here the tree is walked nearest first, by how soon the ray could enter
// each node (grown by the rays' pad), and the walk stops where nothing left could come nearer than the
// nearest hit: a line of sight across the level ends at the first character in its way. Bullet's own
// test decides which nodes the walk may enter at all, so the same bodies are candidates.
void RunRayNearestFirst(
	const FPhysSceneImpl& Impl, const FQueryFilter& Filter, FHitCollector& Collector, const FVector& Start, const FVector& End)
{
	const btVector3 From = ToBtPosition(Start);
	const btVector3 To = ToBtPosition(End);
	FHitCollector Unused;
	const FRayCallback Ray(Filter, Unused, From, To);

	const FBulletRayTerms Terms(From, To);

	struct FOpen
	{
		double Entry;
		int32 Set;
		const btDbvtNode* Node;
		bool operator<(const FOpen& Other) const { return Entry > Other.Entry; } // a min-heap
	};
	// Kept from trace to trace on each thread, so that a trace allocates nothing.
	static thread_local std::vector<FOpen> Open;
	Open.clear();
	auto Consider = [&](int32 Set, const btDbvtNode* Node)
	{
		const btVector3 Bounds[2] = {Node->volume.Mins(), Node->volume.Maxs()};
		btScalar Tmin = 1;
		if (btRayAabb2(From, Terms.DirectionInverse, Terms.Signs, Bounds, Tmin, 0, Terms.LambdaMax))
		{
			Open.push_back({double(SegmentEntry(Bounds[0], Bounds[1], From, To)), Set, Node});
			std::push_heap(Open.begin(), Open.end());
		}
	};
	for (int32 Set = 0; Set < 2; ++Set)
	{
		if (const btDbvtNode* Root = Impl.Broadphase->m_sets[Set].m_root)
		{
			Consider(Set, Root);
		}
	}

	btTransform FromAt = btTransform::getIdentity();
	FromAt.setOrigin(From);
	btTransform ToAt = btTransform::getIdentity();
	ToAt.setOrigin(To);
	const btDbvtNode* BestLeaf = nullptr;
	int32 BestSet = 0;
	while (!Open.empty())
	{
		std::pop_heap(Open.begin(), Open.end());
		const FOpen Next = Open.back();
		Open.pop_back();
		const double BestFraction = BestLeaf ? double(Collector.Best.Fraction) : 1.0;
		if (Next.Entry > BestFraction)
		{
			break; // nothing left can come nearer, nor as near
		}
		if (Next.Node->isinternal())
		{
			Consider(Next.Set, Next.Node->childs[0]);
			Consider(Next.Set, Next.Node->childs[1]);
			continue;
		}
		const btBroadphaseProxy* Proxy = static_cast<const btBroadphaseProxy*>(Next.Node->data);
		const btCollisionObject* Candidate = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
		const double Earliest = Ray.EarliestHit(Candidate, Proxy);
		if (Earliest >= 1 || Earliest > BestFraction || Filter.Evaluate(Candidate) == ECR_Ignore)
		{
			continue;
		}
		if (BestLeaf && !(Earliest < BestFraction) && !WalkedBefore(Next.Set, Next.Node, BestSet, BestLeaf))
		{
			continue; // could only tie, and the body walked first keeps a tie
		}
		// Each body on its own: what it answers does not hang on the others.
		FHitCollector Own;
		FRayCallback OwnRay(Filter, Own, From, To);
		btCollisionObject* Object = const_cast<btCollisionObject*>(Candidate);
		btCollisionWorld::rayTestSingle(FromAt, ToAt, Object, Object->getCollisionShape(), Object->getWorldTransform(), OwnRay);
		if (!Own.Best.Object)
		{
			continue;
		}
		if (!BestLeaf || Own.Best.Fraction < Collector.Best.Fraction ||
			(Own.Best.Fraction == Collector.Best.Fraction && WalkedBefore(Next.Set, Next.Node, BestSet, BestLeaf)))
		{
			Collector.Best = Own.Best;
			BestLeaf = Next.Node;
			BestSet = Next.Set;
		}
	}
}

// The starting overlaps of a shape at Start, as hits at Time 0.
void CollectStartOverlaps(
	const FPhysSceneImpl& Impl, const FQueryFilter& Filter, const btConvexShape* Shape, const btTransform& At, FHitCollector& Out)
{
	btCollisionObject Probe;
	Probe.setCollisionShape(const_cast<btConvexShape*>(Shape));
	Probe.setWorldTransform(At);
	FHitCollector Contacts;
	Contacts.bMulti = true;
	FContactCallback Callback(Filter, &Probe, Contacts);
	const_cast<btCollisionWorld*>(Impl.World.get())->contactTest(&Probe, Callback);
	const FRawHit* Deepest = nullptr;
	for (const FRawHit& Hit : Contacts.Hits)
	{
		if (Out.bMulti)
		{
			Out.Add(Hit, 1);
		}
		else if (Hit.Response == ECR_Block && (!Deepest || Hit.PenetrationDepth > Deepest->PenetrationDepth))
		{
			Deepest = &Hit;
		}
	}
	if (Deepest)
	{
		Out.Best = *Deepest;
	}
}

// The bodies the broad phase hands a sweep over for exact tests, in its order, found without the tests.
// Walks the same tree the same way as Bullet's sweep, along a path grown a little wider, so that it finds
// every body Bullet's would (and, rarely, one more).
std::vector<FSweepMemo::FCandidate> CandidatesOfSweep(
	const FPhysSceneImpl& Impl, const FSweepCallback& Sweep, const btConvexShape* Shape, const btTransform& From, const btTransform& To)
{
	struct FGather : public btBroadphaseRayCallback
	{
		const FSweepCallback& Sweep;
		std::vector<FSweepMemo::FCandidate> Found;

		explicit FGather(const FSweepCallback& InSweep) : Sweep(InSweep) {}

		bool process(const btBroadphaseProxy* Proxy) override
		{
			const btCollisionObject* Object = static_cast<const btCollisionObject*>(Proxy->m_clientObject);
			if (Sweep.needsCollision(const_cast<btBroadphaseProxy*>(Proxy)))
			{
				Found.push_back(FSweepMemo::MakeCandidate(Object));
			}
			return true;
		}
	};
	FGather Gather(Sweep);
	FBulletRayTerms(From.getOrigin(), To.getOrigin()).ApplyTo(Gather);
	btTransform Turn = btTransform::getIdentity();
	Turn.setRotation(From.getRotation());
	btVector3 ShapeMin, ShapeMax;
	Shape->getAabb(Turn, ShapeMin, ShapeMax);
	const btVector3 Wider(CullPad, CullPad, CullPad);
	Impl.Broadphase->rayTest(From.getOrigin(), To.getOrigin(), Gather, ShapeMin - Wider, ShapeMax + Wider);
	return std::move(Gather.Found);
}

// Sweep Shape (already in metres) from Start to End; Collector gets the hits.
void RunSweep(const FPhysSceneImpl& Impl, const FQueryFilter& Filter, FHitCollector& Collector, const btConvexShape* Shape,
	const btTransform& Offset, const FVector& Start, const FVector& End, const FQuat& Rot, bool bFindInitialOverlaps)
{
	const btTransform From = ToBtTransform(Start, Rot) * Offset;
	const btTransform To = ToBtTransform(End, Rot) * Offset;
	if (!IsZeroLength(Start, End))
	{
		// The shape keeps its rotation along the sweep, so its boxes at both ends span its path.
		btVector3 SweptMin, SweptMax, EndMin, EndMax;
		Shape->getAabb(From, SweptMin, SweptMax);
		Shape->getAabb(To, EndMin, EndMax);
		SweptMin.setMin(EndMin);
		SweptMax.setMax(EndMax);
		FSweepCallback Callback(Filter, Collector, SweptMin, SweptMax, Shape, From, To);
		// Floor checks go straight down, and a character standing still repeats its own exactly. The memo
		// knows a shape by its size, which tells a primitive from another, not a hull.
		const int ShapeType = Shape->getShapeType();
		const bool bStraightDown = !Collector.bMulti && Start.X == End.X && Start.Y == End.Y &&
			(ShapeType == CAPSULE_SHAPE_PROXYTYPE || ShapeType == SPHERE_SHAPE_PROXYTYPE || ShapeType == BOX_SHAPE_PROXYTYPE);
		if (!bStraightDown)
		{
			Impl.World->convexSweepTest(Shape, From, To, Callback);
		}
		else
		{
			const FSweepMemo::FKey Key = FSweepMemo::MakeKey(Shape, From, To);
			if (const FRawHit* Kept = Impl.SweepMemo.Find(Key, [&]() { return CandidatesOfSweep(Impl, Callback, Shape, From, To); }))
			{
				Collector.Best = *Kept;
			}
			else
			{
				std::vector<FSweepMemo::FCandidate> Handed;
				Callback.Handed = &Handed;
				Impl.World->convexSweepTest(Shape, From, To, Callback);
				Impl.SweepMemo.Store(Key, std::move(Handed), Collector.Best);
			}
		}
	}
	// Bullet's sweep does not tell a start inside a body from a touch: look closer only when it
	// found something at the very start (or the sweep has no length).
	const bool bNearStart = Collector.bMulti
		? std::any_of(Collector.Hits.begin(), Collector.Hits.end(), [](const FRawHit& H) { return H.Fraction <= StartFractionTolerance; })
		: (Collector.Best.Object && Collector.Best.Fraction <= StartFractionTolerance);
	if (bFindInitialOverlaps && (bNearStart || IsZeroLength(Start, End)))
	{
		CollectStartOverlaps(Impl, Filter, Shape, From, Collector);
	}
}
}

bool FPhysScene::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	OutHit = FHitResult(Start, End);
	if (IsZeroLength(Start, End))
	{
		return false;
	}
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, false);
	FHitCollector Collector;
	RunRayNearestFirst(*Impl, Filter, Collector, Start, End);
	if (!Collector.Best.Object)
	{
		return false;
	}
	FillTraceHit(OutHit, Collector.Best, Start, End);
	return true;
}

bool FPhysScene::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
	ECollisionChannel TraceChannel, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	OutHits.Reset();
	if (IsZeroLength(Start, End))
	{
		return false;
	}
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, true);
	FHitCollector Collector;
	Collector.bMulti = true;
	RunRay(*Impl, Filter, Collector, Start, End);
	SortAndCut(Collector.Hits);
	bool bBlocked = false;
	for (const FRawHit& Raw : Collector.Hits)
	{
		FHitResult& Hit = OutHits.AddDefaulted_GetRef();
		FillTraceHit(Hit, Raw, Start, End);
		bBlocked |= Hit.bBlockingHit;
	}
	return bBlocked;
}

bool FPhysScene::LineTraceTestByChannel(const FVector& Start, const FVector& End, ECollisionChannel TraceChannel,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	FHitResult Hit;
	return LineTraceSingleByChannel(Hit, Start, End, TraceChannel, Params, ResponseParam);
}

bool FPhysScene::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	if (CollisionShape.IsNearlyZero())
	{
		return LineTraceSingleByChannel(OutHit, Start, End, TraceChannel, Params, ResponseParam);
	}
	OutHit = FHitResult(Start, End);
	const FQueryShape Shape(CollisionShape, FVector(1.f, 1.f, 1.f));
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, false);
	FHitCollector Collector;
	RunSweep(*Impl, Filter, Collector, Shape.Get(), btTransform::getIdentity(), Start, End, Rot, Params.bFindInitialOverlaps);
	if (!Collector.Best.Object)
	{
		return false;
	}
	FillSweepHit(OutHit, Collector.Best, Start, End, CollisionShape, Rot);
	return true;
}

bool FPhysScene::SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	if (CollisionShape.IsNearlyZero())
	{
		return LineTraceMultiByChannel(OutHits, Start, End, TraceChannel, Params, ResponseParam);
	}
	OutHits.Reset();
	const FQueryShape Shape(CollisionShape, FVector(1.f, 1.f, 1.f));
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, true);
	FHitCollector Collector;
	Collector.bMulti = true;
	RunSweep(*Impl, Filter, Collector, Shape.Get(), btTransform::getIdentity(), Start, End, Rot, Params.bFindInitialOverlaps);
	SortAndCut(Collector.Hits);
	bool bBlocked = false;
	for (const FRawHit& Raw : Collector.Hits)
	{
		FHitResult& Hit = OutHits.AddDefaulted_GetRef();
		FillSweepHit(Hit, Raw, Start, End, CollisionShape, Rot);
		bBlocked |= Hit.bBlockingHit;
	}
	return bBlocked;
}

bool FPhysScene::SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	FHitResult Hit;
	return SweepSingleByChannel(Hit, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam);
}

namespace
{
void RunOverlap(const FPhysSceneImpl& Impl, const FQueryFilter& Filter, const FVector& Pos, const FQuat& Rot,
	const FCollisionShape& CollisionShape, FHitCollector& Collector)
{
	const FQueryShape Shape(CollisionShape.IsNearlyZero() ? FCollisionShape::MakeSphere(0.01f) : CollisionShape, FVector(1.f, 1.f, 1.f));
	Collector.bMulti = true;
	CollectStartOverlaps(Impl, Filter, Shape.Get(), ToBtTransform(Pos, Rot), Collector);
}
}

bool FPhysScene::OverlapMultiByChannel(TArray<FOverlapResult>& OutOverlaps, const FVector& Pos, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	OutOverlaps.Reset();
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, true);
	FHitCollector Collector;
	RunOverlap(*Impl, Filter, Pos, Rot, CollisionShape, Collector);
	bool bBlocked = false;
	for (const FRawHit& Raw : Collector.Hits)
	{
		const FBodyInstance* Body = GetBodyOf(Raw.Object);
		// A body with a simple and a complex object answers once.
		if (Body->GetOwnerComponent() &&
			std::any_of(OutOverlaps.begin(), OutOverlaps.end(),
				[&](const FOverlapResult& O) { return O.Component.Get() == Body->GetOwnerComponent(); }))
		{
			continue;
		}
		FOverlapResult& Overlap = OutOverlaps.AddDefaulted_GetRef();
		Overlap.Actor = Body->GetOwnerActor();
		Overlap.Component = Body->GetOwnerComponent();
		Overlap.ItemIndex = Raw.Item;
		Overlap.bBlockingHit = Raw.Response == ECR_Block;
		bBlocked |= Overlap.bBlockingHit;
	}
	return bBlocked;
}

bool FPhysScene::OverlapBlockingTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, false);
	FHitCollector Collector;
	RunOverlap(*Impl, Filter, Pos, Rot, CollisionShape, Collector);
	return !Collector.Hits.empty();
}

bool FPhysScene::OverlapAnyTestByChannel(const FVector& Pos, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	const FQueryFilter Filter(TraceChannel, Params, ResponseParam, true);
	FHitCollector Collector;
	RunOverlap(*Impl, Filter, Pos, Rot, CollisionShape, Collector);
	return !Collector.Hits.empty();
}

namespace
{
// The query a component's own body makes when it moves.
struct FComponentQuery
{
	FCollisionQueryParams Params;
	FCollisionResponseParams Responses;

	FComponentQuery(const FBodyInstance& Body, const FCollisionQueryParams& InParams)
		: Params(InParams), Responses(Body.GetResponseToChannels())
	{
		Params.bTraceComplex = false;
		Params.AddIgnoredActor(Body.GetOwnerActor());
	}
};

// The shape a body was made from, at the scale it was made with.
FCollisionShape QueryShapeOf(const FCollisionShape& Unscaled, const FVector& Scale)
{
	switch (Unscaled.ShapeType)
	{
		case ECollisionShape::Sphere:
			return FCollisionShape::MakeSphere(Unscaled.GetSphereRadius() * Scale.GetAbs().GetMin());
		case ECollisionShape::Capsule:
			return FCollisionShape::MakeCapsule(
				Unscaled.GetCapsuleRadius() * Scale.GetAbs().GetMin(), Unscaled.GetCapsuleHalfHeight() * Scale.GetAbs().GetMin());
		case ECollisionShape::Box:
			return FCollisionShape::MakeBox(Unscaled.GetBox() * Scale.GetAbs());
		case ECollisionShape::Line:
			break;
	}
	return FCollisionShape::LineShape;
}
}

bool FPhysScene::ComponentSweepSingle(FHitResult& OutHit, const UPrimitiveComponent* Component, const FVector& Start, const FVector& End,
	const FQuat& Rot, const FCollisionQueryParams& Params) const
{
	OutHit = FHitResult(Start, End);
	const FBodyInstance& Body = Component->BodyInstance;
	if (!Body.PhysBody || !Body.PhysBody->SweepShape || Body.Scene != this)
	{
		return false;
	}
	const FComponentQuery Query(Body, Params);
	FQueryFilter Filter(Body.GetObjectType(), Query.Params, Query.Responses, false);
	Filter.IgnoredBody = &Body;
	FHitCollector Collector;
	RunSweep(
		*Impl, Filter, Collector, Body.PhysBody->SweepShape, Body.PhysBody->SweepShapeOffset, Start, End, Rot, Params.bFindInitialOverlaps);
	if (!Collector.Best.Object)
	{
		return false;
	}
	FillSweepHit(OutHit, Collector.Best, Start, End, QueryShapeOf(Body.SimpleShape, Body.PhysBody->BuiltScale), Rot);
	return true;
}

bool FPhysScene::ComponentOverlapBlocking(TArray<FHitResult>& OutPenetrations, const UPrimitiveComponent* Component, const FVector& Pos,
	const FQuat& Rot, const FCollisionQueryParams& Params) const
{
	OutPenetrations.Reset();
	const FBodyInstance& Body = Component->BodyInstance;
	if (!Body.PhysBody || !Body.PhysBody->SweepShape || Body.Scene != this)
	{
		return false;
	}
	const FComponentQuery Query(Body, Params);
	FQueryFilter Filter(Body.GetObjectType(), Query.Params, Query.Responses, false);
	Filter.IgnoredBody = &Body;
	FHitCollector Collector;
	Collector.bMulti = true;
	CollectStartOverlaps(*Impl, Filter, Body.PhysBody->SweepShape, ToBtTransform(Pos, Rot) * Body.PhysBody->SweepShapeOffset, Collector);
	for (const FRawHit& Raw : Collector.Hits)
	{
		FHitResult& Hit = OutPenetrations.AddDefaulted_GetRef();
		FillCommon(Hit, Raw, Pos, Pos);
		Hit.Location = Pos;
		Hit.ImpactPoint = FromBtPosition(Raw.Point);
		Hit.ImpactNormal = FromBtDirection(Raw.Normal);
		Hit.Normal = Hit.ImpactNormal;
		Hit.Time = 0.f;
	}
	return OutPenetrations.Num() > 0;
}
