#include "GreedyMeshingAlgorithm.h"

#include "UObject/Reflection.h"
#include "VoxelMesh.h"

#include <cstring>

REGISTER_CLASS(UGreedyMeshingAlgorithm, "/Script/Voxels")
{
}

namespace
{
// The first index from I on whose element is not 0, or Count. Most of a mask is empty, so it is
// passed over four elements at a time.
FORCEINLINE int32 SkipEmpty(const int16* Row, int32 I, int32 Count)
{
	for (; I + 4 <= Count; I += 4)
	{
		uint64 Four;
		std::memcpy(&Four, Row + I, sizeof(Four));
		if (Four != 0)
		{
			break;
		}
	}
	while (I < Count && Row[I] == 0)
	{
		++I;
	}
	return I;
}

// Copies the x-fastest grid Cells into To laid out slice by slice along D, each slice v rows of u cells
// (u, v the next two axes after D). The loops run so that what is written stays in cache until full.
void CopySliceMajor(const uint8* Cells, const int32 (&Dims)[3], int32 D, uint8* To)
{
	const int32 SizeX = Dims[0];
	const int32 SizeY = Dims[1];
	const int32 SizeZ = Dims[2];
	if (D == 0)
	{
		// To[x][z][y]: x a few columns at a time, so that each pass fills whole rows of To.
		constexpr int32 Columns = 8;
		for (int32 Z = 0; Z < SizeZ; ++Z)
		{
			for (int32 X0 = 0; X0 < SizeX; X0 += Columns)
			{
				const int32 X1 = FMath::Min(X0 + Columns, SizeX);
				for (int32 Y = 0; Y < SizeY; ++Y)
				{
					const uint8* Row = Cells + (Z * SizeY + Y) * SizeX;
					for (int32 X = X0; X < X1; ++X)
					{
						To[(X * SizeZ + Z) * SizeY + Y] = Row[X];
					}
				}
			}
		}
		return;
	}
	// D == 1, To[y][x][z]: one slice of To at a time.
	for (int32 Y = 0; Y < SizeY; ++Y)
	{
		uint8* const Slice = To + Y * SizeX * SizeZ;
		for (int32 Z = 0; Z < SizeZ; ++Z)
		{
			const uint8* Row = Cells + (Z * SizeY + Y) * SizeX;
			for (int32 X = 0; X < SizeX; ++X)
			{
				Slice[X * SizeZ + Z] = Row[X];
			}
		}
	}
}
} // namespace

void UGreedyMeshingAlgorithm::GenerateMesh(UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
	if (!Mesh || !CanMesh(*Mesh))
	{
		return;
	}
	for (int32 D = 0; D < 3; ++D)
	{
		MeshAxis(D, Mesh, SectionFilter, Out);
	}
}

void UGreedyMeshingAlgorithm::MeshAxis(int32 D, UVoxelMesh* Mesh, const FVoxelColor& SectionFilter, FMeshData& Out)
{
	(void)SectionFilter;
	if (!Mesh || !CanMesh(*Mesh))
	{
		return;
	}
	const int32 U = (D + 1) % 3;
	const int32 V = (D + 2) % 3;
	const int32 Dims[3] = {Mesh->GetSizeX(), Mesh->GetSizeY(), Mesh->GetSizeZ()};
	const int32 Strides[3] = {1, Dims[0], Dims[0] * Dims[1]};
	const uint8* Cells = Mesh->GetVoxels().GetData();

	FVoxelPaletteCache Palette(*Mesh);
	bool bFilled[256];
	bool bFilledIsNonZero = true;
	for (int32 Value = 0; Value < 256; ++Value)
	{
		bFilled[Value] = Palette.IsFilled(uint8(Value));
		bFilledIsNonZero = bFilledIsNonZero && bFilled[Value] == (Value != 0);
	}
	// Values with an empty palette entry read as 0, so that a mask element needs no lookups. With the
	// default palette the grid is that already. (A palette that fills value 0 takes the lookups.)
	TArray<uint8> FilledValues;
	const uint8* Source = Cells;
	if (!bFilledIsNonZero && !bFilled[0])
	{
		FilledValues.SetNumUninitialized(Dims[0] * Dims[1] * Dims[2]);
		for (int32 I = 0; I < FilledValues.Num(); ++I)
		{
			FilledValues.GetData()[I] = bFilled[Cells[I]] ? Cells[I] : 0;
		}
		Source = FilledValues.GetData();
	}
	const bool bLookups = bFilled[0];

	// 0: no face; +v: the filled cell (value v) lies above the plane and the face looks down the axis;
	// -v: it lies below and the face looks up. Every slice writes every element before reading it.
	const int32 DimU = Dims[U];
	const int32 DimV = Dims[V];
	const int32 Plane = DimU * DimV;
	TArray<int16> MaskStorage;
	MaskStorage.SetNumUninitialized(Plane);
	int16* const Mask = MaskStorage.GetData();
	// Without lookups the grid is copied once so that each slice is one run laid out like the mask
	// (v rows of u cells): the slices are then read in order, not across the grid.
	TArray<uint8> SlicedStorage;
	const uint8* Sliced = Source;
	if (!bLookups && D != 2)
	{
		SlicedStorage.SetNumUninitialized(Plane * Dims[D]);
		CopySliceMajor(Source, Dims, D, SlicedStorage.GetData());
		Sliced = SlicedStorage.GetData();
	}
	for (int32 Slice = -1; Slice < Dims[D];)
	{
		const bool bHasLow = Slice >= 0;
		const bool bHasHigh = Slice < Dims[D] - 1;
		if (!bLookups)
		{
			// Cells outside the grid (below the first slice, above the last) read as value 0.
			const uint8* Low = bHasLow ? Sliced + Slice * Plane : nullptr;
			const uint8* High = bHasHigh ? Sliced + (Slice + 1) * Plane : nullptr;
			if (bHasLow && bHasHigh)
			{
				for (int32 K = 0; K < Plane; ++K)
				{
					const int32 A = Low[K];
					const int32 B = High[K];
					Mask[K] = int16((A == 0) * B - (B == 0) * A);
				}
			}
			else if (bHasHigh)
			{
				for (int32 K = 0; K < Plane; ++K)
				{
					Mask[K] = int16(High[K]);
				}
			}
			else if (bHasLow)
			{
				for (int32 K = 0; K < Plane; ++K)
				{
					Mask[K] = int16(-int32(Low[K]));
				}
			}
			else
			{
				std::memset(Mask, 0, sizeof(int16) * Plane); // an axis without cells
			}
		}
		else
		{
			const int32 StepU = Strides[U];
			const int32 StepD = Strides[D];
			int16* Element = Mask;
			for (int32 J = 0; J < DimV; ++J)
			{
				const int32 RowBase = Slice * StepD + J * Strides[V];
				for (int32 I = 0; I < DimU; ++I, ++Element)
				{
					const int32 A = bHasLow ? Cells[RowBase + I * StepU] : 0;
					const int32 B = bHasHigh ? Cells[RowBase + I * StepU + StepD] : 0;
					const int32 OnlyA = bFilled[A] & !bFilled[B];
					const int32 OnlyB = bFilled[B] & !bFilled[A];
					*Element = int16(OnlyB * B - OnlyA * A);
				}
			}
		}

		++Slice; // the quads of this mask lie in the plane Slice along D

		for (int32 J = 0; J < DimV; ++J)
		{
			int16* const Row = Mask + J * DimU;
			for (int32 I = 0;;)
			{
				I = SkipEmpty(Row, I, DimU);
				if (I == DimU)
				{
					break;
				}
				const int16 C = Row[I];
				int32 W = 1;
				while (I + W < DimU && Row[I + W] == C)
				{
					++W;
				}
				int32 H = 1;
				for (; J + H < DimV; ++H)
				{
					const int16* Next = Row + H * DimU + I;
					int32 K = 0;
					while (K < W && Next[K] == C)
					{
						++K;
					}
					if (K < W)
					{
						break;
					}
				}

				int32 Corner[3];
				Corner[D] = Slice;
				Corner[U] = I;
				Corner[V] = J;
				int32 Extent[3];
				Extent[D] = 0;
				Extent[U] = W;
				Extent[V] = H;
				AddQuad(Mesh, Out, uint8(Corner[0]), uint8(Corner[1]), uint8(Corner[2]), Extent[0], Extent[1], Extent[2],
					Palette.Get(uint8(C < 0 ? -C : C)), C < 0);

				for (int32 L = 0; L < H; ++L)
				{
					int16* Cleared = Row + L * DimU + I;
					for (int32 K = 0; K < W; ++K)
					{
						Cleared[K] = 0;
					}
				}
				I += W;
			}
		}
	}
}

void UGreedyMeshingAlgorithm::AddQuad(
	UVoxelMesh* Mesh, FMeshData& Out, uint8 X, uint8 Y, uint8 Z, int32 EX, int32 EY, int32 EZ, FVoxelColor Color, bool bBackFace)
{
	(void)Mesh;
	const int32 Extents[3] = {EX, EY, EZ};
	const int32 Plane = EX == 0 ? 0 : (EY == 0 ? 1 : 2);
	const int32 U = (Plane + 1) % 3;
	const int32 V = (Plane + 2) % 3;

	FVector Normal(0.f, 0.f, 0.f);
	Normal[Plane] = bBackFace ? 1.f : -1.f;

	const int32 Base = Out.VertexBuffer.AddUninitialized(4);
	FVoxelMeshVertex* Vertex = Out.VertexBuffer.GetData() + Base;
	const uint8 Corner[3] = {X, Y, Z};
	for (int32 K = 0; K < 4; ++K)
	{
		// Corner, + u extent, + v extent, + both; coordinates are summed as 8-bit values.
		uint8 Cell[3] = {Corner[0], Corner[1], Corner[2]};
		Cell[U] = uint8(Cell[U] + ((K & 1) ? Extents[U] : 0));
		Cell[V] = uint8(Cell[V] + ((K & 2) ? Extents[V] : 0));
		const FVector Position(GridOrigin.X + float(Cell[0]) * GridScale, GridOrigin.Y + float(Cell[1]) * GridScale,
			GridOrigin.Z + float(Cell[2]) * GridScale);
		::new (static_cast<void*>(Vertex + K)) FVoxelMeshVertex(
			Position, Normal, Color.Color, Color.Metallic, Color.Roughness, Color.Specular, Color.Emissive, FVector2D(0.f, 0.f));
	}
	const int32 Front[6] = {Base, Base + 1, Base + 2, Base + 2, Base + 1, Base + 3};
	const int32 Back[6] = {Base, Base + 2, Base + 1, Base + 2, Base + 3, Base + 1};
	const int32 First = Out.IndexBuffer.AddUninitialized(6);
	int32* Index = Out.IndexBuffer.GetData() + First;
	for (int32 K = 0; K < 6; ++K)
	{
		Index[K] = bBackFace ? Back[K] : Front[K];
	}
}
