/*
 * Runs the meshers on small voxel grids and checks the vertices and indices they append, from face
 * order and winding to vertex channels, section filtering and hidden faces. The meshers that emit
 * one quad per face are held against the ExpectedFaces table, whose row numbers are also the face
 * numbers of the outside-faces test. GenerateMesh adds to the mesh data it is given, so a test
 * uses a fresh FMeshData for each run unless appending is what it checks. An algorithm needs its
 * size set before it meshes, since new ones start at 0.
 */
#include "AllFacesMeshingAlgorithm.h"
#include "AllFacesWithAnimMeshingAlgorithm.h"
#include "GreedyMeshingAlgorithm.h"
#include "OutsideFacesMeshingAlgorithm.h"
#include "VoxelTestMeshes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
class FaceMeshing : public VoxelTest
{
};

// Positions are cell offsets times the voxel size, so at the initial size of 0 all corners would
// fall on one point.
template <typename T>
T* MakeAlgorithm(float VoxelSize)
{
	T* Algorithm = NewObject<T>();
	Algorithm->SetVoxelSize(VoxelSize);
	return Algorithm;
}

// (P1 - P0) x (P2 - P0) of every triangle against the normal its first vertex carries: +1 when every
// triangle points along it, -1 when every one points against it, 0 otherwise.
int WindingAgainstNormals(const FMeshData& Out)
{
	int Along = 0;
	int Against = 0;
	for (int32 I = 0; I + 2 < Out.IndexBuffer.Num(); I += 3)
	{
		const FVoxelMeshVertex& A = Out.VertexBuffer[Out.IndexBuffer[I]];
		const FVector& B = Out.VertexBuffer[Out.IndexBuffer[I + 1]].Position;
		const FVector& C = Out.VertexBuffer[Out.IndexBuffer[I + 2]].Position;
		// A triangle without area gives 0 and counts for neither side, so it cannot pass as
		// correctly wound.
		const float Dot = ((B - A.Position) ^ (C - A.Position)) | A.Normal;
		Along += Dot > 0.f ? 1 : 0;
		Against += Dot < 0.f ? 1 : 0;
	}
	const int Triangles = Out.IndexBuffer.Num() / 3;
	// With no triangles both counts equal 0 and the result is 1, so callers check the amount of
	// output as well.
	return Along == Triangles ? 1 : (Against == Triangles ? -1 : 0);
}

// The face table: corners as offsets in cells, then the normal.
struct FExpectedFace
{
	int Corners[4][3];
	FVector Normal;
};
// Corners run round each face so that 0, 1, 2 and 0, 2, 3 wind outwards. In face 0, (1, 0, 0) x
// (1, 0, 1) = (0, -1, 0), its normal.
const FExpectedFace ExpectedFaces[6] = {
	{{{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, FVector(0, -1, 0)},
	{{{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}}, FVector(1, 0, 0)},
	{{{1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}}, FVector(0, 1, 0)},
	{{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}}, FVector(-1, 0, 0)},
	{{{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}, FVector(0, 0, 1)},
	{{{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}}, FVector(0, 0, -1)},
};

// No two material values are equal, so a value in the wrong channel is noticed.
const FVoxelColor Glowing(FColor(10, 20, 30, 255), 0.25f, 0.5f, 0.75f, 0.9f);
} // namespace

TEST_F(FaceMeshing, NewAlgorithmsStartAtTheBaseDefaultsAndTheBaseMeshesNothing)
{
	// The base class comes first because Algorithms[0] is used below to show that it meshes
	// nothing.
	UMeshingAlgorithm* Algorithms[] = {NewObject<UMeshingAlgorithm>(), NewObject<UAllFacesMeshingAlgorithm>(),
		NewObject<UAllFacesWithAnimMeshingAlgorithm>(), NewObject<UOutsideFacesMeshingAlgorithm>(), NewObject<UGreedyMeshingAlgorithm>()};
	for (UMeshingAlgorithm* Algorithm : Algorithms)
	{
		SCOPED_TRACE(*Algorithm->GetClass()->GetName());
		EXPECT_EQ(Algorithm->GetVoxelSize(), 0.f);
		EXPECT_EQ(Algorithm->GetRootAnchor(), FVector(0.5f, 0.5f, 0.f));
		EXPECT_EQ(Algorithm->GetRootOffset(), FVector(0.f, 0.f, 0.f));
		EXPECT_EQ(Algorithm->GetGridOrigin(), FVector(0.f, 0.f, 0.f));
		EXPECT_EQ(Algorithm->GetGridScale(), 0.f);
	}
	FMeshData Out;
	// The grid is full, so the empty output is not for want of voxels.
	Algorithms[0]->GenerateMesh(MakeVoxelMesh(2, 2, 2, {}, 1), OpaqueSection(), Out);
	EXPECT_TRUE(Out.VertexBuffer.IsEmpty());
	EXPECT_TRUE(Out.IndexBuffer.IsEmpty());
}

TEST_F(FaceMeshing, NothingIsAppendedForANullMeshAnEmptyAxisOrMoreThan255CellsOnAnAxis)
{
	UMeshingAlgorithm* Algorithms[] = {MakeAlgorithm<UAllFacesMeshingAlgorithm>(1.f), MakeAlgorithm<UAllFacesWithAnimMeshingAlgorithm>(1.f),
		MakeAlgorithm<UOutsideFacesMeshingAlgorithm>(1.f), MakeAlgorithm<UGreedyMeshingAlgorithm>(1.f)};
	// One case per way to be refused: no mesh, each axis empty in turn, and each axis in turn
	// above 255.
	UVoxelMesh* Meshes[] = {nullptr, MakeVoxelMesh(0, 3, 3, {}, 1), MakeVoxelMesh(3, 0, 3, {}, 1), MakeVoxelMesh(3, 3, 0, {}, 1),
		MakeVoxelMesh(256, 1, 1, {}, 1), MakeVoxelMesh(1, 300, 1, {}, 1), MakeVoxelMesh(1, 1, 256, {}, 1)};
	for (UMeshingAlgorithm* Algorithm : Algorithms)
	{
		// The greedy mesher takes its scale from the grid, not from the voxel size.
		Algorithm->SetGrid(FVector(0.f, 0.f, 0.f), 1.f);
		for (UVoxelMesh* Mesh : Meshes)
		{
			FMeshData Out;
			// One vertex and one index are put in beforehand so that a mesher that clears Out,
			// leaving 0, is told apart from one that adds nothing.
			Out.VertexBuffer.Add(FVoxelMeshVertex());
			Out.IndexBuffer.Add(0);
			Algorithm->GenerateMesh(Mesh, OpaqueSection(), Out);
			EXPECT_EQ(Out.VertexBuffer.Num(), 1) << *Algorithm->GetClass()->GetName();
			EXPECT_EQ(Out.IndexBuffer.Num(), 1) << *Algorithm->GetClass()->GetName();
		}
	}
}

TEST_F(FaceMeshing, The255thCellOfAnAxisIsStillMeshed)
{
	FMeshData Out;
	MakeAlgorithm<UOutsideFacesMeshingAlgorithm>(1.f)->GenerateMesh(MakeVoxelMesh(255, 1, 1, {}, 1), OpaqueSection(), Out);
	// Each of the 255 cells shows its 4 long sides and the row adds 2 ends: 1022 faces of 4
	// vertices, 4088 in all.
	EXPECT_EQ(Out.VertexBuffer.Num(), (255 * 4 + 2) * 4);
	float MaxX = 0.f;
	for (const FVoxelMeshVertex& Vertex : Out.VertexBuffer)
	{
		MaxX = FMath::Max(MaxX, Vertex.Position.X);
	}
	// The last cell, index 254, ends at x = 255.
	EXPECT_EQ(MaxX, 255.f);
}

TEST_F(FaceMeshing, OneVoxelGetsSixFacesInTableOrderWoundOutOfTheCell)
{
	// The cell's coordinates differ on each axis, as do the grid's sizes, so mixed-up axes change
	// the positions.
	UVoxelMesh* Mesh = MakeVoxelMesh(4, 5, 7, {{2, 3, 5, 7}});
	const FColor Expected = Mesh->GetVoxelColor(7, true).Color;
	UMeshingAlgorithm* Algorithms[] = {MakeAlgorithm<UAllFacesMeshingAlgorithm>(100.f),
		MakeAlgorithm<UAllFacesWithAnimMeshingAlgorithm>(100.f), MakeAlgorithm<UOutsideFacesMeshingAlgorithm>(100.f)};
	for (UMeshingAlgorithm* Algorithm : Algorithms)
	{
		SCOPED_TRACE(*Algorithm->GetClass()->GetName());
		FMeshData Out;
		Algorithm->GenerateMesh(Mesh, OpaqueSection(), Out);
		ASSERT_EQ(Out.VertexBuffer.Num(), 24);
		ASSERT_EQ(Out.IndexBuffer.Num(), 36);
		for (int32 Face = 0; Face < 6; ++Face)
		{
			const int32 B = 4 * Face;
			// Both triangles share the diagonal from corner 0 to corner 2. For face 2, B is 8 and
			// the indices are 8, 9, 10, 8, 10, 11.
			const int32 Triangles[6] = {B, B + 1, B + 2, B, B + 2, B + 3};
			for (int32 K = 0; K < 6; ++K)
			{
				EXPECT_EQ(Out.IndexBuffer[6 * Face + K], Triangles[K]);
			}
			for (int32 K = 0; K < 4; ++K)
			{
				const FVoxelMeshVertex& Vertex = Out.VertexBuffer[B + K];
				const int* Corner = ExpectedFaces[Face].Corners[K];
				// For face 0, corner 2 has offsets (1, 0, 1), which gives (300, 300, 600).
				EXPECT_EQ(Vertex.Position, FVector((2 + Corner[0]) * 100.f, (3 + Corner[1]) * 100.f, (5 + Corner[2]) * 100.f));
				EXPECT_EQ(Vertex.Normal, ExpectedFaces[Face].Normal);
				EXPECT_EQ(Vertex.Tangent.TangentX, FVector(1.f, 0.f, 0.f));
				EXPECT_FALSE(Vertex.Tangent.bFlipTangentY);
				EXPECT_EQ(Vertex.Color, Expected);
			}
		}
		// Outwards, the opposite of the greedy mesher's winding.
		EXPECT_EQ(WindingAgainstNormals(Out), 1);
	}
}

TEST_F(FaceMeshing, EachMesherFillsItsOwnVertexChannels)
{
	UVoxelMesh* Mesh = MakeVoxelMesh(4, 5, 7, {{2, 3, 5, 9}});
	Mesh->CustomPalette.Add(9, Glowing);
	struct FCase
	{
		UMeshingAlgorithm* Algorithm;
		// Expected UV0, UV1, UV2 of a vertex, from its corner's offsets in cells (0 or 1 per axis) and
		// its index within the face.
		std::function<void(const int* Corner, int32 K, FVector2D& UV0, FVector2D& UV1, FVector2D& UV2)> Expect;
	};
	// The all-faces mesher leaves the UVs at zero, the animated one stores the way to the cell's
	// centre plus emissive, and the outside-faces one stores face coordinates plus the four
	// material values.
	const FCase Cases[] = {
		{MakeAlgorithm<UAllFacesMeshingAlgorithm>(100.f),
			[](const int*, int32, FVector2D& UV0, FVector2D& UV1, FVector2D& UV2) { UV0 = UV1 = UV2 = FVector2D(0.f, 0.f); }},
		{MakeAlgorithm<UAllFacesWithAnimMeshingAlgorithm>(100.f),
			[](const int* Corner, int32, FVector2D& UV0, FVector2D& UV1, FVector2D& UV2)
			{
				// From the corner to the cell's centre: +50 where the offset is 0, -50 where it is 1.
				const auto Half = [](int Offset) { return Offset == 0 ? 50.f : -50.f; };
				UV0 = FVector2D(0.f, 0.f);
				// The offset is three numbers wide, so it is split: Y and Z go here, X goes into
				// UV2 beside emissive.
				UV1 = FVector2D(Half(Corner[1]), Half(Corner[2]));
				UV2 = FVector2D(Half(Corner[0]), Glowing.Emissive);
			}},
		{MakeAlgorithm<UOutsideFacesMeshingAlgorithm>(100.f),
			[](const int*, int32 K, FVector2D& UV0, FVector2D& UV1, FVector2D& UV2)
			{
				// Follows the corner order of the face table, once round the face.
				const FVector2D CornerUVs[4] = {FVector2D(0, 0), FVector2D(1, 0), FVector2D(1, 1), FVector2D(0, 1)};
				UV0 = CornerUVs[K];
				UV1 = FVector2D(Glowing.Metallic, Glowing.Specular);
				UV2 = FVector2D(Glowing.Roughness, Glowing.Emissive);
			}},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(*Case.Algorithm->GetClass()->GetName());
		FMeshData Out;
		Case.Algorithm->GenerateMesh(Mesh, OpaqueSection(), Out);
		ASSERT_EQ(Out.VertexBuffer.Num(), 24);
		for (int32 I = 0; I < 24; ++I)
		{
			FVector2D UV0, UV1, UV2;
			// Vertex 6 is corner 2 of face 1, with offsets (1, 1, 1).
			Case.Expect(ExpectedFaces[I / 4].Corners[I % 4], I % 4, UV0, UV1, UV2);
			EXPECT_EQ(Out.VertexBuffer[I].UV0, UV0) << "vertex " << I;
			EXPECT_EQ(Out.VertexBuffer[I].UV1, UV1) << "vertex " << I;
			EXPECT_EQ(Out.VertexBuffer[I].UV2, UV2) << "vertex " << I;
			EXPECT_EQ(Out.VertexBuffer[I].Color, Glowing.Color);
		}
	}
	// Corner (200, 300, 500) and the opposite corner (300, 400, 600).
	FMeshData Out;
	// Repeats the animated mesher with literal numbers, so that a mistake in the lambda's formula
	// cannot hide one in the mesher.
	MakeAlgorithm<UAllFacesWithAnimMeshingAlgorithm>(100.f)->GenerateMesh(Mesh, OpaqueSection(), Out);
	EXPECT_EQ(Out.VertexBuffer[0].Position, FVector(200, 300, 500));
	EXPECT_EQ(Out.VertexBuffer[0].UV1, FVector2D(50, 50));
	EXPECT_EQ(Out.VertexBuffer[2].Position, FVector(300, 300, 600));
	EXPECT_EQ(Out.VertexBuffer[6].Position, FVector(300, 400, 600));
	EXPECT_EQ(Out.VertexBuffer[6].UV1, FVector2D(-50, -50));
	EXPECT_EQ(Out.VertexBuffer[6].UV2, FVector2D(-50, Glowing.Emissive));
}

TEST_F(FaceMeshing, OutputIsAppendedAfterWhatOutAlreadyHolds)
{
	// The gap at x = 1 keeps the voxels from touching, so the outside-faces mesher also emits all
	// 12 faces, 48 vertices.
	UVoxelMesh* Mesh = MakeVoxelMesh(3, 1, 1, {{0, 0, 0, 1}, {2, 0, 0, 1}});
	UMeshingAlgorithm* Algorithms[] = {MakeAlgorithm<UAllFacesMeshingAlgorithm>(1.f), MakeAlgorithm<UAllFacesWithAnimMeshingAlgorithm>(1.f),
		MakeAlgorithm<UOutsideFacesMeshingAlgorithm>(1.f)};
	for (UMeshingAlgorithm* Algorithm : Algorithms)
	{
		SCOPED_TRACE(*Algorithm->GetClass()->GetName());
		FMeshData Two;
		Algorithm->GenerateMesh(Mesh, OpaqueSection(), Two);
		ASSERT_EQ(Two.VertexBuffer.Num(), 48);
		// The first voxel fills index slots 0 to 35 and vertices 0 to 23, so the second one starts
		// at slot 36 with vertex 24.
		EXPECT_EQ(Two.IndexBuffer[36], 24);
		EXPECT_EQ(Two.IndexBuffer[37], 25);
		EXPECT_EQ(Two.IndexBuffer[38], 26);

		FMeshData Held;
		for (int32 I = 0; I < 5; ++I)
		{
			Held.VertexBuffer.Add(
				FVoxelMeshVertex(FVector(-1.f, 0.f, 0.f), FVector(0.f, 0.f, 1.f), FColor(1, 2, 3, 4), FVector2D(0.f, 0.f)));
		}
		Held.IndexBuffer = {4, 3, 2};
		Algorithm->GenerateMesh(Mesh, OpaqueSection(), Held);
		ASSERT_EQ(Held.VertexBuffer.Num(), 53);
		EXPECT_EQ(Held.VertexBuffer[4].Color, FColor(1, 2, 3, 4));
		EXPECT_EQ(Held.IndexBuffer[0], 4);
		// New indices are shifted by the 5 vertices already held. Slot 3 follows the three held
		// indices and points at vertex 5; the last one is 5 + 47 = 52.
		EXPECT_EQ(Held.IndexBuffer[3], 5);
		EXPECT_EQ(Held.IndexBuffer.Last(), 52);
	}
}

TEST_F(FaceMeshing, TheSectionFilterPicksVoxelsByWhetherTheirAlphaIsZero)
{
	// Values 1 and 2 are see-through (alpha 0), 3 to 5 opaque.
	UVoxelMesh* Mesh = MakeVoxelMesh(5, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 2}, {2, 0, 0, 3}, {3, 0, 0, 4}, {4, 0, 0, 5}});
	Mesh->CustomPalette.Add(1, FVoxelColor(FColor(255, 0, 0, 0), 0.f, 0.f, 0.f, 0.f));
	Mesh->CustomPalette.Add(2, FVoxelColor(FColor(0, 255, 0, 0), 0.f, 0.f, 0.f, 0.f));
	// The filter's alpha is not matched exactly. 0 picks the two see-through voxels, and 1, 128
	// and 255 all pick the same three opaque ones.
	const struct
	{
		uint8 FilterAlpha;
		int32 Voxels;
	} Cases[] = {{0, 2}, {1, 3}, {128, 3}, {255, 3}};
	// These two emit six faces per voxel whatever its neighbours are, so adjacent voxels still
	// give 24 vertices each.
	UMeshingAlgorithm* Algorithms[] = {
		MakeAlgorithm<UAllFacesMeshingAlgorithm>(1.f), MakeAlgorithm<UAllFacesWithAnimMeshingAlgorithm>(1.f)};
	for (UMeshingAlgorithm* Algorithm : Algorithms)
	{
		for (const auto& Case : Cases)
		{
			FMeshData Out;
			// Only the filter's alpha is read: its colour and material values play no part.
			Algorithm->GenerateMesh(Mesh, FVoxelColor(FColor(9, 9, 9, Case.FilterAlpha), 1.f, 1.f, 1.f, 1.f), Out);
			EXPECT_EQ(Out.VertexBuffer.Num(), 24 * Case.Voxels) << *Algorithm->GetClass()->GetName() << " alpha " << int(Case.FilterAlpha);
			for (const FVoxelMeshVertex& Vertex : Out.VertexBuffer)
			{
				EXPECT_EQ(Vertex.Color.A != 0, Case.FilterAlpha != 0);
			}
		}
	}
}

TEST_F(FaceMeshing, OutsideFacesDropExactlyTheFacesAgainstNonEmptyCells)
{
	// Same order as ExpectedFaces, so the face numbers in the cases index this array.
	const FVector Normals[6] = {
		FVector(0, -1, 0), FVector(1, 0, 0), FVector(0, 1, 0), FVector(-1, 0, 0), FVector(0, 0, 1), FVector(0, 0, -1)};
	UVoxelMesh* Full = MakeVoxelMesh(3, 3, 3, {}, 5);
	UVoxelMesh* Pair = MakeVoxelMesh(3, 3, 3, {{1, 1, 1, 5}, {2, 1, 1, 1}});
	// The neighbour is see-through and so belongs to another section; its raw value still hides the face.
	Pair->CustomPalette.Add(1, FVoxelColor(FColor(0, 0, 0, 0), 0.f, 0.f, 0.f, 0.f));
	struct FCase
	{
		const char* Name;
		UVoxelMesh* Mesh;
		uint8 X, Y, Z;
		TArray<int32> Faces; // face numbers emitted, in order
	};
	// Cells beyond the grid's edge count as empty: the voxel at (0, 0, 0) keeps faces 0, 3 and 5,
	// which look towards -Y, -X and -Z, and loses the three towards its neighbours.
	const FCase Cases[] = {
		{"a lone voxel", MakeVoxelMesh(3, 3, 3, {{1, 1, 1, 5}}), 1, 1, 1, {0, 1, 2, 3, 4, 5}},
		{"the centre of a full grid", Full, 1, 1, 1, {}},
		{"the corner of a full grid", Full, 0, 0, 0, {0, 3, 5}},
		{"the far corner of a full grid", Full, 2, 2, 2, {1, 2, 4}},
		{"a voxel with a neighbour at +X", Pair, 1, 1, 1, {0, 2, 3, 4, 5}},
	};
	UOutsideFacesMeshingAlgorithm* Algorithm = MakeAlgorithm<UOutsideFacesMeshingAlgorithm>(1.f);
	for (const FCase& Case : Cases)
	{
		FMeshData Out;
		// Adds a single cell directly, so Out holds no faces of the other voxels in the grid.
		Algorithm->AddVoxel(Case.Mesh, Out, Case.X, Case.Y, Case.Z, Case.Mesh->GetVoxelColor(5, true));
		// Stops the test on a wrong count, since the loop below reads one vertex for each expected
		// face.
		ASSERT_EQ(Out.VertexBuffer.Num(), 4 * Case.Faces.Num()) << Case.Name;
		EXPECT_EQ(Out.IndexBuffer.Num(), 6 * Case.Faces.Num()) << Case.Name;
		for (int32 I = 0; I < Case.Faces.Num(); ++I)
		{
			EXPECT_EQ(Out.VertexBuffer[4 * I].Normal, Normals[Case.Faces[I]]) << Case.Name;
		}
	}
	// Meshing the whole full grid leaves only its skin: 9 faces on each of the six sides.
	FMeshData Skin;
	Algorithm->GenerateMesh(Full, OpaqueSection(), Skin);
	// 54 faces make 216 vertices, where 27 voxels with all their faces would have 162 faces.
	EXPECT_EQ(Skin.VertexBuffer.Num(), 6 * 9 * 4);
	EXPECT_EQ(WindingAgainstNormals(Skin), 1);
}
