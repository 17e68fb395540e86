#pragma once

// A throw-away project root for what the cooker saves, and checks of cooked meshes.

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "Physics/ConvexElem.h"
#include "TestProjectRoot.h"
#include "UObject/Package.h"
#include "UObject/UObjectIterator.h"
#include "VoxelMesh.h"
#include "VoxelModel.h"
#include "VoxelModelFile.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

// A project root of its own (its Content/ is empty; Config/ and Engine/ are the project's), set as the
// root for the life of the test. Forgets every content package when it goes.
class FCookerTest : public ::testing::Test
{
protected:
	void SetUp() override { FHeadlessEngine::StartupObjectSystem(); }

	// Forgets every content package in memory, so the next load reads the files.
	static void UnloadContent() { FTestProjectRoot::UnloadContent(); }

	bool Exists(const std::string& RelativePath) const { return Project.Exists(RelativePath); }

	static FVoxelModel ParseOrFail(const std::string& Text)
	{
		FVoxelModel Model;
		FString Error;
		EXPECT_TRUE(FVoxelModelFile::Parse(Text, TEXT("Test.vmodel"), Model, Error)) << *Error;
		return Model;
	}

private:
	FTestProjectRoot Project{ETestRootConfig::Project};
};

// Empty when the hull's corners (three per triangle) form a closed surface that turns outward and holds
// every point, each at most Slack outside every face.
inline std::string CheckClosedHull(const FKConvexElem& Hull, const TArray<FVector>& Points, float Slack)
{
	const TArray<FVector>& Corners = Hull.VertexData;
	if (Corners.Num() < 12 || Corners.Num() % 3 != 0)
	{
		return "expected at least four triangles of three corners, found " + std::to_string(Corners.Num()) + " corners";
	}
	std::map<std::tuple<float, float, float>, int> Ids;
	const auto Id = [&Ids](const FVector& P) { return Ids.try_emplace({P.X, P.Y, P.Z}, int(Ids.size())).first->second; };
	std::map<std::pair<int, int>, int> Edges;
	const int NumTriangles = Corners.Num() / 3;
	for (int T = 0; T < NumTriangles; ++T)
	{
		const int A = Id(Corners[3 * T]), B = Id(Corners[3 * T + 1]), C = Id(Corners[3 * T + 2]);
		++Edges[{A, B}];
		++Edges[{B, C}];
		++Edges[{C, A}];
	}
	for (const auto& [Edge, Uses] : Edges)
	{
		if (Uses != 1 || !Edges.count({Edge.second, Edge.first}))
		{
			return "an edge that is open or used twice in one direction";
		}
	}
	if (int(Ids.size()) - int(Edges.size() / 2) + NumTriangles != 2)
	{
		return "a surface that is not one closed shell";
	}
	for (int T = 0; T < NumTriangles; ++T)
	{
		const FVector& P0 = Corners[3 * T];
		const FVector Normal = ((Corners[3 * T + 1] - P0) ^ (Corners[3 * T + 2] - P0)).GetSafeNormal();
		for (const FVector& P : Points)
		{
			if ((Normal | (P - P0)) > Slack)
			{
				return "a point outside the hull by " + std::to_string(Normal | (P - P0));
			}
		}
	}
	return "";
}

inline TArray<FVector> SectionPositions(const UVoxelMesh& Mesh)
{
	TArray<FVector> Positions;
	for (const FVoxelMeshSection& Section : Mesh.GetDefaultMeshSections())
	{
		for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
		{
			Positions.Add(Vertex.Position);
		}
	}
	return Positions;
}
