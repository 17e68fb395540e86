#include "OutsideFacesMeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelFaceMeshing.h"

#include <array>
#include <bit>

REGISTER_CLASS(UOutsideFacesMeshingAlgorithm, "/Script/Voxels")
{
}

namespace
{
// Bit F set: the cell across face F of the face table lies outside the grid or is empty.
FORCEINLINE uint32 OpenFaces(const uint8* Cell, int32 X, int32 Y, int32 Z, int32 SizeX, int32 SizeY, int32 SizeZ)
{
	const int32 Slice = SizeX * SizeY;
	return uint32(Y == 0 || Cell[-SizeX] == 0) | uint32(X + 1 >= SizeX || Cell[1] == 0) << 1 |
		uint32(Y + 1 >= SizeY || Cell[SizeX] == 0) << 2 | uint32(X == 0 || Cell[-1] == 0) << 3 |
		uint32(Z + 1 >= SizeZ || Cell[Slice] == 0) << 4 | uint32(Z == 0 || Cell[-Slice] == 0) << 5;
}

// The number of faces in each set of open faces (a table: the build targets CPUs without popcnt).
constexpr auto OpenFaceCounts = []
{
	std::array<uint8, 64> Counts{};
	for (uint32 Open = 0; Open < 64; ++Open)
	{
		Counts[Open] = uint8(std::popcount(Open));
	}
	return Counts;
}();

// Open[I]: whether cell I of Row is filled and has an empty neighbour in the row or in one of the four
// rows beside it (Below, Above: y - 1, y + 1; Under, Over: z - 1, z + 1), or lies at the row's end.
void FindOpenCells(const uint8* __restrict Row, const uint8* __restrict Below, const uint8* __restrict Above, const uint8* __restrict Under,
	const uint8* __restrict Over, int32 Count, uint8* __restrict Open)
{
	for (int32 I = 0; I < Count; ++I)
	{
		Open[I] = uint8((Below[I] == 0) | (Above[I] == 0) | (Under[I] == 0) | (Over[I] == 0));
	}
	for (int32 I = 1; I + 1 < Count; ++I)
	{
		Open[I] |= uint8((Row[I - 1] == 0) | (Row[I + 1] == 0));
	}
	Open[0] = 1;
	Open[Count - 1] = 1;
	for (int32 I = 0; I < Count; ++I)
	{
		Open[I] &= uint8(Row[I] != 0);
	}
}

// Appends the faces of the voxel at (X, Y, Z) whose bits are set in Open, in face table order.
void AddOpenFaces(FMeshData& Out, float VoxelSize, uint8 X, uint8 Y, uint8 Z, uint32 Open, const FVoxelColor& Color)
{
	static constexpr FVector2D CornerUVs[4] = {FVector2D(0.f, 0.f), FVector2D(1.f, 0.f), FVector2D(1.f, 1.f), FVector2D(0.f, 1.f)};
	if (Open == 0)
	{
		return;
	}
	// Each coordinate of a corner is the cell's or the next one's ([offset][axis]), made once per voxel.
	const float Coords[2][3] = {{float(X) * VoxelSize, float(Y) * VoxelSize, float(Z) * VoxelSize},
		{float(int32(X) + 1) * VoxelSize, float(int32(Y) + 1) * VoxelSize, float(int32(Z) + 1) * VoxelSize}};
	for (int32 F = 0; F < 6; ++F)
	{
		if (!(Open & (1u << F)))
		{
			continue;
		}
		const FVoxelFace& Face = VoxelFaces[F];
		const int32 Base = Out.VertexBuffer.AddUninitialized(4);
		FVoxelMeshVertex* Vertex = Out.VertexBuffer.GetData() + Base;
		for (int32 K = 0; K < 4; ++K)
		{
			const auto& Corner = Face.Corners[K];
			const FVector Position(Coords[Corner[0]][0], Coords[Corner[1]][1], Coords[Corner[2]][2]);
			::new (static_cast<void*>(Vertex + K)) FVoxelMeshVertex(
				Position, Face.Normal, Color.Color, Color.Metallic, Color.Roughness, Color.Specular, Color.Emissive, CornerUVs[K]);
		}
		AddFaceTriangles(Out.IndexBuffer, Base);
	}
}
} // namespace

void UOutsideFacesMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
	if (!Mesh)
	{
		return;
	}
	const int32 SizeX = Mesh->GetSizeX();
	const int32 SizeY = Mesh->GetSizeY();
	const int32 SizeZ = Mesh->GetSizeZ();
	const int32 Slice = SizeX * SizeY;
	// Rows beyond the grid read as empty.
	static constexpr uint8 EmptyRow[UMeshingAlgorithm::MaxCellsPerAxis] = {};
	const auto MarkOpenCells = [&](const uint8* Row, int32 Y, int32 Z, uint8* Open)
	{
		FindOpenCells(Row, Y > 0 ? Row - SizeX : EmptyRow, Y + 1 < SizeY ? Row + SizeX : EmptyRow, Z > 0 ? Row - Slice : EmptyRow,
			Z + 1 < SizeZ ? Row + Slice : EmptyRow, SizeX, Open);
	};
	// The voxels to mesh (x, y, z in bytes 0-2, open faces in byte 3) are gathered first with their face count,
	// so that the output grows once. A cell buried on all six sides appends nothing and is left out.
	TArray<uint32> Voxels;
	int32 Faces = 0;
	const uint8* Cells = Mesh->GetVoxels().GetData();
	ForEachSectionVoxel(
		*Mesh, SectionFilter,
		[&](uint8 X, uint8 Y, uint8 Z, const FVoxelColor&)
		{
			const uint32 Open = OpenFaces(Cells + (int32(Z) * SizeY + Y) * SizeX + X, X, Y, Z, SizeX, SizeY, SizeZ);
			Faces += OpenFaceCounts[Open];
			Voxels.Add(uint32(X) | uint32(Y) << 8 | uint32(Z) << 16 | Open << 24);
		},
		MarkOpenCells);
	Out.VertexBuffer.Reserve(Out.VertexBuffer.Num() + 4 * Faces);
	Out.IndexBuffer.Reserve(Out.IndexBuffer.Num() + 6 * Faces);
	FVoxelPaletteCache Palette(*Mesh);
	for (const uint32 Voxel : Voxels)
	{
		const uint8 X = uint8(Voxel);
		const uint8 Y = uint8(Voxel >> 8);
		const uint8 Z = uint8(Voxel >> 16);
		AddOpenFaces(Out, VoxelSize, X, Y, Z, Voxel >> 24, Palette.Get(Cells[(int32(Z) * SizeY + Y) * SizeX + X]));
	}
}

void UOutsideFacesMeshingAlgorithm::AddVoxel(UVoxelMesh* Mesh, FMeshData& Out, uint8 X, uint8 Y, uint8 Z, FVoxelColor Color)
{
	const int32 SizeX = Mesh->GetSizeX();
	const int32 SizeY = Mesh->GetSizeY();
	const int32 SizeZ = Mesh->GetSizeZ();
	const uint8* Cell = Mesh->GetVoxels().GetData() + (int32(Z) * SizeY + Y) * SizeX + X;
	AddOpenFaces(Out, VoxelSize, X, Y, Z, OpenFaces(Cell, X, Y, Z, SizeX, SizeY, SizeZ), Color);
}
