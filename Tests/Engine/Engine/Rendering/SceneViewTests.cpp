/*
 * Checks the arithmetic between world and screen, then how material bits and mesh batches are
 * handed on. The view tests share one set of options, an 800 by 400 pixel view, and compare
 * projection, its inverse and the frustum with positions worked out by hand. The relevance and
 * collector tests need no view or renderer: they fill small structures and read them back, with
 * made-up addresses in place of real render objects.
 */
#include "Rendering/MaterialRelevance.h"
#include "Rendering/MeshElementCollector.h"
#include "Rendering/SceneView.h"

#include <gtest/gtest.h>

namespace
{
FSceneViewInitOptions ViewAt(const FVector& Location, const FRotator& Rotation, float FOV = 90.f)
{
	FSceneViewInitOptions Options;
	Options.ViewLocation = Location;
	Options.ViewRotation = Rotation;
	Options.FOV = FOV;
	// Twice as wide as high: with a field of view of 90 degrees, a point at distance D is visible
	// up to D sideways but only D / 2 up or down.
	Options.ViewRectSize = FIntPoint(800, 400);
	return Options;
}
} // namespace

TEST(SceneView, PointsAheadLandOnScreenWhereTheEngineAxesSay)
{
	// X forward, Y right, Z up: a point ahead and to the right appears right of centre, one above appears
	// above it (smaller pixel Y).
	const FSceneView View(nullptr, ViewAt(FVector(0.f, 0.f, 0.f), FRotator(0.f, 0.f, 0.f)));
	struct FCase
	{
		FVector World;
		FVector2D Pixel;
	};
	// At 90 degrees the pixel is (400 + 400 * Y / X, 200 - 400 * Z / X). The last case gives 400 -
	// 200 = 200 and 200 + 100 = 300.
	const FCase Cases[] = {
		{FVector(1000.f, 0.f, 0.f), FVector2D(400.f, 200.f)},
		{FVector(1000.f, 1000.f, 0.f), FVector2D(800.f, 200.f)}, // 45 degrees right: the edge of a 90 degree view
		{FVector(1000.f, 0.f, 500.f), FVector2D(400.f, 0.f)},    // the top edge: the view is half as high as wide
		{FVector(500.f, -250.f, -125.f), FVector2D(200.f, 300.f)},
	};
	for (const FCase& Case : Cases)
	{
		FVector2D Pixel;
		ASSERT_TRUE(View.WorldToPixel(Case.World, Pixel));
		EXPECT_NEAR(Pixel.X, Case.Pixel.X, 0.01f);
		EXPECT_NEAR(Pixel.Y, Case.Pixel.Y, 0.01f);
	}
	FVector2D Behind;
	EXPECT_FALSE(View.WorldToPixel(FVector(-100.f, 0.f, 0.f), Behind));
}

TEST(SceneView, DeprojectingAPixelGivesTheRayThroughIt)
{
	const FSceneViewInitOptions Options = ViewAt(FVector(100.f, -200.f, 300.f), FRotator(-30.f, 45.f, 0.f), 70.f);
	const FSceneView View(nullptr, Options);
	// The centre, then two points close to opposite corners, where an error in scale or in the
	// sign of an axis shows most.
	const FVector2D Pixels[] = {FVector2D(400.f, 200.f), FVector2D(10.f, 390.f), FVector2D(777.f, 3.f)};
	for (const FVector2D& Pixel : Pixels)
	{
		FVector Origin;
		FVector Direction;
		View.DeprojectPixel(Pixel, Origin, Direction);
		EXPECT_NEAR(Direction.Size(), 1.f, 1e-4f);
		// The tolerance equals the expected distance, so anything from 0 to twice the near
		// distance passes. Off the centre, a point on the near plane is further from the eye than
		// the plane itself.
		EXPECT_NEAR(FVector::Dist(Origin, Options.ViewLocation), Options.NearClippingPlane, Options.NearClippingPlane);
		FVector2D Back;
		// Any point along the ray must fall on the pixel it came from; 5000 is just a distance
		// well ahead of the view.
		ASSERT_TRUE(View.WorldToPixel(Origin + Direction * 5000.f, Back));
		EXPECT_NEAR(Back.X, Pixel.X, 0.05f);
		EXPECT_NEAR(Back.Y, Pixel.Y, 0.05f);
	}
	FVector Origin;
	FVector Direction;
	View.DeprojectPixel(FVector2D(400.f, 200.f), Origin, Direction);
	EXPECT_TRUE(Direction.Equals(Options.ViewRotation.Vector(), 1e-4f)); // the centre looks along the view
}

TEST(SceneView, TheFrustumKeepsWhatTheViewCanSeeAndDropsTheRest)
{
	const FSceneView View(nullptr, ViewAt(FVector(0.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f))); // looking along +Y
	EXPECT_TRUE(View.IntersectsSphere(FVector(0.f, 1000.f, 0.f), 10.f));
	EXPECT_FALSE(View.IntersectsSphere(FVector(0.f, -1000.f, 0.f), 10.f));
	// At depth 1000 the view reaches 1000 sideways, so the side plane is (2000 - 1000) / sqrt(2),
	// about 707, from this centre. A radius of 10 falls short and the 800 of the next check
	// reaches in.
	EXPECT_FALSE(View.IntersectsSphere(FVector(2000.f, 1000.f, 0.f), 10.f));
	EXPECT_TRUE(View.IntersectsSphere(FVector(2000.f, 1000.f, 0.f), 800.f)); // big enough to reach in
	EXPECT_TRUE(View.IntersectsBox(FVector(0.f, 1000.f, 0.f), FVector(5.f, 5.f, 5.f)));
	// The view reaches only about 500 up at this depth, and the box starts at 595.
	EXPECT_FALSE(View.IntersectsBox(FVector(0.f, 1000.f, 600.f), FVector(5.f, 5.f, 5.f)));
	EXPECT_TRUE(View.IntersectsSphere(FVector(0.f, 1e6f, 0.f), 1.f)); // no far plane
}

TEST(MaterialRelevance, CombinesWithOrAndSetsTheMaterialBitsOfAViewRelevance)
{
	FMaterialRelevance Opaque;
	Opaque.bOpaque = true;
	FMaterialRelevance Translucent;
	Translucent.bTranslucent = true;
	Translucent.bDisableDepthTest = true;
	FMaterialRelevance Both = Opaque;
	Both |= Translucent;
	EXPECT_TRUE(Both.bOpaque && Both.bTranslucent && Both.bDisableDepthTest);

	FPrimitiveViewRelevance Relevance;
	Relevance.bDrawRelevance = true;
	Translucent.SetPrimitiveViewRelevance(Relevance);
	EXPECT_TRUE(Relevance.bDrawRelevance); // not a material bit: left alone
	EXPECT_FALSE(Relevance.bOpaqueRelevance);
	EXPECT_TRUE(Relevance.bTranslucencyRelevance);
	EXPECT_TRUE(Relevance.bDisableDepthTest);
}

TEST(MeshElementCollector, MeshesGoToTheViewsTheyAreAddedToWithTheirProxy)
{
	FMeshElementCollector Collector;
	Collector.Setup(2);
	// An invented address, like the two below: it is there to be compared and passed on, and must
	// never be dereferenced.
	const FPrimitiveSceneProxy* Proxy = reinterpret_cast<const FPrimitiveSceneProxy*>(0x10);
	Collector.SetPrimitive(Proxy);
	FMeshBatch& Mesh = Collector.AllocateMesh();
	// A new mesh already holds one element, which is why the element count further down is 1
	// though the test adds none.
	ASSERT_EQ(Mesh.Elements.Num(), 1);
	Mesh.VertexFactory = reinterpret_cast<const FVertexFactory*>(0x20);
	Mesh.MaterialRenderProxy = reinterpret_cast<const FMaterialRenderProxy*>(0x30);
	Collector.AddMesh(1, Mesh);
	Collector.AddMesh(5, Mesh); // no such view
	FMeshBatch& Incomplete = Collector.AllocateMesh();
	Collector.AddMesh(0, Incomplete); // no vertex factory or material: dropped

	EXPECT_EQ(Collector.GetMeshBatchCount(0), 0);
	ASSERT_EQ(Collector.GetMeshBatchCount(1), 1);
	EXPECT_EQ(Collector.GetMeshBatches(1)[0].Mesh, &Mesh);
	EXPECT_EQ(Collector.GetMeshBatches(1)[0].PrimitiveSceneProxy, Proxy);
	EXPECT_EQ(Collector.GetMeshElementCount(1), 1u);

	Collector.Reset();
	EXPECT_EQ(Collector.GetMeshBatchCount(1), 0);
	EXPECT_EQ(Collector.AllocateMesh().Elements.Num(), 1); // reused slots come back fresh
}
