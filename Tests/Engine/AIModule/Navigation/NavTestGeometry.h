#pragma once

#include "Navigation/NavGeometry.h"
#include "Navigation/NavMesh.h"
#include "Navigation/NavMeshBuilder.h"

#include <gtest/gtest.h>

#include <memory>

namespace NavTest
{
// A square floor facing up, HalfSize on each side of the origin, at height Z.
inline void AddFloor(FNavGeometry& Geometry, float HalfSize, float Z = 0.f)
{
	const FVector A(-HalfSize, -HalfSize, Z), B(HalfSize, -HalfSize, Z), C(-HalfSize, HalfSize, Z), D(HalfSize, HalfSize, Z);
	Geometry.AddTriangle(A, B, C);
	Geometry.AddTriangle(B, D, C);
}

// A box standing on the floor (Z = 0) over [MinX, MaxX] x [MinY, MaxY], Height tall.
inline void AddBlock(FNavGeometry& Geometry, float MinX, float MinY, float MaxX, float MaxY, float Height)
{
	Geometry.AddBox(FBox(FVector(MinX, MinY, 0.f), FVector(MaxX, MaxY, Height)));
}

inline std::unique_ptr<FNavMesh> Build(const FNavGeometry& Geometry, const FNavMeshBuildSettings& Settings = {})
{
	FString Error;
	std::unique_ptr<FNavMesh> Mesh = FNavMeshBuilder::Build(Geometry, Settings, &Error);
	EXPECT_TRUE(Mesh) << *Error;
	return Mesh;
}
}
