/*
 * Fills byte arrays with one value per cell, 0 meaning empty, and hands them to new UVoxelMesh
 * objects through SetGrid. All three makers store X fastest, then Y, then Z, and create their mesh
 * with NewObject, so call them from a VoxelTest, whose SetUp starts the object system first. The
 * printing overloads make failed comparisons readable.
 */
#pragma once

// Voxel meshes built in code for the plug-in's tests.

#include "TestObjectSystem.h"
#include "VoxelMesh.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <random>

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the
// namespace of the types they print.
inline void PrintTo(const FVector& V, std::ostream* Out)
{
	*Out << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
}
inline void PrintTo(const FVector2D& V, std::ostream* Out)
{
	*Out << "(" << V.X << ", " << V.Y << ")";
}
// The casts to int matter: a stream would print a uint8 as a character.
inline void PrintTo(const FColor& C, std::ostream* Out)
{
	*Out << "(R=" << int(C.R) << ", G=" << int(C.G) << ", B=" << int(C.B) << ", A=" << int(C.A) << ")";
}

// Builds the registered types before each test (idempotent).
class VoxelTest : public ::testing::Test
{
protected:
	void SetUp() override { StartObjectSystem(); }
};

struct FTestCell
{
	int32 X;
	int32 Y;
	int32 Z;
	uint8 Value;
};

inline UVoxelMesh* MakeVoxelMesh(int32 SizeX, int32 SizeY, int32 SizeZ, std::initializer_list<FTestCell> Cells = {}, uint8 Fill = 0)
{
	TArray<uint8> Voxels;
	Voxels.Init(Fill, SizeX * SizeY * SizeZ);
	for (const FTestCell& Cell : Cells)
	{
		// In a 4 x 3 x 2 grid the cell (1, 2, 1) lands at (1 * 3 + 2) * 4 + 1 = 21. A cell listed
		// twice keeps its last value.
		Voxels[(Cell.Z * SizeY + Cell.Y) * SizeX + Cell.X] = Cell.Value;
	}
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>();
	// The expectation is not fatal, so the mesh is returned even when SetGrid fails. Sizes must
	// fit in 16 bits.
	EXPECT_TRUE(Mesh->SetGrid(uint16(SizeX), uint16(SizeY), uint16(SizeZ), MoveTemp(Voxels)));
	return Mesh;
}

// Cells filled with a value from 1 to MaxValue with the given chance, else empty.
inline UVoxelMesh* MakeRandomVoxelMesh(std::mt19937& Random, int32 SizeX, int32 SizeY, int32 SizeZ, float Chance, uint8 MaxValue)
{
	TArray<uint8> Voxels;
	std::uniform_real_distribution<float> Roll(0.f, 1.f);
	std::uniform_int_distribution<int> Value(1, MaxValue);
	for (int32 I = 0; I < SizeX * SizeY * SizeZ; ++I)
	{
		// Value is drawn only for filled cells, so changing Chance also shifts every later draw
		// from Random.
		Voxels.Add(Roll(Random) < Chance ? uint8(Value(Random)) : uint8(0));
	}
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>();
	EXPECT_TRUE(Mesh->SetGrid(uint16(SizeX), uint16(SizeY), uint16(SizeZ), MoveTemp(Voxels)));
	return Mesh;
}

// A blob: cells within Radius (in cells) of a centre, plus scattered cells.
inline UVoxelMesh* MakeBlobVoxelMesh(std::mt19937& Random, int32 Size)
{
	std::uniform_real_distribution<float> Roll(0.f, 1.f);
	// Between 0.2 and 0.5 of Size: 2 to 5 cells for a Size of 10.
	const float Radius = (0.2f + 0.3f * Roll(Random)) * float(Size);
	const float CX = Roll(Random) * Size, CY = Roll(Random) * Size, CZ = Roll(Random) * Size;
	TArray<uint8> Voxels;
	for (int32 Z = 0; Z < Size; ++Z)
	{
		for (int32 Y = 0; Y < Size; ++Y)
		{
			for (int32 X = 0; X < Size; ++X)
			{
				const float DX = X + 0.5f - CX, DY = Y + 0.5f - CY, DZ = Z + 0.5f - CZ;
				// Cells inside the sphere skip the roll; those outside have a 3% chance of being
				// filled.
				const bool bFilled = DX * DX + DY * DY + DZ * DZ < Radius * Radius || Roll(Random) < 0.03f;
				// Values run 1, 2, 3 along each axis, so filled neighbours that share a face
				// always differ.
				Voxels.Add(bFilled ? uint8(1 + (X + Y + Z) % 3) : uint8(0));
			}
		}
	}
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>();
	EXPECT_TRUE(Mesh->SetGrid(uint16(Size), uint16(Size), uint16(Size), MoveTemp(Voxels)));
	return Mesh;
}

inline FVoxelColor OpaqueSection()
{
	return FVoxelColor(FColor(255, 255, 255, 255), 0.f, 0.f, 0.f, 0.f);
}
inline FVoxelColor TransparentSection()
{
	return FVoxelColor(FColor(0, 0, 0, 0), 0.f, 0.f, 0.f, 0.f);
}
