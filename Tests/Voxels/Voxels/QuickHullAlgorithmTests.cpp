/*
 * Runs the engine-side convex hull wrapper on vertex buffers and compares what lands in the
 * collision element with the plain builder or with a geometric check. Small hand-written inputs go
 * through the two local converters, one making mesh vertices from positions and the other taking
 * positions back out for the builder. Larger inputs come from random spheres and from voxel blobs
 * meshed in two ways. The element is reused between calls in several tests, so the order of calls
 * there is part of what is being tested.
 */
#include "GreedyMeshingAlgorithm.h"
#include "HullChecks.h"
#include "Logging/LogCapture.h"
#include "OutsideFacesMeshingAlgorithm.h"
#include "QuickHullAlgorithm.h"
#include "VoxelTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
class QuickHullAlgorithm : public VoxelTest
{
};

TArray<FVoxelMeshVertex> Vertices(std::initializer_list<FVector> Positions)
{
	TArray<FVoxelMeshVertex> Result;
	for (const FVector& P : Positions)
	{
		// Only the position varies; normal, colour and texture coordinate are fixed fillers.
		Result.Add(FVoxelMeshVertex(P, FVector(0, 0, 1), FColor(255, 255, 255, 255), FVector2D(0, 0)));
	}
	return Result;
}

// The element's points read back as triangles, each with the unit normal of its own corners.
std::vector<HullChecks::FTriangle> Triangles(const FKConvexElem& Hull)
{
	std::vector<HullChecks::FTriangle> Result;
	// Three points make one triangle, and the bound I + 2 leaves out an incomplete triple at the
	// end.
	for (int32 I = 0; I + 2 < Hull.VertexData.Num(); I += 3)
	{
		HullChecks::FTriangle T;
		for (int32 K = 0; K < 3; ++K)
		{
			const FVector& P = Hull.VertexData[I + K];
			T.C[K] = {P.X, P.Y, P.Z};
		}
		// The edges are widened to double before subtracting, so the cross product of a small
		// triangle far from the origin loses less precision. Corners on one line would give length
		// zero and a normal that is not finite.
		const double UX = double(T.C[1].X) - T.C[0].X, UY = double(T.C[1].Y) - T.C[0].Y, UZ = double(T.C[1].Z) - T.C[0].Z;
		const double VX = double(T.C[2].X) - T.C[0].X, VY = double(T.C[2].Y) - T.C[0].Y, VZ = double(T.C[2].Z) - T.C[0].Z;
		const double NX = UY * VZ - UZ * VY, NY = UZ * VX - UX * VZ, NZ = UX * VY - UY * VX;
		const double Length = std::sqrt(NX * NX + NY * NY + NZ * NZ);
		T.Normal = {float(NX / Length), float(NY / Length), float(NZ / Length)};
		Result.push_back(T);
	}
	return Result;
}

std::vector<QuickHullVector> Positions(const TArray<FVoxelMeshVertex>& Vertices)
{
	std::vector<QuickHullVector> Result;
	for (const FVoxelMeshVertex& V : Vertices)
	{
		Result.push_back({V.Position.X, V.Position.Y, V.Position.Z});
	}
	return Result;
}
} // namespace

TEST_F(QuickHullAlgorithm, GenerateConvexHullEmptiesThePointsEvenWhenNothingIsBuiltAndLeavesTheBox)
{
	UQuickHullAlgorithm* Algorithm = NewObject<UQuickHullAlgorithm>();
	FKConvexElem Hull;
	// The element starts with stale points and a box, so the test can tell emptied from untouched.
	// The four input points all have z = 0 and so enclose no volume.
	Hull.VertexData = {FVector(9, 9, 9), FVector(8, 8, 8)};
	Hull.ElemBox = FBox(FVector(-1, -2, -3), FVector(1, 2, 3));
	Algorithm->GenerateConvexHull(Vertices({FVector(0, 0, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(1, 1, 0)}), Hull);
	EXPECT_EQ(Hull.VertexData.Num(), 0);
	// Max is the allocated capacity, so the storage has to be released too, not just the count
	// reset.
	EXPECT_EQ(Hull.VertexData.Max(), 0);
	EXPECT_EQ(Hull.ElemBox.Min, FVector(-1, -2, -3));
	EXPECT_EQ(Hull.ElemBox.Max, FVector(1, 2, 3));
	EXPECT_TRUE(Hull.ElemBox.IsValid);
}

TEST_F(QuickHullAlgorithm, BuildQuickHullAppendsEveryTriangleCornerInTheBuildersOrder)
{
	const TArray<FVoxelMeshVertex> Cube = Vertices({FVector(0, 0, 0), FVector(10, 0, 0), FVector(0, 10, 0), FVector(10, 10, 0),
		FVector(0, 0, 10), FVector(10, 0, 10), FVector(0, 10, 10), FVector(10, 10, 10)});
	const std::vector<QuickHullVector> Points = Positions(Cube);
	QuickHullMesh Direct = QuickHull3D(Points.data(), int32(Points.size()));

	UQuickHullAlgorithm* Algorithm = NewObject<UQuickHullAlgorithm>();
	FKConvexElem Hull;
	// The one point already present shows that BuildQuickHull appends: the hull's corners start at
	// index 1.
	Hull.VertexData.Add(FVector(-5, -5, -5));
	EXPECT_EQ(Algorithm->BuildQuickHull(Cube, Hull), EQuickHullResult::Built);
	ASSERT_EQ(Hull.VertexData.Num(), 1 + 36);
	ASSERT_EQ(Direct.NumCorners, 36u);
	for (uint32 I = 0; I < Direct.NumCorners; ++I)
	{
		EXPECT_EQ(Hull.VertexData[1 + int32(I)], FVector(Direct.Corners[I].X, Direct.Corners[I].Y, Direct.Corners[I].Z));
	}
	QuickHullFree(Direct);

	// The same element still holds 37 points here. Ending with 36 rather than 73 shows that
	// GenerateConvexHull empties it first.
	Algorithm->GenerateConvexHull(Cube, Hull);
	EXPECT_EQ(Hull.VertexData.Num(), 36);
}

TEST_F(QuickHullAlgorithm, AnInputTooLargeForTheBuilderIsReportedAndAddsNothing)
{
	std::mt19937 Random(3);
	std::normal_distribution<float> Normal;
	TArray<FVoxelMeshVertex> Sphere;
	// The loop runs until the count is one above the limit. Points on a sphere are used since none
	// of them lies inside the hull of the others.
	while (Sphere.Num() <= QuickHullMaxPoints)
	{
		const FVector P(Normal(Random), Normal(Random), Normal(Random));
		if (P.Size() > 1e-3f)
		{
			Sphere.Add(FVoxelMeshVertex(P.GetSafeNormal() * 500.f, FVector(0, 0, 1), FColor(255, 255, 255, 255), FVector2D(0, 0)));
		}
	}
	UQuickHullAlgorithm* Algorithm = NewObject<UQuickHullAlgorithm>();
	FKConvexElem Hull;
	FLogCapture Log;
	Algorithm->GenerateConvexHull(Sphere, Hull);
	EXPECT_EQ(Hull.VertexData.Num(), 0);
	EXPECT_EQ(Log.Count(ELogVerbosity::Error), 1);
	EXPECT_TRUE(Log.Contains(TEXT("Mesh was too large to generate convex hull.")));

	// Flat or tiny inputs are refused quietly.
	Log.Clear();
	// The log was cleared first, so the error from the large input cannot be counted against this
	// one.
	Algorithm->GenerateConvexHull(Vertices({FVector(0, 0, 0), FVector(1, 1, 1), FVector(2, 2, 2)}), Hull);
	EXPECT_EQ(Log.GetLines().Num(), 0);
}

TEST_F(QuickHullAlgorithm, HullsOfMeshedVoxelModelsAreClosedOutwardAndHoldEveryVertex)
{
	std::mt19937 Random(11);
	UQuickHullAlgorithm* Hulls = NewObject<UQuickHullAlgorithm>();
	const struct
	{
		int32 Size;
		float CellSize;
	} Models[] = {{5, 1.f}, {8, 10.f}, {12, 3.7f}, {16, 100.f}};
	for (const auto& Model : Models)
	{
		for (int Trial = 0; Trial < 4; ++Trial)
		{
			UVoxelMesh* Voxels = MakeBlobVoxelMesh(Random, Model.Size);
			UOutsideFacesMeshingAlgorithm* Outside = NewObject<UOutsideFacesMeshingAlgorithm>();
			Outside->SetVoxelSize(Model.CellSize);
			UGreedyMeshingAlgorithm* Greedy = NewObject<UGreedyMeshingAlgorithm>();
			// The grid is centred in x and y and starts at zero in z: 8 cells of 10 give an origin
			// of (-40, -40, 0).
			Greedy->SetGrid(FVector(-0.5f, -0.5f, 0.f) * (Model.Size * Model.CellSize), Model.CellSize);
			UMeshingAlgorithm* Meshers[] = {Outside, Greedy};
			for (UMeshingAlgorithm* Mesher : Meshers)
			{
				FMeshData Section;
				Mesher->GenerateMesh(Voxels, OpaqueSection(), Section);
				FKConvexElem Hull;
				Hulls->GenerateConvexHull(Section.VertexBuffer, Hull);
				// The assertion comes before the check so that a refused hull stops the test
				// instead of being verified as an empty set of triangles.
				ASSERT_GT(Hull.VertexData.Num(), 0);
				const std::vector<QuickHullVector> Points = Positions(Section.VertexBuffer);
				EXPECT_EQ(HullChecks::Verify(Triangles(Hull), Points, HullChecks::Slack(Points)), "")
					<< *Mesher->GetClass()->GetName() << ", " << Model.Size << " cells of " << Model.CellSize << ", trial " << Trial;
			}
		}
	}
}
