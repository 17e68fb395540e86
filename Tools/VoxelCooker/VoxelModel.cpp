/*
 * Builds voxel grids in memory: Reset fixes the size and starts one empty frame, AddColor hands
 * out palette indices, and Set and FillBox write those indices into a frame's cells.
 */
#include "VoxelModel.h"

void FVoxelModel::Reset(int32 InSizeX, int32 InSizeY, int32 InSizeZ, float InVoxelSize)
{
	SizeX = InSizeX;
	SizeY = InSizeY;
	SizeZ = InSizeZ;
	VoxelSize = InVoxelSize;
	Frames.Reset();
	// AddFrame sizes its cells from SizeX, SizeY and SizeZ, so these must be set first.
	AddFrame();
}

int32 FVoxelModel::AddFrame()
{
	TArray<uint8>& Cells = Frames.AddDefaulted_GetRef();
	Cells.Init(0, NumCells());
	return Frames.Num() - 1;
}

uint8 FVoxelModel::AddColor(char Symbol, const FColor& Color, float Roughness, float Specular, float Metallic, float Emissive)
{
	check(Palette.Num() < MaxPaletteEntries);
	FVoxelModelColor& Entry = Palette.AddDefaulted_GetRef();
	Entry.Symbol = Symbol;
	Entry.Color = FVoxelColor(Color, Metallic, Roughness, Specular, Emissive);
	// The count after adding is the array index plus 1: the first colour gets 1, because 0 marks
	// an empty cell.
	return uint8(Palette.Num());
}

void FVoxelModel::Set(int32 Frame, int32 X, int32 Y, int32 Z, uint8 Value)
{
	if (X >= 0 && X < SizeX && Y >= 0 && Y < SizeY && Z >= 0 && Z < SizeZ)
	{
		Frames[Frame][CellIndex(X, Y, Z)] = Value;
	}
}

void FVoxelModel::FillBox(int32 Frame, int32 MinX, int32 MinY, int32 MinZ, int32 MaxX, int32 MaxY, int32 MaxZ, uint8 Value)
{
	for (int32 Z = MinZ; Z <= MaxZ; ++Z)
	{
		for (int32 Y = MinY; Y <= MaxY; ++Y)
		{
			for (int32 X = MinX; X <= MaxX; ++X)
			{
				Set(Frame, X, Y, Z, Value);
			}
		}
	}
}
