/*
 * Checks which collision geometry a voxel mesh component hands to physics, and when that geometry
 * is refreshed. The first fixture works on bare components and reads their body setup and triangle
 * data directly, while the second registers components in a world and judges them by line traces.
 * WallInBoxMesh gives hull and triangles different front faces, so the X of a hit tells which of
 * the two was struck. bDisableCollisionsUpdate has to be set before SetVoxelMesh, because the
 * asset switch is what runs or skips the update.
 */
#include "Engine/World.h"
#include "Physics/BodySetup.h"
#include "Physics/CollisionQueryParams.h"
#include "Physics/HitResult.h"
#include "VoxelComponentTestSupport.h"
#include "VoxelMeshActor.h"

#include <cmath>

namespace
{
class VoxelMeshCollision : public VoxelTest
{
protected:
	UVoxelMeshComponent* Component = nullptr;
	void SetUp() override
	{
		VoxelTest::SetUp();
		Component = NewObject<UVoxelMeshComponent>();
	}
};

// Voxel mesh actors in a world with physics, traced along +X through y = z = 0.
class VoxelMeshCollisionInWorld : public FVoxelNullRHIWorld
{
protected:
	// The asset is set before the component registers, as it is for placed actors: with collision
	// updates off the body is cooked once, at registration.
	UVoxelMeshComponent* SpawnAt(const FVector& Location, UVoxelMesh* Mesh, bool bUpdateCollision)
	{
		AActor* Actor = Spawn<AActor>(Location);
		UVoxelMeshComponent* Result = NewObject<UVoxelMeshComponent>(Actor);
		Result->SetCollisionProfileName(FName(TEXT("BlockAll")));
		Result->bDisableCollisionsUpdate = !bUpdateCollision;
		Result->SetVoxelMesh(Mesh);
		Actor->SetRootComponent(Result);
		// The location is given to the component itself, before registration, so that the body is
		// created where the traces expect it.
		Result->SetWorldLocation(Location);
		Result->RegisterComponent();
		return Result;
	}

	// X of the first blocking hit, NaN when nothing blocks.
	float TraceX(bool bComplex, float Y = 0.f)
	{
		FHitResult Hit;
		const bool bHit = GetWorld()->LineTraceSingleByChannel(
			Hit, FVector(-1000, Y, 0), FVector(1000, Y, 0), ECC_Visibility, FCollisionQueryParams(FName(TEXT("VoxelTrace")), bComplex));
		// A miss gives NaN because any comparison with it fails, so an EXPECT_NEAR on a missed
		// trace cannot pass by accident.
		return bHit ? Hit.Location.X : NAN;
	}
};

// A box of 100 cm as hull and, as triangles, a square standing at x = Wall inside it.
UVoxelMesh* WallInBoxMesh(float Wall, float Offset = 0.f)
{
	// The square reaches 40 cm to each side and the hull 50 cm, so a ray through the middle meets
	// both. Offset moves the two together along Y. With the actor at x = 300 and Wall = -20, the
	// hull starts at 250 and the square stands at 280.
	FVoxelMeshSection Square = MakeSection({FVector(Wall, -40 + Offset, -40), FVector(Wall, 40 + Offset, -40),
											   FVector(Wall, 40 + Offset, 40), FVector(Wall, -40 + Offset, 40)},
		{0, 1, 2, 0, 2, 3});
	return MakeSectionedMesh({Square}, MakeBoxHull(FVector(-50, -50 + Offset, -50), FVector(50, 50 + Offset, 50)));
}
} // namespace

TEST_F(VoxelMeshCollision, TheBodySetupIsMadeOnRequestDoubleSidedAndUnmirroredWithTheTraceFlag)
{
	for (const bool bComplexAsSimple : {false, true})
	{
		UVoxelMeshComponent* Fresh = NewObject<UVoxelMeshComponent>();
		Fresh->bUseComplexAsSimpleCollision = bComplexAsSimple;
		Fresh->SetVoxelMesh(WallInBoxMesh(0.f));
		Fresh->PostLoad();
		EXPECT_EQ(Fresh->VoxelMeshBodySetup, nullptr) << "collision updates are off by default";

		UBodySetup* BodySetup = Fresh->GetBodySetup();
		ASSERT_NE(BodySetup, nullptr);
		// A second request has to return the same object: the setup is made once and then kept by
		// the component.
		EXPECT_EQ(Fresh->GetBodySetup(), BodySetup);
		EXPECT_EQ(BodySetup->GetOuter(), Fresh);
		EXPECT_FALSE(BodySetup->HasAnyFlags(RF_Public));
		EXPECT_TRUE(BodySetup->BodySetupGuid.IsValid());
		EXPECT_FALSE(BodySetup->bGenerateMirroredCollision);
		EXPECT_TRUE(BodySetup->bDoubleSidedGeometry);
		EXPECT_EQ(BodySetup->CollisionTraceFlag, bComplexAsSimple ? CTF_UseComplexAsSimple : CTF_UseDefault);
		EXPECT_EQ(BodySetup->AggGeom.ConvexElems.Num(), 0);

		// An update renews the GUID, so an unchanged one shows that neither the switch nor
		// PostLoad ran an update on the existing setup.
		const FGuid Guid = BodySetup->BodySetupGuid;
		Fresh->SetVoxelMesh(WallInBoxMesh(10.f));
		Fresh->PostLoad();
		EXPECT_EQ(BodySetup->BodySetupGuid, Guid);
		EXPECT_EQ(BodySetup->AggGeom.ConvexElems.Num(), 0);
	}
}

TEST_F(VoxelMeshCollision, AnUpdateCopiesTheHullRenewsTheGuidAndCooksUnlessTheHullIsEmpty)
{
	Component->bDisableCollisionsUpdate = false;
	Component->bUseComplexAsSimpleCollision = true;
	UVoxelMesh* First = WallInBoxMesh(0.f);
	Component->SetVoxelMesh(First);
	// The field is read directly, not through GetBodySetup, to show that the switch itself makes
	// the setup when updates are on.
	UBodySetup* BodySetup = Component->VoxelMeshBodySetup;
	ASSERT_NE(BodySetup, nullptr);
	ASSERT_EQ(BodySetup->AggGeom.ConvexElems.Num(), 1);
	EXPECT_EQ(BodySetup->AggGeom.ConvexElems[0], First->GetDefaultConvexHull());
	EXPECT_EQ(BodySetup->CollisionTraceFlag, CTF_UseComplexAsSimple);
	EXPECT_TRUE(BodySetup->bHasCookedCollisionData);
	EXPECT_EQ(BodySetup->GetNumCookedConvexElems(), 1);
	// The two triangles are the halves of the wall square; the hull's faces are not among them.
	EXPECT_EQ(BodySetup->GetNumCookedTriangles(), 2);

	// The trace flag follows the component at every update.
	Component->bUseComplexAsSimpleCollision = false;
	// Cleared by hand, so that finding it true further down can only mean that a new cook took
	// place.
	BodySetup->bHasCookedCollisionData = false;
	const FGuid Guid = BodySetup->BodySetupGuid;
	// No hull is passed, and the single triangle tells this mesh from the square with its two.
	UVoxelMesh* HullLess = MakeSectionedMesh({MakeSection({FVector(0, 0, 0), FVector(0, 10, 0), FVector(0, 0, 10)}, {0, 1, 2})});
	Component->SetVoxelMesh(HullLess);
	EXPECT_EQ(Component->VoxelMeshBodySetup, BodySetup);
	EXPECT_NE(BodySetup->BodySetupGuid, Guid);
	EXPECT_TRUE(BodySetup->bHasCookedCollisionData);
	EXPECT_EQ(BodySetup->CollisionTraceFlag, CTF_UseDefault);
	ASSERT_EQ(BodySetup->AggGeom.ConvexElems.Num(), 1) << "a hull without vertices keeps the previous convex element";
	EXPECT_EQ(BodySetup->AggGeom.ConvexElems[0], First->GetDefaultConvexHull());
	EXPECT_EQ(BodySetup->GetNumCookedTriangles(), 1);

	Component->bDisableCollisionsUpdate = true;
	const FGuid Kept = BodySetup->BodySetupGuid;
	// The first asset has two triangles, so a count that stays at one shows that the cooked data
	// was left alone.
	Component->SetVoxelMesh(First);
	Component->PostLoad();
	EXPECT_EQ(BodySetup->BodySetupGuid, Kept);
	EXPECT_EQ(BodySetup->GetNumCookedTriangles(), 1);
}

TEST_F(VoxelMeshCollision, ATemplateMakesAPublicBodySetup)
{
	const struct
	{
		EObjectFlags Flags;
		bool bPublic;
	} Cases[] = {{RF_NoFlags, false}, {RF_ArchetypeObject, true}, {RF_ClassDefaultObject, true}};
	for (const auto& Case : Cases)
	{
		// The flags are given at creation, so they are already in place when GetBodySetup makes
		// the setup and decides whether it is public.
		UVoxelMeshComponent* Template = NewObject<UVoxelMeshComponent>(
			GetTransientPackage(), UVoxelMeshComponent::StaticClass(), NAME_None, Case.Flags);
		EXPECT_EQ(Template->GetBodySetup()->HasAnyFlags(RF_Public), Case.bPublic) << "flags " << uint32(Case.Flags);
	}
}

TEST_F(VoxelMeshCollision, TrianglesOfCollidableSectionsAreListedWithTheirSectionsIndex)
{
	// A: collision on, 4 vertices, 6 indices; B: collision off; C: collision on, 3 vertices, 3 indices.
	const FVoxelMeshSection A = MakeSection({FVector(0, 0, 0), FVector(1, 0, 0), FVector(1, 1, 0), FVector(0, 1, 0)}, {0, 1, 2, 0, 2, 3});
	const FVoxelMeshSection B = MakeSection({FVector(5, 5, 5), FVector(6, 5, 5), FVector(6, 6, 5)}, {0, 1, 2}, false);
	const FVoxelMeshSection C = MakeSection({FVector(9, 0, 0), FVector(9, 1, 0), FVector(9, 0, 1)}, {2, 1, 0});
	Component->SetVoxelMesh(MakeSectionedMesh({A, B, C}));

	FTriMeshCollisionData Data;
	EXPECT_TRUE(Component->ContainsPhysicsTriMeshData(true));
	EXPECT_TRUE(Component->GetPhysicsTriMeshData(&Data, false));
	// Four vertices of A and three of C; B adds none. C therefore starts at vertex 4, and its
	// indices 2, 1, 0 become 6, 5, 4 in the joined list.
	ASSERT_EQ(Data.Vertices.Num(), 7);
	EXPECT_EQ(Data.Vertices[0], FVector(0, 0, 0));
	EXPECT_EQ(Data.Vertices[3], FVector(0, 1, 0));
	EXPECT_EQ(Data.Vertices[4], FVector(9, 0, 0));
	EXPECT_EQ(Data.Vertices[6], FVector(9, 0, 1));
	const int32 Expected[3][3] = {{0, 1, 2}, {0, 2, 3}, {6, 5, 4}};
	ASSERT_EQ(Data.Indices.Num(), 3);
	for (int32 Triangle = 0; Triangle < 3; ++Triangle)
	{
		EXPECT_EQ(Data.Indices[Triangle].v0, Expected[Triangle][0]) << "triangle " << Triangle;
		EXPECT_EQ(Data.Indices[Triangle].v1, Expected[Triangle][1]) << "triangle " << Triangle;
		EXPECT_EQ(Data.Indices[Triangle].v2, Expected[Triangle][2]) << "triangle " << Triangle;
	}
	// The index is the section's place in the asset, not among the collidable ones: C is listed
	// second but keeps 2, because B is still counted.
	EXPECT_EQ(Data.MaterialIndices, (TArray<uint16>{0, 0, 2}));
	EXPECT_TRUE(Data.bFlipNormals);
	EXPECT_TRUE(Data.bDeformableMesh);
	EXPECT_TRUE(Data.bFastCook);
	EXPECT_EQ(Data.UVs.Num(), 0);
}

TEST_F(VoxelMeshCollision, OnlyWholeTrianglesOfCollidableSectionsCount)
{
	// Five indices make 5 / 3 = 1 triangle, and the two left over are dropped.
	const FVoxelMeshSection Five = MakeSection({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, 1, 2, 2, 1});
	// Used twice in one case: the four indices together would be enough for a triangle, but each
	// section is counted by itself. The vertices are still copied, hence 4 vertices and 0
	// triangles.
	const FVoxelMeshSection Two = MakeSection({FVector(0, 0, 0), FVector(1, 0, 0)}, {0, 1});
	const FVoxelMeshSection Off = MakeSection({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0)}, {0, 1, 2}, false);
	const struct
	{
		const char* Name;
		TArray<FVoxelMeshSection> Sections;
		bool bContains;
		int32 NumVertices;
		int32 NumTriangles;
	} Cases[] = {
		{"five indices", {Five}, true, 3, 1},
		{"fewer than three indices", {Two, Two}, false, 4, 0},
		{"collision off", {Off}, false, 0, 0},
		{"no sections", {}, false, 0, 0},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Component->SetVoxelMesh(MakeSectionedMesh(Case.Sections));
		FTriMeshCollisionData Data;
		EXPECT_EQ(Component->ContainsPhysicsTriMeshData(false), Case.bContains);
		// The call succeeds even when it yields nothing, so only ContainsPhysicsTriMeshData tells
		// whether there are triangles to cook.
		EXPECT_TRUE(Component->GetPhysicsTriMeshData(&Data, true));
		EXPECT_EQ(Data.Vertices.Num(), Case.NumVertices);
		EXPECT_EQ(Data.Indices.Num(), Case.NumTriangles);
		EXPECT_EQ(Data.MaterialIndices.Num(), Case.NumTriangles);
	}
}

TEST_F(VoxelMeshCollisionInWorld, TracesHitTheHullSimplyAndTheTrianglesComplexly)
{
	SpawnAt(FVector(300, 0, 0), WallInBoxMesh(-20.f), true);
	// The simple trace stops at the hull's near face, 300 - 50 = 250, and the complex one passes
	// through to the square at 300 - 20 = 280.
	EXPECT_NEAR(TraceX(false), 250.f, 0.5f);
	EXPECT_NEAR(TraceX(true), 280.f, 0.1f);
}

TEST_F(VoxelMeshCollisionInWorld, WithoutCollisionUpdatesOnlyTheTrianglesCollideAndAnAssetSwitchKeepsTheOldBody)
{
	UVoxelMeshComponent* Shown = SpawnAt(FVector(300, 0, 0), WallInBoxMesh(-20.f), false);
	EXPECT_TRUE(std::isnan(TraceX(false))) << "no convex element without collision updates";
	EXPECT_NEAR(TraceX(true), 280.f, 0.1f);

	// The new square would be hit at 300 + 30 = 330, so a hit still at 280 comes from the body
	// cooked at registration.
	Shown->SetVoxelMesh(WallInBoxMesh(30.f));
	EXPECT_NEAR(TraceX(true), 280.f, 0.1f);
}

TEST_F(VoxelMeshCollisionInWorld, AnAssetSwitchWithCollisionUpdatesRebuildsTheBodyInPlace)
{
	UVoxelMeshComponent* Shown = SpawnAt(FVector(300, 0, 0), WallInBoxMesh(-20.f), true);
	ASSERT_TRUE(Shown->IsPhysicsStateCreated());

	// The new geometry stands 500 cm to the side: the old place is empty, the new one blocks.
	Shown->SetVoxelMesh(WallInBoxMesh(30.f, 500.f));
	EXPECT_TRUE(Shown->IsPhysicsStateCreated());
	// The old hull covered y from -50 to 50 and the new one covers 450 to 550, so a ray at y = 0
	// would only meet a body left behind.
	EXPECT_TRUE(std::isnan(TraceX(false)));
	EXPECT_TRUE(std::isnan(TraceX(true)));
	EXPECT_NEAR(TraceX(false, 500.f), 250.f, 0.5f);
	EXPECT_NEAR(TraceX(true, 500.f), 330.f, 0.1f);
}
