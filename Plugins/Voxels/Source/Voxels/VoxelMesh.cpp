/*
 * Supplies the built-in palette, the property registration and the less trivial methods of the
 * voxel mesh asset. A colour lookup falls through from the custom to the imported to the built-in
 * palette. Two results derive from the default sections and are made on first request: the box
 * round their vertices and their GPU copy. SetDefaultMeshSections discards both, so the next
 * request builds them from the new sections.
 */
#include "VoxelMesh.h"

#include "Materials/MaterialInterface.h"
#include "UObject/MapProperty.h"
#include "UObject/Reflection.h"
#include "VoxelMeshRenderData.h"
#include "VoxelMeshSocket.h"

namespace
{
// Entries 1-215: a 6 x 6 x 6 colour cube without black, red slowest, each level L giving FF - 33 * L;
// then ramps of red, green, blue and grey through EE, DD, BB, AA, 88, 77, 55, 44, 22, 11.
constexpr std::array<uint32, 256> MakeDefaultPalette()
{
	std::array<uint32, 256> Palette{};
	const auto Pack = [](uint32 R, uint32 G, uint32 B) { return 0xFF000000u | (B << 16) | (G << 8) | R; };
	// K is a three-digit base-6 number, one digit per channel. It stops at 214 (digits 5, 5, 4:
	// only blue 33 left, entry 215), because 215 would be the black corner. K = 0 gives white in
	// entry 1.
	for (uint32 K = 0; K < 215; ++K)
	{
		Palette[1 + K] = Pack(0xFF - 0x33 * (K / 36), 0xFF - 0x33 * ((K / 6) % 6), 0xFF - 0x33 * (K % 6));
	}
	constexpr uint32 Ramp[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
	for (uint32 I = 0; I < 10; ++I)
	{
		// The four ramps take 216-225, 226-235, 236-245 and 246-255, which fills the table exactly
		// to its end.
		Palette[216 + I] = Pack(Ramp[I], 0, 0);
		Palette[226 + I] = Pack(0, Ramp[I], 0);
		Palette[236 + I] = Pack(0, 0, Ramp[I]);
		Palette[246 + I] = Pack(Ramp[I], Ramp[I], Ramp[I]);
	}
	return Palette;
}

} // namespace

const std::array<uint32, 256> DefaultVoxelPalette = MakeDefaultPalette();

FColor ConvertPaletteColor(uint32 PackedColor)
{
	// 255 cubed is 16581375, which fits uint32. The ends 0 and 255 map to themselves, while 0x80
	// becomes 2097152 / 65025 = 32.
	const auto Curve = [](uint32 C) { return uint8(C * C * C / 65025u); };
	return FColor(
		Curve(PackedColor & 0xFF), Curve((PackedColor >> 8) & 0xFF), Curve((PackedColor >> 16) & 0xFF), Curve((PackedColor >> 24) & 0xFF));
}

REGISTER_CLASS(UVoxelMesh, "/Script/Voxels", CLASS_RequiredAPI)
{
	const EPropertyFlags Editable = CPF_Edit | CPF_BlueprintVisible | CPF_BlueprintReadOnly;
	Builder.Property(TEXT("TrimEmptySpace"), &UVoxelMesh::TrimEmptySpace, Editable);
	Builder.Property(TEXT("GenerateSimpleCollision"), &UVoxelMesh::GenerateSimpleCollision, Editable);
	Builder.Property(TEXT("Destructible"), &UVoxelMesh::Destructible);
	Builder.Property(TEXT("PhysicalChunks"), &UVoxelMesh::PhysicalChunks);
	Builder.Property(TEXT("Sockets"), &UVoxelMesh::Sockets);
	Builder.Property(TEXT("UseCustomPalette"), &UVoxelMesh::UseCustomPalette, Editable);
	if (UMapProperty* Map = static_cast<UMapProperty*>(Builder.Property(TEXT("CustomPalette"), &UVoxelMesh::CustomPalette, Editable)))
	{
		// Key and value are properties of their own, so the map's edit flag does not reach them.
		Map->KeyProp->PropertyFlags |= CPF_Edit;
		Map->ValueProp->PropertyFlags |= CPF_Edit;
	}
	Builder.Property(TEXT("Voxels"), &UVoxelMesh::Voxels, CPF_Private);
	Builder.Property(TEXT("SizeX"), &UVoxelMesh::SizeX, CPF_Private);
	Builder.Property(TEXT("SizeY"), &UVoxelMesh::SizeY, CPF_Private);
	Builder.Property(TEXT("SizeZ"), &UVoxelMesh::SizeZ, CPF_Private);
	Builder.Property(TEXT("Materials"), &UVoxelMesh::Materials, CPF_Private);
	Builder.Property(TEXT("DefaultMeshSections"), &UVoxelMesh::DefaultMeshSections, CPF_Private);
	Builder.Property(TEXT("DefaultConvexHull"), &UVoxelMesh::DefaultConvexHull, CPF_Private);
	Builder.Property(TEXT("RootAnchor"), &UVoxelMesh::RootAnchor, CPF_Edit | CPF_Private);
	Builder.Property(TEXT("RootOffset"), &UVoxelMesh::RootOffset, CPF_Edit | CPF_Private);
	Builder.Property(TEXT("UsedPaletteEntries"), &UVoxelMesh::UsedPaletteEntries, CPF_Private);
	Builder.Property(TEXT("ImportedPalette"), &UVoxelMesh::ImportedPalette, CPF_Private);
}

FVoxelColor UVoxelMesh::GetVoxelColor(uint8 Index, bool bUseCustomPalette) const
{
	if (bUseCustomPalette)
	{
		if (const FVoxelColor* Custom = CustomPalette.Find(Index))
		{
			return *Custom;
		}
	}
	if (const FVoxelColor* Imported = ImportedPalette.Find(Index))
	{
		return *Imported;
	}
	// Index is 8 bits wide, so it cannot pass the end of the 256 entries.
	return FVoxelColor(ConvertPaletteColor(DefaultVoxelPalette[Index]), 0.f, 0.f, 0.f, 0.f);
}

bool UVoxelMesh::SetGrid(uint16 InSizeX, uint16 InSizeY, uint16 InSizeZ, TArray<uint8> InVoxels)
{
	// Checked before any member is written, so a refused call leaves the old sizes and cells
	// matching each other. A 2 x 3 x 4 grid needs exactly 24 cells.
	if (InVoxels.Num() != int32(InSizeX) * int32(InSizeY) * int32(InSizeZ))
	{
		return false;
	}
	SizeX = InSizeX;
	SizeY = InSizeY;
	SizeZ = InSizeZ;
	Voxels = MoveTemp(InVoxels);
	return true;
}

// Defined here because destroying RenderData needs the full type, which the header only declares.
UVoxelMesh::~UVoxelMesh() = default;

void UVoxelMesh::SetDefaultMeshSections(TArray<FVoxelMeshSection> InSections)
{
	DefaultMeshSections = MoveTemp(InSections);
	RenderData.SafeRelease();
	bSectionsBoxMade = false;
}

bool UVoxelMesh::GetDefaultSectionsBox(FVector& OutMin, FVector& OutMax) const
{
	if (!bSectionsBoxMade)
	{
		// The answer is kept even when there is no vertex, so empty sections are not scanned
		// again. Callers must test the result before using the corners.
		bSectionsHaveVertices = FVoxelMeshSection::GetVerticesBox(DefaultMeshSections, SectionsMin, SectionsMax);
		bSectionsBoxMade = true;
	}
	OutMin = SectionsMin;
	OutMax = SectionsMax;
	return bSectionsHaveVertices;
}

FVoxelMeshRenderData* UVoxelMesh::GetRenderData()
{
	if (!RenderData)
	{
		// The new data starts with no references; this assignment takes the first. The caller gets
		// a plain pointer and needs its own reference to outlast a change of sections.
		RenderData = new FVoxelMeshRenderData(DefaultMeshSections);
	}
	return RenderData;
}

void UVoxelMesh::BeginDestroy()
{
	Super::BeginDestroy();
	// Proxies that still draw the sections hold their own references.
	RenderData.SafeRelease();
}
