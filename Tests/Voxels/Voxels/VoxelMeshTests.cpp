/*
 * Pins down the data side of the voxel mesh plugin: palette lookup and colour conversion, struct
 * defaults, the voxel grid, socket loading and the reflected classes and properties. Most tests
 * compare a table of inputs with literal results, so a change in behaviour shows up as a named
 * row. The reflection tests read the registered classes themselves, because property names, order
 * and flags are what saved assets rely on.
 */
#include "AllFacesMeshingAlgorithm.h"
#include "AllFacesWithAnimMeshingAlgorithm.h"
#include "ConvexHullAlgorithm.h"
#include "DummyObject.h"
#include "GreedyMeshingAlgorithm.h"
#include "MeshData.h"
#include "MeshingAlgorithm.h"
#include "OutsideFacesMeshingAlgorithm.h"
#include "QuickHullAlgorithm.h"
#include "Serialization/Archive.h"
#include "UObject/Class.h"
#include "UObject/MapProperty.h"
#include "VoxelMesh.h"
#include "VoxelMeshSocket.h"
#include "VoxelTestMeshes.h"

#include <gtest/gtest.h>

namespace
{
// Adds nothing to VoxelTest but a suite name. Tests that create objects or look at classes use it,
// while tests on plain values and structs use TEST alone.
class VoxelMeshData : public VoxelTest
{
};
} // namespace

TEST(VoxelPalette, DefaultPaletteIsTheColourCubeThenFourRamps)
{
	const struct
	{
		// Red is the lowest byte and alpha the highest. In the cube, blue moves with each entry,
		// green with every 6th and red with every 36th, so entries 2, 7 and 37 each lower one
		// channel from FF to CC. The cube ends at 215, followed by ramps of ten in red, green,
		// blue and grey.
		int Index;
		uint32 Packed;
	} Rows[] = {{0, 0x00000000}, {1, 0xFFFFFFFF}, {2, 0xFFCCFFFF}, {7, 0xFFFFCCFF}, {37, 0xFFFFFFCC}, {214, 0xFF660000}, {215, 0xFF330000},
		{216, 0xFF0000EE}, {225, 0xFF000011}, {226, 0xFF00EE00}, {236, 0xFFEE0000}, {246, 0xFFEEEEEE}, {255, 0xFF111111}};
	for (const auto& Row : Rows)
	{
		EXPECT_EQ(DefaultVoxelPalette[size_t(Row.Index)], Row.Packed) << "entry " << Row.Index;
	}
	// Starts at 1 because entry 0, the empty voxel, is fully transparent and is the one entry
	// allowed to be zero.
	for (int Index = 1; Index < 256; ++Index)
	{
		EXPECT_EQ(DefaultVoxelPalette[size_t(Index)] >> 24, 0xFFu) << "entry " << Index;
		EXPECT_NE(DefaultVoxelPalette[size_t(Index)] & 0xFFFFFF, 0u) << "entry " << Index; // black is not in it
	}
}

TEST(VoxelPalette, ConvertPaletteColorMapsEveryChannelThroughTheCubeCurve)
{
	const struct
	{
		uint8 Channel;
		// The channel as a fraction of 255 is cubed, scaled back and rounded down: 0xCC is 0.8,
		// whose cube 0.512 times 255 is 130.56, which gives 130. Values as low as 0x22 end at 0.
		uint8 Result;
	} Levels[] = {{0xFF, 255}, {0xEE, 207}, {0xDD, 165}, {0xCC, 130}, {0xBB, 100}, {0xAA, 75}, {0x99, 55}, {0x00, 0}, {0x88, 38},
		{0x80, 32}, {0x77, 25}, {0x66, 16}, {0x55, 9}, {0x44, 4}, {0x33, 2}, {0x22, 0}, {0x11, 0}};
	for (const auto& Level : Levels)
	{
		const uint32 C = Level.Channel;
		// The same value goes into all four bytes, so alpha is shown to pass through the curve
		// like the colour channels.
		EXPECT_EQ(ConvertPaletteColor(C | (C << 8) | (C << 16) | (C << 24)), FColor(Level.Result, Level.Result, Level.Result, Level.Result))
			<< "channel " << int(C);
	}
	// Four different channels show the byte order: 0x11 is red and gives 0, 0x33 is green and
	// gives 2, 0xFF is blue and gives 255, 0x80 is alpha and gives 32.
	EXPECT_EQ(ConvertPaletteColor(0x80FF3311), FColor(0, 2, 255, 32));
}

TEST_F(VoxelMeshData, GetVoxelColorPrefersTheCustomThenTheImportedThenTheDefaultPalette)
{
	UVoxelMesh* Mesh = NewObject<UVoxelMesh>();
	const FVoxelColor Custom(FColor(1, 2, 3, 4), 0.1f, 0.2f, 0.3f, 0.4f);
	const FVoxelColor Imported(FColor(5, 6, 7, 8), 0.5f, 0.6f, 0.7f, 0.8f);
	Mesh->CustomPalette.Add(30, Custom);
	// Entry 30 is in both palettes and 31 in the custom one only. Asking for 31 without the custom
	// palette therefore has to go past the imported one to the default.
	Mesh->CustomPalette.Add(31, Custom);
	TMap<uint8, FVoxelColor> Import;
	Import.Add(30, Imported);
	Mesh->SetImportedPalette(Import);
	// The material values are compared exactly, which works because they are stored and returned
	// without any arithmetic.
	const auto Same = [](const FVoxelColor& A, const FVoxelColor& B)
	{
		return A.Color == B.Color && A.Metallic == B.Metallic && A.Roughness == B.Roughness && A.Specular == B.Specular &&
			A.Emissive == B.Emissive;
	};
	// Rows below 30 and above 31 are in neither added palette, so they show the converted default
	// with all material values zero. Entry 2 is packed as 0xFFCCFFFF, and its blue 0xCC becomes
	// 130.
	const struct
	{
		uint8 Index;
		bool bUseCustom;
		FVoxelColor Expected;
	} Cases[] = {
		{30, true, Custom},
		{30, false, Imported},
		{31, false, FVoxelColor(ConvertPaletteColor(DefaultVoxelPalette[31]), 0.f, 0.f, 0.f, 0.f)},
		{0, true, FVoxelColor(FColor(0, 0, 0, 0), 0.f, 0.f, 0.f, 0.f)},
		{1, true, FVoxelColor(FColor(255, 255, 255, 255), 0.f, 0.f, 0.f, 0.f)},
		{2, true, FVoxelColor(FColor(255, 255, 130, 255), 0.f, 0.f, 0.f, 0.f)},
		{216, true, FVoxelColor(FColor(207, 0, 0, 255), 0.f, 0.f, 0.f, 0.f)},
		{255, true, FVoxelColor(FColor(0, 0, 0, 255), 0.f, 0.f, 0.f, 0.f)},
	};
	for (const bool bAssetFlag : {false, true})
	{
		Mesh->UseCustomPalette = bAssetFlag; // plays no part in the lookup
		for (const auto& Case : Cases)
		{
			EXPECT_TRUE(Same(Mesh->GetVoxelColor(Case.Index, Case.bUseCustom), Case.Expected))
				<< "index " << int(Case.Index) << (Case.bUseCustom ? " with" : " without") << " the custom palette";
		}
	}
}

TEST(VoxelMeshStructs, DefaultsAreTheDocumentedOnes)
{
	const FVoxelMeshSection Section;
	EXPECT_TRUE(Section.bEnableCollision);
	EXPECT_TRUE(Section.bSectionVisible);
	// A new section's box is marked invalid, which keeps its zero corners from counting as a real
	// point at the origin.
	EXPECT_FALSE(Section.SectionLocalBox.IsValid);
	EXPECT_EQ(Section.SectionLocalBox.Min, FVector(0, 0, 0));
	EXPECT_EQ(Section.SectionLocalBox.Max, FVector(0, 0, 0));

	const FVoxelMeshVertex Vertex;
	EXPECT_EQ(Vertex.Position, FVector(0, 0, 0));
	EXPECT_EQ(Vertex.Normal, FVector(0, 0, 1));
	EXPECT_EQ(Vertex.Tangent.TangentX, FVector(1, 0, 0));
	EXPECT_FALSE(Vertex.Tangent.bFlipTangentY);
	EXPECT_EQ(Vertex.Color, FColor(255, 255, 255, 255));

	const FVoxelColor Color;
	EXPECT_EQ(Color.Color, FColor(0, 0, 0, 0));
	EXPECT_EQ(Color.Metallic + Color.Roughness + Color.Specular + Color.Emissive, 0.f);

	// The material constructor spreads four values over UV1 and UV2 as (A, C) and (B, D).
	const FVoxelMeshVertex Material(FVector(1, 2, 3), FVector(0, 1, 0), FColor(9, 8, 7, 6), 1.f, 2.f, 3.f, 4.f, FVector2D(5, 6));
	EXPECT_EQ(Material.UV0, FVector2D(5, 6));
	EXPECT_EQ(Material.UV1, FVector2D(1, 3));
	EXPECT_EQ(Material.UV2, FVector2D(2, 4));
	// This constructor takes no tangent, so the default one along X stays.
	EXPECT_EQ(Material.Tangent.TangentX, FVector(1, 0, 0));
}

TEST_F(VoxelMeshData, SetGridRefusesACellCountOtherThanTheProductOfTheSizes)
{
	UVoxelMesh* Mesh = MakeVoxelMesh(2, 3, 4, {{1, 2, 3, 9}});
	EXPECT_EQ(Mesh->GetVoxel(1, 2, 3), 9);
	// Cells run along X first, then Y, then Z, so the index is (Z * SizeY + Y) * SizeX + X. For
	// (1, 2, 3) that is (3 * 3 + 2) * 2 + 1 = 23, the last of 24 cells.
	EXPECT_EQ(Mesh->GetVoxels()[(3 * 3 + 2) * 2 + 1], 9);
	TArray<uint8> Short;
	// One cell fewer than 2 * 3 * 4 = 24.
	Short.Init(1, 23);
	EXPECT_FALSE(Mesh->SetGrid(2, 3, 4, Short));
	// A refused grid must leave the old sizes and cells as they were, not half replaced.
	EXPECT_EQ(Mesh->GetSizeZ(), 4);
	EXPECT_EQ(Mesh->GetVoxels().Num(), 24);
	EXPECT_TRUE(Mesh->HasConsistentGrid());
}

TEST_F(VoxelMeshData, SocketDataFromBeforeFrameworkVersion3LoadsWithUnitScale)
{
	const struct
	{
		// False stands for an archive that has no entry for this version at all, which must count
		// as older than 3.
		bool bRecorded;
		int32 Version;
		FVector Expected;
	} Cases[] = {{false, 0, FVector(1, 1, 1)}, {true, 2, FVector(1, 1, 1)}, {true, 3, FVector(2, 3, 4)}, {true, 5, FVector(2, 3, 4)}};
	for (const auto& Case : Cases)
	{
		UVoxelMeshSocket* Socket = NewObject<UVoxelMeshSocket>();
		// The bare archive delivers no data, so this value plays the part of the loaded scale. It
		// survives from version 3 on and is reset to one below that.
		Socket->RelativeScale = FVector(2, 3, 4);
		FArchive Ar;
		Ar.SetIsLoading(true);
		if (Case.bRecorded)
		{
			Ar.SetCustomVersion(FFrameworkObjectVersion::GUID, Case.Version, FName(TEXT("Dev-Framework")));
		}
		Socket->Serialize(Ar);
		EXPECT_EQ(Socket->RelativeScale, Case.Expected) << "version " << Case.Version;
	}
	// Saving must leave the scale alone even though this archive has no version recorded, since
	// the reset is meant for loading.
	UVoxelMeshSocket* Saved = NewObject<UVoxelMeshSocket>();
	Saved->RelativeScale = FVector(2, 3, 4);
	FArchive Saving;
	Saving.SetIsSaving(true);
	Saved->Serialize(Saving);
	EXPECT_EQ(Saved->RelativeScale, FVector(2, 3, 4));
}

TEST_F(VoxelMeshData, ThePackageRegistersEveryClassWithItsBaseAndExport)
{
	const struct
	{
		UClass* Class;
		UClass* Super;
		// Whether the class carries the flag for being exported whole from its module; of those
		// listed, just the mesh and its socket do.
		bool bExported;
	} Classes[] = {
		{UVoxelMesh::StaticClass(), UObject::StaticClass(), true},
		{UVoxelMeshSocket::StaticClass(), UObject::StaticClass(), true},
		{UDummyObject::StaticClass(), UObject::StaticClass(), false},
		{UMeshingAlgorithm::StaticClass(), UObject::StaticClass(), false},
		{UAllFacesMeshingAlgorithm::StaticClass(), UMeshingAlgorithm::StaticClass(), false},
		{UAllFacesWithAnimMeshingAlgorithm::StaticClass(), UMeshingAlgorithm::StaticClass(), false},
		{UOutsideFacesMeshingAlgorithm::StaticClass(), UMeshingAlgorithm::StaticClass(), false},
		{UGreedyMeshingAlgorithm::StaticClass(), UMeshingAlgorithm::StaticClass(), false},
		{UConvexHullAlgorithm::StaticClass(), UObject::StaticClass(), false},
		{UQuickHullAlgorithm::StaticClass(), UConvexHullAlgorithm::StaticClass(), false},
	};
	for (const auto& Entry : Classes)
	{
		SCOPED_TRACE(*Entry.Class->GetName());
		EXPECT_EQ(Entry.Class->GetSuperClass(), Entry.Super);
		EXPECT_EQ(Entry.Class->HasAnyClassFlags(CLASS_RequiredAPI), Entry.bExported);
		EXPECT_TRUE(Entry.Class->HasAnyClassFlags(CLASS_Native));
		// The outermost object is the script package. Its path is part of how assets refer to a
		// class, so it has to stay the same.
		EXPECT_EQ(Entry.Class->GetOutermost()->GetName(), FString(TEXT("/Script/Voxels")));
	}
	for (UScriptStruct* Struct : {FMeshData::StaticStruct(), FVoxelColor::StaticStruct(), FVoxelMeshSection::StaticStruct(),
			 FVoxelMeshTangent::StaticStruct(), FVoxelMeshVertex::StaticStruct()})
	{
		EXPECT_EQ(Struct->GetOutermost()->GetName(), FString(TEXT("/Script/Voxels"))) << *Struct->GetName();
	}
}

// The reflected names are the asset format, so they are checked name by name, in declaration order.
TEST_F(VoxelMeshData, VoxelMeshPropertiesKeepTheirAssetNamesOrderAndAccess)
{
	const struct
	{
		const TCHAR* Name;
		bool bEditable;
		bool bPrivate;
	} Expected[] = {
		{TEXT("TrimEmptySpace"), true, false},
		{TEXT("GenerateSimpleCollision"), true, false},
		{TEXT("Destructible"), false, false},
		{TEXT("PhysicalChunks"), false, false},
		{TEXT("Sockets"), false, false},
		{TEXT("UseCustomPalette"), true, false},
		{TEXT("CustomPalette"), true, false},
		{TEXT("Voxels"), false, true},
		{TEXT("SizeX"), false, true},
		{TEXT("SizeY"), false, true},
		{TEXT("SizeZ"), false, true},
		{TEXT("Materials"), false, true},
		{TEXT("DefaultMeshSections"), false, true},
		{TEXT("DefaultConvexHull"), false, true},
		{TEXT("RootAnchor"), true, true},
		{TEXT("RootOffset"), true, true},
		{TEXT("UsedPaletteEntries"), false, true},
		{TEXT("ImportedPalette"), false, true},
	};
	TArray<UProperty*> Own;
	for (UProperty* Property : UVoxelMesh::StaticClass()->GetProperties())
	{
		// Properties inherited from a base class have that class as their outer and are left out,
		// so the table lists just what UVoxelMesh declares itself.
		if (Property->GetOuter() == UVoxelMesh::StaticClass())
		{
			Own.Add(Property);
		}
	}
	// The counts have to match before the loop indexes both lists together. A property that is
	// added or removed fails here.
	ASSERT_EQ(Own.Num(), int32(sizeof(Expected) / sizeof(Expected[0])));
	for (int32 I = 0; I < Own.Num(); ++I)
	{
		EXPECT_EQ(Own[I]->GetName(), FString(Expected[I].Name));
		EXPECT_EQ(Own[I]->HasAnyPropertyFlags(CPF_Edit), Expected[I].bEditable) << Expected[I].Name;
		EXPECT_EQ(Own[I]->HasAnyPropertyFlags(CPF_Private), Expected[I].bPrivate) << Expected[I].Name;
	}
	const UMapProperty* Custom = static_cast<const UMapProperty*>(
		UVoxelMesh::StaticClass()->FindPropertyByName(FName(TEXT("CustomPalette"))));
	// Checked before the key and value properties are read through the pointer.
	ASSERT_NE(Custom, nullptr);
	// The key is a property of its own, named after the map with a suffix. Both it and the value
	// need the edit flag, apart from the one on the map.
	EXPECT_EQ(Custom->KeyProp->GetName(), FString(TEXT("CustomPalette_Key")));
	EXPECT_TRUE(Custom->KeyProp->HasAnyPropertyFlags(CPF_Edit));
	EXPECT_TRUE(Custom->ValueProp->HasAnyPropertyFlags(CPF_Edit));
}
