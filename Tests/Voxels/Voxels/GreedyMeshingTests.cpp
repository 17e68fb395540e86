/*
 * Checks the greedy mesher by reading its vertex buffer back as quads, four vertices at a time,
 * and comparing their order, extents and vertex data with worked cases. The last test cuts merged
 * quads into unit faces and demands the same faces as the outside-faces mesher gives, so merging
 * may lower the quad count but not change the surface. UnitFaces turns positions into integers, so
 * it needs meshes made at scale 1 with a whole-number origin.
 */
#include "GreedyMeshingAlgorithm.h"
#include "OutsideFacesMeshingAlgorithm.h"
#include "VoxelTestMeshes.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace
{
class GreedyMeshing : public VoxelTest
{
protected:
	// Positions come from the grid, and a new algorithm has grid scale 0, so SetGrid must run
	// before GenerateMesh. With the default arguments, positions equal cell coordinates.
	FMeshData Mesh(UVoxelMesh* Voxels, const FVector& Origin = FVector(0.f, 0.f, 0.f), float Scale = 1.f)
	{
		UGreedyMeshingAlgorithm* Greedy = NewObject<UGreedyMeshingAlgorithm>();
		Greedy->SetGrid(Origin, Scale);
		FMeshData Out;
		Greedy->GenerateMesh(Voxels, OpaqueSection(), Out);
		return Out;
	}
};

// One emitted quad: its four vertices as appended, read back into corner and extents.
struct FQuad
{
	FVector Min;
	FVector Size;
	FVector Normal;
	// Stands for the whole quad where colours are compared.
	FVoxelMeshVertex First;
};

// Taking the minimum and maximum per axis makes the result independent of corner order. Size is 0
// along the normal. The index buffer is not looked at.
std::vector<FQuad> Quads(const FMeshData& Out)
{
	std::vector<FQuad> Result;
	for (int32 B = 0; B + 3 < Out.VertexBuffer.Num(); B += 4)
	{
		FVector Min = Out.VertexBuffer[B].Position;
		FVector Max = Min;
		for (int32 K = 1; K < 4; ++K)
		{
			Min = Min.ComponentMin(Out.VertexBuffer[B + K].Position);
			Max = Max.ComponentMax(Out.VertexBuffer[B + K].Position);
		}
		Result.push_back({Min, Max - Min, Out.VertexBuffer[B].Normal, Out.VertexBuffer[B]});
	}
	return Result;
}

// Every unit face of the surface: (axis, plane coordinate, the two other coordinates, normal sign,
// colour), each counted once per time it is covered.
using FUnitFaces = std::map<std::tuple<int, int, int, int, int, uint32>, int>;

FUnitFaces UnitFaces(const FMeshData& Out)
{
	FUnitFaces Faces;
	for (const FQuad& Q : Quads(Out))
	{
		// Normals lie along an axis, so the one non-zero component gives the plane's axis.
		const int Axis = Q.Normal.X != 0.f ? 0 : (Q.Normal.Y != 0.f ? 1 : 2);
		const int U = (Axis + 1) % 3, V = (Axis + 2) % 3;
		// A quad at (1, 1, 1) of size (3, 1, 0) facing -Z has axis 2, U = 0 and V = 1, and yields
		// three keys with x = 1, 2 and 3.
		for (int I = 0; I < int(Q.Size[U]); ++I)
		{
			for (int J = 0; J < int(Q.Size[V]); ++J)
			{
				// Overlapping quads push a count above 1, so comparing two maps also catches faces
				// covered twice.
				++Faces[{
					Axis, int(Q.Min[Axis]), int(Q.Min[U]) + I, int(Q.Min[V]) + J, Q.Normal[Axis] > 0.f ? 1 : -1, Q.First.Color.DWColor()}];
			}
		}
	}
	return Faces;
}

// The four material values differ, so a swapped channel shows up.
const FVoxelColor Shiny(FColor(200, 100, 50, 255), 0.1f, 0.2f, 0.3f, 0.4f);
} // namespace

TEST_F(GreedyMeshing, ALoneVoxelGivesSixQuadsPlaneByPlaneAlongXYZ)
{
	UVoxelMesh* Voxels = MakeVoxelMesh(3, 3, 3, {{1, 1, 1, 4}});
	Voxels->CustomPalette.Add(4, Shiny);
	const FMeshData Out = Mesh(Voxels);
	ASSERT_EQ(Out.VertexBuffer.Num(), 24);
	ASSERT_EQ(Out.IndexBuffer.Num(), 36);

	const FVector Normals[6] = {
		FVector(-1, 0, 0), FVector(1, 0, 0), FVector(0, -1, 0), FVector(0, 1, 0), FVector(0, 0, -1), FVector(0, 0, 1)};
	const float Planes[6] = {1, 2, 1, 2, 1, 2};
	const std::vector<FQuad> Found = Quads(Out);
	for (int32 Q = 0; Q < 6; ++Q)
	{
		EXPECT_EQ(Found[size_t(Q)].Normal, Normals[Q]) << "quad " << Q;
		// Q / 2 turns the quad number into its axis: 0 and 1 are X, 2 and 3 are Y, 4 and 5 are Z.
		// Planes 1 and 2 bound cell 1.
		EXPECT_EQ(Found[size_t(Q)].Min[Q / 2], Planes[Q]) << "quad " << Q;
	}
	const FVector FirstQuad[4] = {FVector(1, 1, 1), FVector(1, 2, 1), FVector(1, 1, 2), FVector(1, 2, 2)};
	const FVector SecondQuad[4] = {FVector(2, 1, 1), FVector(2, 2, 1), FVector(2, 1, 2), FVector(2, 2, 2)};
	for (int32 K = 0; K < 4; ++K)
	{
		EXPECT_EQ(Out.VertexBuffer[K].Position, FirstQuad[K]);
		EXPECT_EQ(Out.VertexBuffer[4 + K].Position, SecondQuad[K]);
	}
	// Both quads list their corners in the same order, so the opposite winding comes from the
	// indices alone: 0, 1, 2 for the -X face, 4, 6, 5 for the +X face.
	const TArray<int32> FirstTriangles = {0, 1, 2, 2, 1, 3, 4, 6, 5, 6, 7, 5};
	for (int32 I = 0; I < FirstTriangles.Num(); ++I)
	{
		EXPECT_EQ(Out.IndexBuffer[I], FirstTriangles[I]);
	}
	for (const FVoxelMeshVertex& Vertex : Out.VertexBuffer)
	{
		EXPECT_EQ(Vertex.Color, Shiny.Color);
		EXPECT_EQ(Vertex.UV0, FVector2D(0.f, 0.f));
		EXPECT_EQ(Vertex.UV1, FVector2D(Shiny.Metallic, Shiny.Specular));
		EXPECT_EQ(Vertex.UV2, FVector2D(Shiny.Roughness, Shiny.Emissive));
		EXPECT_EQ(Vertex.Tangent.TangentX, FVector(1.f, 0.f, 0.f));
	}
	// Wound the other way from the face meshers: into the cell.
	for (int32 I = 0; I < Out.IndexBuffer.Num(); I += 3)
	{
		const FVoxelMeshVertex& A = Out.VertexBuffer[Out.IndexBuffer[I]];
		const FVector& B = Out.VertexBuffer[Out.IndexBuffer[I + 1]].Position;
		const FVector& C = Out.VertexBuffer[Out.IndexBuffer[I + 2]].Position;
		// ^ is the cross product and | the dot product. For the first triangle (0, 1, 0) ^ (0, 0,
		// 1) = (1, 0, 0), which against the normal (-1, 0, 0) gives -1.
		EXPECT_LT(((B - A.Position) ^ (C - A.Position)) | A.Normal, 0.f) << "triangle " << I / 3;
	}
}

TEST_F(GreedyMeshing, FacesMergeOnlyWhenTheyShowTheSameValueOnTheSameSide)
{
	UVoxelMesh* SameColour = MakeVoxelMesh(2, 1, 1, {{0, 0, 0, 10}, {1, 0, 0, 11}});
	SameColour->CustomPalette.Add(10, Shiny);
	SameColour->CustomPalette.Add(11, Shiny);
	// A merged box has 6 quads. In the row 5, 6, 5 nothing merges, so each voxel keeps its 4 long
	// sides and the row its 2 ends: 3 * 4 + 2 = 14. Two values of one colour give 2 * 4 + 2 = 10,
	// since merging compares values and not colours.
	const struct
	{
		const char* Name;
		UVoxelMesh* Voxels;
		size_t Quads;
	} Cases[] = {
		{"a row of three of one value", MakeVoxelMesh(3, 1, 1, {}, 7), 6},
		{"a row of 5, 6, 5", MakeVoxelMesh(3, 1, 1, {{0, 0, 0, 5}, {1, 0, 0, 6}, {2, 0, 0, 5}}), 14},
		{"a flat 3 x 3 plate", MakeVoxelMesh(3, 3, 1, {}, 7), 6},
		{"a full 2 x 2 x 2 grid", MakeVoxelMesh(2, 2, 2, {}, 7), 6},
		{"two values of one colour", SameColour, 10},
	};
	for (const auto& Case : Cases)
	{
		EXPECT_EQ(Quads(Mesh(Case.Voxels)).size(), Case.Quads) << Case.Name;
	}
	for (const FQuad& Q : Quads(Mesh(MakeVoxelMesh(2, 2, 2, {}, 7))))
	{
		const int Axis = Q.Normal.X != 0.f ? 0 : (Q.Normal.Y != 0.f ? 1 : 2);
		EXPECT_EQ(Q.Size[Axis], 0.f);
		EXPECT_EQ(Q.Size[(Axis + 1) % 3], 2.f);
		EXPECT_EQ(Q.Size[(Axis + 2) % 3], 2.f);
	}
}

// A region first grows along x, then takes further rows only while they match over its full width.
// A first row of three cannot take in a second row of two, which becomes its own quad. A first row
// of two takes two cells of the next row and leaves the third as a 1 x 1 quad.
TEST_F(GreedyMeshing, TheFirstRowOfARegionSetsItsWidth)
{
	const auto BottomQuads = [this](UVoxelMesh* Voxels)
	{
		std::vector<FQuad> Bottom;
		for (const FQuad& Q : Quads(Mesh(Voxels)))
		{
			// Keeps only the underside of the layer at z = 1, where the regions are easy to read
			// in x and y.
			if (Q.Normal == FVector(0, 0, -1) && Q.Min.Z == 1.f)
			{
				Bottom.push_back(Q);
			}
		}
		return Bottom;
	};
	// Row y = 1 holds x = 1 to 3, row y = 2 holds x = 1 to 2.
	const std::vector<FQuad> Long = BottomQuads(
		MakeVoxelMesh(5, 4, 3, {{1, 1, 1, 3}, {2, 1, 1, 3}, {3, 1, 1, 3}, {1, 2, 1, 3}, {2, 2, 1, 3}}));
	ASSERT_EQ(Long.size(), 2u);
	EXPECT_EQ(Long[0].Min, FVector(1, 1, 1));
	EXPECT_EQ(Long[0].Size, FVector(3, 1, 0));
	EXPECT_EQ(Long[1].Min, FVector(1, 2, 1));
	EXPECT_EQ(Long[1].Size, FVector(2, 1, 0));
	// The reversed shape: two cells, then three.
	const std::vector<FQuad> Short = BottomQuads(
		MakeVoxelMesh(5, 4, 3, {{1, 1, 1, 3}, {2, 1, 1, 3}, {1, 2, 1, 3}, {2, 2, 1, 3}, {3, 2, 1, 3}}));
	ASSERT_EQ(Short.size(), 2u);
	EXPECT_EQ(Short[0].Min, FVector(1, 1, 1));
	EXPECT_EQ(Short[0].Size, FVector(2, 2, 0));
	EXPECT_EQ(Short[1].Min, FVector(3, 2, 1));
	EXPECT_EQ(Short[1].Size, FVector(1, 1, 0));
}

TEST_F(GreedyMeshing, AVoxelWhosePaletteAlphaIsZeroCountsAsEmpty)
{
	UVoxelMesh* Voxels = MakeVoxelMesh(4, 3, 3, {{1, 1, 1, 4}, {2, 1, 1, 9}});
	Voxels->CustomPalette.Add(9, FVoxelColor(FColor(255, 255, 255, 0), 0.f, 0.f, 0.f, 0.f));
	const std::vector<FQuad> Found = Quads(Mesh(Voxels));
	// All six belong to (1, 1, 1): the see-through voxel emits nothing and hides nothing.
	ASSERT_EQ(Found.size(), 6u);
	EXPECT_EQ(Found[1].Normal, FVector(1, 0, 0));
	EXPECT_EQ(Found[1].Min.X, 2.f); // the face of (1, 1, 1) towards the see-through cell
	for (const FQuad& Q : Found)
	{
		EXPECT_EQ(Q.First.Color, Voxels->GetVoxelColor(4, true).Color);
	}

	// Value 0 is looked up like any other: a palette that gives it an opaque colour fills every empty
	// cell and the space around the grid. Faces shown by value 0 come out as mask value -0 = 0, so only
	// the face of (1, 1, 1) towards the see-through cell remains.
	Voxels->CustomPalette.Add(0, FVoxelColor(FColor(1, 1, 1, 255), 0.f, 0.f, 0.f, 0.f));
	const std::vector<FQuad> Filled = Quads(Mesh(Voxels));
	ASSERT_EQ(Filled.size(), 1u);
	EXPECT_EQ(Filled[0].Normal, FVector(1, 0, 0));
	EXPECT_EQ(Filled[0].Min, FVector(2, 1, 1));
	EXPECT_EQ(Filled[0].Size, FVector(0, 1, 1));
}

TEST_F(GreedyMeshing, PositionsAreTheGridOriginPlusCellsTimesTheGridScaleWhateverTheVoxelSize)
{
	UGreedyMeshingAlgorithm* Greedy = NewObject<UGreedyMeshingAlgorithm>();
	Greedy->SetGrid(FVector(10.f, 20.f, 30.f), 2.f);
	// Must have no effect. Cell 1 on a grid of scale 2 starts at 10 + 1 * 2 = 12 in x and spans 22
	// to 24 in y and 32 to 34 in z.
	Greedy->SetVoxelSize(100.f);
	FMeshData Out;
	Greedy->GenerateMesh(MakeVoxelMesh(3, 3, 3, {{1, 1, 1, 4}}), OpaqueSection(), Out);
	ASSERT_EQ(Out.VertexBuffer.Num(), 24);
	const FVector Expected[4] = {FVector(12, 22, 32), FVector(12, 24, 32), FVector(12, 22, 34), FVector(12, 24, 34)};
	for (int32 K = 0; K < 4; ++K)
	{
		EXPECT_EQ(Out.VertexBuffer[K].Position, Expected[K]);
	}
}

TEST_F(GreedyMeshing, CoversExactlyTheSurfaceThatOutsideFacesMeshes)
{
	// The fixed seed gives the same random sequence on each run, so a failing trial can be
	// repeated.
	std::mt19937 Random(99);
	const struct
	{
		int32 X, Y, Z;
		float Fill;
		uint8 Values;
	} Grids[] = {{8, 7, 6, 0.4f, 3}, {5, 9, 4, 0.7f, 1}, {12, 3, 10, 0.25f, 8}, {6, 6, 6, 0.5f, 2}};
	for (const auto& Grid : Grids)
	{
		for (int Trial = 0; Trial < 10; ++Trial)
		{
			UVoxelMesh* Voxels = MakeRandomVoxelMesh(Random, Grid.X, Grid.Y, Grid.Z, Grid.Fill, Grid.Values);
			const FMeshData Greedy = Mesh(Voxels);
			UOutsideFacesMeshingAlgorithm* Outside = NewObject<UOutsideFacesMeshingAlgorithm>();
			// Matches the grid scale of 1 used by Mesh, so both surfaces lie on the same
			// whole-number coordinates.
			Outside->SetVoxelSize(1.f);
			FMeshData Faces;
			Outside->GenerateMesh(Voxels, OpaqueSection(), Faces);

			const FUnitFaces FromGreedy = UnitFaces(Greedy);
			EXPECT_EQ(FromGreedy, UnitFaces(Faces)) << Grid.X << "x" << Grid.Y << "x" << Grid.Z << ", trial " << Trial;
			// Equal when no two faces can merge.
			EXPECT_LE(Greedy.VertexBuffer.Num(), Faces.VertexBuffer.Num());
			double Area = 0.0;
			for (const FQuad& Q : Quads(Greedy))
			{
				const int Axis = Q.Normal.X != 0.f ? 0 : (Q.Normal.Y != 0.f ? 1 : 2);
				Area += double(Q.Size[(Axis + 1) % 3]) * Q.Size[(Axis + 2) % 3];
			}
			// The outside-faces mesher emits one quad per unit face, so its vertex count over 4 is
			// the area. The sums are of whole numbers, so exact comparison is sound.
			EXPECT_EQ(Area, double(Faces.VertexBuffer.Num() / 4));
		}
	}
}
