#pragma once

#include "Voxels.h"
#include "UObject/Object.h"
#include "Physics/ConvexElem.h"
#include "RHI/RefCountPtr.h"
#include "VoxelColor.h"
#include "VoxelMeshSection.h"

#include <array>

class FVoxelMeshRenderData;
class UMaterialInterface;
class UVoxelMeshSocket;

// The built-in palette, indexed by palette index, each colour packed as 0xAABBGGRR (red in the lowest
// byte). Entry 0 is transparent black.
extern VOXELS_API const std::array<uint32, 256> DefaultVoxelPalette;

// A packed palette colour (red in bits 0-7, green 8-15, blue 16-23, alpha 24-31) with every channel c,
// alpha included, mapped to floor(c^3 / 255^2).
VOXELS_API FColor ConvertPaletteColor(uint32 PackedColor);

// The voxel model asset: a grid of 8-bit palette indices (0 empty) with its palettes, which only the
// meshing algorithms read, and the prebuilt sections, materials and convex hull that are drawn and
// collided. Saved and loaded as tagged properties: the property names are the asset format. The GPU
// copy of the default sections is made once, on the first render proxy that shows them, and shared by
// every proxy that shows the asset.
UCLASS()
class VOXELS_API UVoxelMesh : public UObject
{
	GENERATED_CLASS(UVoxelMesh, UObject)

public:
	UVoxelMesh() = default;
	~UVoxelMesh() override;

	// The palette entry of Index: the custom palette's (when asked for and present), else the imported
	// palette's, else the default palette's colour with material values 0. UseCustomPalette plays no part.
	FVoxelColor GetVoxelColor(uint8 Index, bool bUseCustomPalette) const;

	// Cell (X, Y, Z) lies at (Z * SizeY + Y) * SizeX + X: x fastest, z slowest.
	const TArray<uint8>& GetVoxels() const { return Voxels; }
	uint16 GetSizeX() const { return SizeX; }
	uint16 GetSizeY() const { return SizeY; }
	uint16 GetSizeZ() const { return SizeZ; }
	// Whether the grid holds exactly SizeX * SizeY * SizeZ cells, as every reader relies on.
	bool HasConsistentGrid() const { return Voxels.Num() == int32(SizeX) * int32(SizeY) * int32(SizeZ); }
	uint8 GetVoxel(int32 X, int32 Y, int32 Z) const { return Voxels[(Z * int32(SizeY) + Y) * int32(SizeX) + X]; }

	const TArray<UMaterialInterface*>& GetMaterials() const { return Materials; }
	const TArray<FVoxelMeshSection>& GetDefaultMeshSections() const { return DefaultMeshSections; }
	// The corners of the box round every vertex of DefaultMeshSections, made on the first call (an
	// animation shows each of its frames many times); false with no vertex at all.
	bool GetDefaultSectionsBox(FVector& OutMin, FVector& OutMax) const;
	const FKConvexElem& GetDefaultConvexHull() const { return DefaultConvexHull; }
	const FVector& GetRootAnchor() const { return RootAnchor; }
	const FVector& GetRootOffset() const { return RootOffset; }
	const TSet<uint8>& GetUsedPaletteEntries() const { return UsedPaletteEntries; }
	const TMap<uint8, FVoxelColor>& GetImportedPalette() const { return ImportedPalette; }

	// Authoring, for importers and tools (nothing in the game writes to a loaded mesh). SetGrid
	// refuses (returns false, changes nothing) a cell count other than InSizeX * InSizeY * InSizeZ.
	bool SetGrid(uint16 InSizeX, uint16 InSizeY, uint16 InSizeZ, TArray<uint8> InVoxels);
	void SetImportedPalette(TMap<uint8, FVoxelColor> InPalette) { ImportedPalette = MoveTemp(InPalette); }
	void SetUsedPaletteEntries(TSet<uint8> InEntries) { UsedPaletteEntries = MoveTemp(InEntries); }
	void SetMaterials(TArray<UMaterialInterface*> InMaterials) { Materials = MoveTemp(InMaterials); }
	// Proxies made before keep drawing the sections they were made with.
	void SetDefaultMeshSections(TArray<FVoxelMeshSection> InSections);
	void SetDefaultConvexHull(const FKConvexElem& InHull) { DefaultConvexHull = InHull; }
	void SetRootAnchor(const FVector& InAnchor) { RootAnchor = InAnchor; }
	void SetRootOffset(const FVector& InOffset) { RootOffset = InOffset; }

	// Game thread: the GPU copy of DefaultMeshSections that every render proxy showing this asset draws,
	// made (and its upload queued) on the first call. It lives as long as the asset and, after the asset
	// is collected, as long as a proxy still draws it; it is released on the rendering thread.
	FVoxelMeshRenderData* GetRenderData();

	void BeginDestroy() override;

	UPROPERTY() bool TrimEmptySpace = false;
	UPROPERTY() bool GenerateSimpleCollision = true;
	UPROPERTY() bool Destructible = true;
	UPROPERTY() bool PhysicalChunks = false;
	UPROPERTY() TArray<UVoxelMeshSocket*> Sockets;
	UPROPERTY() bool UseCustomPalette = false;
	UPROPERTY() TMap<uint8, FVoxelColor> CustomPalette;

private:
	UPROPERTY() TArray<uint8> Voxels;
	UPROPERTY() uint16 SizeX = 0;
	UPROPERTY() uint16 SizeY = 0;
	UPROPERTY() uint16 SizeZ = 0;
	UPROPERTY() TArray<UMaterialInterface*> Materials; // one per entry of DefaultMeshSections
	UPROPERTY() TArray<FVoxelMeshSection> DefaultMeshSections;
	UPROPERTY() FKConvexElem DefaultConvexHull;
	UPROPERTY() FVector RootAnchor = FVector(0.5f, 0.5f, 0.f);
	UPROPERTY() FVector RootOffset = FVector(0.f, 0.f, 0.f);
	UPROPERTY() TSet<uint8> UsedPaletteEntries;
	UPROPERTY() TMap<uint8, FVoxelColor> ImportedPalette;

	TRefCountPtr<FVoxelMeshRenderData> RenderData; // none until a proxy first shows the asset; not saved
	mutable FVector SectionsMin;                   // GetDefaultSectionsBox's answer, once made
	mutable FVector SectionsMax;
	mutable bool bSectionsBoxMade = false;
	mutable bool bSectionsHaveVertices = false;
};
