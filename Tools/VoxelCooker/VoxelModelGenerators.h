#pragma once

#include "CoreMinimal.h"
#include "VoxelModel.h"

// A built-in model and where its file goes below Content/Models ("Props/Crate" is
// Content/Models/Props/Crate.vmodel, which cooks to /Game/Meshes/Props/Crate).
struct FGeneratedVoxelModel
{
	FString RelativePath;
	FString Description;
	FVoxelModel Model;
};

// The demo content's models, drawn in code: floor tiles and a field, walls, a crate, a humanoid walk cycle
// and the bullets' tracers.
// The same calls always draw the same cells (patterns come from a fixed hash, not a random generator).
class FVoxelModelGenerators
{
public:
	static TArray<FGeneratedVoxelModel> All();

	// 400 x 400 cm tiles, 20 cm thick, whose top lies at z = 0 and whose centre is the origin.
	static FVoxelModel GrassFloorTile();
	static FVoxelModel StoneFloorTile();
	// A 2000 x 2000 cm grass field, 20 cm thick, its top at z = 0 and its centre the origin.
	static FVoxelModel GrassField();
	// A brick wall Length cells of 20 cm long (X), 40 cm thick and 240 cm high, standing on the origin.
	static FVoxelModel BrickWall(int32 Length = 20);
	// A 100 cm wooden crate standing on the origin.
	static FVoxelModel Crate();
	// A 180 cm figure facing +X, feet on the origin: four frames of a walk at 8 frames per second.
	static FVoxelModel HumanoidWalk();

	// A glowing streak Length cells long (X) and three across, its head's front face on the origin and
	// its tail trailing towards -X, centred on the X axis: the look of a bullet flying along +X. The head
	// (two cells) burns brightest; the last third of the tail thins to the middle cell.
	static FVoxelModel Tracer(const FColor& Head, const FColor& Body, const FColor& Tail, int32 Length, float VoxelSize);
};
