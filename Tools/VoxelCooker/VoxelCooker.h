#pragma once

#include "CoreMinimal.h"
#include "VoxelModel.h"

class UObject;
class UVoxelAnimation;
class UVoxelMesh;

// What one cooked model made: its meshes (one per frame) and, for an animation, the animation asset
// that shows them. The objects live in their content packages ("/Game/Meshes/Dir/Name").
struct FCookedVoxelModel
{
	TArray<UVoxelMesh*> Meshes;
	UVoxelAnimation* Animation = nullptr;
	TArray<FString> SavedFiles; // relative to the project root, in the order written
};

// Turns voxel models into voxel mesh assets: the grid, sizes, palettes and used entries, one mesh
// section from the model's mesher, one material slot (none: the engine's default surface material)
// and the convex hull of the section's vertices. Positions are centimetres with the model's anchor
// point of the grid's box at the origin, plus its offset.
class FVoxelCooker
{
public:
	// Fills a new mesh (Outer, Name) from one frame of Model. Fails for an empty frame (there is nothing
	// to draw or collide) and for a hull that cannot be built.
	static UVoxelMesh* CookFrame(const FVoxelModel& Model, int32 Frame, UObject* Outer, FName Name, FString& OutError);

	// Cooks Model into the package PackageName ("/Game/Meshes/Props/Crate") and saves it: a single mesh
	// there, or for an animation the frames as PackageName_0, _1 ... and the animation at PackageName.
	// Nothing is saved unless every frame cooks. Assets larger than JsonSizeLimit as JSON text (a mesh
	// of more than about 500 vertices, as every character frame is) are saved as CBOR, which is about
	// half the size and loads about three times as fast.
	static bool CookAndSave(const FVoxelModel& Model, const FString& PackageName, FCookedVoxelModel& OutCooked, FString& OutError);

	// The package a model file under Content/Models cooks to: Content/Models/Props/Crate.vmodel is
	// "/Game/Meshes/Props/Crate". Fails for a file elsewhere or without the model extension.
	static bool PackageNameForModelFile(const FString& Filename, FString& OutPackageName, FString& OutError);

	static constexpr int32 JsonSizeLimit = 64 * 1024;
};
