#pragma once

#include "CoreMinimal.h"
#include "VoxelColor.h"

// How a model's cells become triangles. Greedy merges equal faces into rectangles; OutsideFaces emits
// one quad per visible voxel face and carries each voxel's material values per quad.
enum class EVoxelModelMesher : uint8
{
	Greedy,
	OutsideFaces,
};

// One palette entry of a model: the character that stands for it in the layers, and its colour and
// material values. Entry i of a model's palette is palette index i + 1 in the cooked grid.
struct FVoxelModelColor
{
	char Symbol = 0;
	FVoxelColor Color;
};

// A voxel model as the cooker takes it: one grid size, a palette and one or more frames of cells.
// A model with an FPS is an animation whose frames become meshes of their own.
struct FVoxelModel
{
	static constexpr int32 MaxCellsPerAxis = 255; // the meshers' 8-bit cell coordinates
	static constexpr int32 MaxPaletteEntries = 255;

	int32 SizeX = 0;
	int32 SizeY = 0;
	int32 SizeZ = 0;
	float VoxelSize = 0.f;                     // centimetres per cell
	FVector Anchor = FVector(0.5f, 0.5f, 0.f); // point of the grid's box (fractions of its size) placed at the origin
	FVector Offset = FVector(0.f, 0.f, 0.f);   // centimetres added after the anchor
	EVoxelModelMesher Mesher = EVoxelModelMesher::Greedy;
	float FPS = 0.f; // 0: a single mesh; above 0: an animation of the frames
	TArray<FVoxelModelColor> Palette;
	TArray<TArray<uint8>> Frames; // palette indices (0 empty) at (z * SizeY + y) * SizeX + x

	bool IsAnimation() const { return FPS > 0.f; }
	int32 NumCells() const { return SizeX * SizeY * SizeZ; }
	int32 CellIndex(int32 X, int32 Y, int32 Z) const { return (Z * SizeY + Y) * SizeX + X; }

	// Sets the sizes and adds one empty frame.
	void Reset(int32 InSizeX, int32 InSizeY, int32 InSizeZ, float InVoxelSize);
	int32 AddFrame(); // a new empty frame; its index
	// Adds a palette entry and returns its palette index.
	uint8 AddColor(char Symbol, const FColor& Color, float Roughness = DefaultRoughness, float Specular = DefaultSpecular,
		float Metallic = 0.f, float Emissive = 0.f);
	// Sets cell (X, Y, Z) of a frame when it lies inside the grid; cells outside are ignored, so shapes
	// can be drawn without clipping them first.
	void Set(int32 Frame, int32 X, int32 Y, int32 Z, uint8 Value);
	void FillBox(int32 Frame, int32 MinX, int32 MinY, int32 MinZ, int32 MaxX, int32 MaxY, int32 MaxZ, uint8 Value); // inclusive

	// Material values a palette entry gets when the model names none: matte, like painted wood or stone.
	static constexpr float DefaultRoughness = 0.8f;
	static constexpr float DefaultSpecular = 0.3f;
};
