/*
 * Cooks a setup's simple shapes, and the triangles its outer object provides, into one shared
 * block for building Bullet bodies. CreatePhysicsMeshes fills a new block completely before
 * storing it in CookedData; later calls return at once until ClearPhysicsMeshes drops it. Adding
 * or editing elements in AggGeom doesn't drop the block, so a change takes effect only after
 * InvalidatePhysicsData and another cook. The counting getters read the cooked block and give 0
 * before it exists.
 */
#include "Physics/BodySetup.h"
#include "UObject/Reflection.h"

#include "Physics/Interface_CollisionDataProvider.h"
#include "Physics/PhysicsLog.h"
#include "Physics/Private/BodySetupCookedData.h"

#include <cstring>
#include <unordered_set>

REGISTER_ENUM(ECollisionTraceFlag, "/Script/Engine",
	{"CTF_UseDefault", "CTF_UseSimpleAndComplex", "CTF_UseSimpleAsComplex", "CTF_UseComplexAsSimple"});

REGISTER_CLASS(UBodySetup, "/Script/Engine", CLASS_None)
{
	Builder.Property("AggGeom", &UBodySetup::AggGeom);
	Builder.Property("CollisionTraceFlag", &UBodySetup::CollisionTraceFlag, CPF_Edit);
	Builder.Property("bGenerateMirroredCollision", &UBodySetup::bGenerateMirroredCollision, CPF_Edit);
	Builder.Property("bDoubleSidedGeometry", &UBodySetup::bDoubleSidedGeometry, CPF_Edit);
	Builder.Property("BodySetupGuid", &UBodySetup::BodySetupGuid);
	Builder.Property("bHasCookedCollisionData", &UBodySetup::bHasCookedCollisionData);
}

namespace
{
// A point by the bits of its coordinates: only points that are the same in every bit are one.
static_assert(sizeof(btScalar) == sizeof(uint32), "single precision Bullet");
struct FPointBits
{
	// Three words only: btVector3 also carries a fourth component, which is no part of the point.
	// By bits, 0.0 and -0.0 are different points.
	uint32 Bits[3];

	explicit FPointBits(const btVector3& Point)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const btScalar Value = Point[Axis];
			std::memcpy(&Bits[Axis], &Value, sizeof(uint32));
		}
	}
	bool operator==(const FPointBits& Other) const { return std::memcmp(Bits, Other.Bits, sizeof(Bits)) == 0; }
};

struct FPointBitsHash
{
	size_t operator()(const FPointBits& Point) const
	{
		// Two words are multiplied by different odd constants so that points with swapped
		// coordinates, such as (1, 2, 3) and (2, 1, 3), rarely share a hash. A collision costs
		// only time, since operator== decides.
		return (size_t(Point.Bits[0]) * 0x9E3779B97F4A7C15ull) ^ (size_t(Point.Bits[1]) * 0xC2B2AE3D27D4EB4Full) ^ size_t(Point.Bits[2]);
	}
};
}

UBodySetup::UBodySetup()
{
}

void UBodySetup::InvalidatePhysicsData()
{
	ClearPhysicsMeshes();
}

void UBodySetup::ClearPhysicsMeshes()
{
	// Gives up this setup's share only: another holder of the shared pointer keeps the old data
	// alive.
	CookedData.reset();
	bCreatedPhysicsMeshes = false;
}

int32 UBodySetup::GetNumCookedConvexElems() const
{
	return CookedData ? int32(CookedData->Convexes.size()) : 0;
}

int32 UBodySetup::GetNumCookedConvexPoints() const
{
	size_t Count = 0;
	if (CookedData)
	{
		for (const FBodySetupCookedData::FConvexPoints& Convex : CookedData->Convexes)
		{
			Count += Convex.Points.size();
		}
	}
	return int32(Count);
}

int32 UBodySetup::GetNumCookedTriangles() const
{
	return CookedData ? CookedData->NumTriangles() : 0;
}

void UBodySetup::AddCollisionFrom(const FKAggregateGeom& FromAggGeom)
{
	AggGeom.SphereElems.Append(FromAggGeom.SphereElems);
	AggGeom.BoxElems.Append(FromAggGeom.BoxElems);
	AggGeom.SphylElems.Append(FromAggGeom.SphylElems);
	AggGeom.ConvexElems.Append(FromAggGeom.ConvexElems);
}

namespace
{
// Checks the provider's triangles and moves them into Cooked in metres. Bad data cooks nothing.
bool CookTriMesh(const FTriMeshCollisionData& Data, FBodySetupCookedData& Cooked, const UBodySetup& Setup)
{
	// Every index is checked before anything is written to Cooked, so a refused mesh leaves no
	// partial data. With 4 vertices the valid indices are 0 to 3; a 4 or a -1 rejects the whole
	// mesh.
	const int32 NumVertices = Data.Vertices.Num();
	for (int32 Tri = 0; Tri < Data.Indices.Num(); ++Tri)
	{
		const FTriIndices& T = Data.Indices[Tri];
		const int32 Corners[3] = {T.v0, T.v1, T.v2};
		for (int32 Corner : Corners)
		{
			if (Corner < 0 || Corner >= NumVertices)
			{
				UE_LOG(LogPhysics, Error,
					TEXT("%s: triangle %d of the collision data names vertex %d, but there are %d vertices; no triangle mesh was cooked"),
					*Setup.GetPathName(), Tri, Corner, NumVertices);
				return false;
			}
		}
	}
	// Only a warning: the triangles are still cooked, and the count test further down leaves the
	// material indices out. Having none at all is normal and logs nothing.
	if (Data.MaterialIndices.Num() != 0 && Data.MaterialIndices.Num() != Data.Indices.Num())
	{
		UE_LOG(LogPhysics, Warning, TEXT("%s: %d material indices for %d triangles; material indices dropped"), *Setup.GetPathName(),
			Data.MaterialIndices.Num(), Data.Indices.Num());
	}

	Cooked.TriVertices.reserve(size_t(NumVertices) * 3);
	for (const FVector& V : Data.Vertices)
	{
		Cooked.TriVertices.push_back(V.X * BulletUnits::MetresPerCm);
		Cooked.TriVertices.push_back(V.Y * BulletUnits::MetresPerCm);
		Cooked.TriVertices.push_back(V.Z * BulletUnits::MetresPerCm);
	}
	Cooked.TriIndices.reserve(size_t(Data.Indices.Num()) * 3);
	for (const FTriIndices& T : Data.Indices)
	{
		// Flipping swaps the last two corners, which reverses the winding: (0, 1, 2) is stored as
		// (0, 2, 1).
		Cooked.TriIndices.push_back(T.v0);
		// Stored so that (v1 - v0) x (v2 - v0) is the front face's normal.
		Cooked.TriIndices.push_back(Data.bFlipNormals ? T.v2 : T.v1);
		Cooked.TriIndices.push_back(Data.bFlipNormals ? T.v1 : T.v2);
	}
	if (Data.MaterialIndices.Num() == Data.Indices.Num())
	{
		Cooked.MaterialIndices.assign(Data.MaterialIndices.GetData(), Data.MaterialIndices.GetData() + Data.MaterialIndices.Num());
	}
	// Without triangles no Bullet shape is made, and TriMesh stays null.
	if (Cooked.TriIndices.empty())
	{
		return false;
	}

	// Bullet keeps pointers into these two vectors and doesn't copy them. They must be complete by
	// now, must not grow afterwards, and must live as long as the mesh. Each stride is 12 bytes,
	// three 4-byte values.
	Cooked.MeshInterface = std::make_unique<btTriangleIndexVertexArray>(int(Cooked.TriIndices.size() / 3), Cooked.TriIndices.data(),
		int(3 * sizeof(int32)), NumVertices, Cooked.TriVertices.data(), int(3 * sizeof(float)));
	// The flags turn on quantized box compression and build the tree now, during cooking. The
	// shape refers to MeshInterface, which must outlive it.
	Cooked.TriMesh = std::make_unique<btBvhTriangleMeshShape>(Cooked.MeshInterface.get(), true, true);
	Cooked.TriMesh->setMargin(0.f);
	return true;
}
}

void UBodySetup::CreatePhysicsMeshes()
{
	if (bCreatedPhysicsMeshes && CookedData)
	{
		return;
	}
	auto Cooked = std::make_shared<FBodySetupCookedData>();

	for (const FKConvexElem& Elem : AggGeom.ConvexElems)
	{
		// An element without points is skipped, so a position in Convexes need not match the one
		// in ConvexElems.
		if (Elem.VertexData.Num() == 0)
		{
			continue;
		}
		FBodySetupCookedData::FConvexPoints Convex;
		Convex.Points.reserve(size_t(Elem.VertexData.Num()));
		// Hulls often come as triangle lists that name each corner several times: a repeated point adds
		// nothing to the hull but costs every support query. The first of each is kept, in order, so
		// that queries pick the very same points as before.
		std::unordered_set<FPointBits, FPointBitsHash> Seen;
		for (const FVector& V : Elem.VertexData)
		{
			// The element's own transform is applied here, so the cooked points are in the setup's
			// space and in Bullet's units. Duplicates are sought after this conversion, on the
			// values that are stored.
			const btVector3 Point = ToBtPosition(Elem.Transform.TransformPosition(V));
			// The second member is true only for a point not seen before. A cube given as 12
			// triangles lists 36 corners and keeps 8.
			if (Seen.insert(FPointBits(Point)).second)
			{
				Convex.Points.push_back(Point);
			}
		}
		Cooked->Convexes.push_back(std::move(Convex));
	}
	Cooked->Spheres = AggGeom.SphereElems;
	Cooked->Boxes = AggGeom.BoxElems;
	Cooked->Sphyls = AggGeom.SphylElems;
	Cooked->bDoubleSided = bDoubleSidedGeometry;

	// Triangles are only needed when something may trace against them.
	if (CollisionTraceFlag != CTF_UseSimpleAsComplex)
	{
		// The cast gives null when there is no outer object or it provides no collision data; then
		// only the simple shapes are cooked.
		if (IInterface_CollisionDataProvider* Provider = dynamic_cast<IInterface_CollisionDataProvider*>(GetOuter()))
		{
			if (Provider->ContainsPhysicsTriMeshData(true))
			{
				FTriMeshCollisionData Data;
				if (Provider->GetPhysicsTriMeshData(&Data, true))
				{
					// The result isn't needed: after a refused mesh the simple shapes are still
					// stored and usable, just without a triangle mesh.
					CookTriMesh(Data, *Cooked, *this);
				}
			}
		}
	}

	CookedData = std::move(Cooked);
	bCreatedPhysicsMeshes = true;
}
