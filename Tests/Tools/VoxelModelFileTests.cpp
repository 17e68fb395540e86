/*
 * Takes the text format of voxel models through parsing, formatting, loading and saving. Good text
 * is checked value by value, then models are formatted and parsed again to show that nothing is
 * lost on the way. Bad text is checked by the start of its message and by the caller's model
 * staying untouched. The last tests work on files below the fixture's own Content/, where a failed
 * save must leave the earlier file readable.
 */
#include "CookerTestSupport.h"
#include "VoxelModelFile.h"
#include "VoxelModelGenerators.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace
{
// Gives each optional statement a value other than its default, so a field that is dropped shows
// up. It also covers what a parser may trip over: comments before the first statement and after a
// value, hex digits in mixed case, and layer 1 written before layer 0.
const std::string TwoFrameModel = R"(# a comment line
vmodel 1
size 3 2 2          # X Y Z
voxelsize 12.5
anchor 0 0.5 1
offset 1 2 3
mesher outsidefaces
fps 6
color a 102030
color b FFfe01 metallic=1 roughness=0.25 specular=0 emissive=4

frame
layer 1
b..
..a
layer 0
aaa
.b.

frame
layer 0
...
..b
layer 1
...
...
)";

// Compares exactly, floats included, because formatted text must give back the same bits. The
// order of the palette counts too: cells store palette numbers, so swapped entries would recolour
// the model.
bool SameModel(const FVoxelModel& A, const FVoxelModel& B)
{
	// The palette lengths are compared here, before the loop below indexes both palettes with the
	// same number.
	if (A.SizeX != B.SizeX || A.SizeY != B.SizeY || A.SizeZ != B.SizeZ || A.VoxelSize != B.VoxelSize || A.Anchor != B.Anchor ||
		A.Offset != B.Offset || A.Mesher != B.Mesher || A.FPS != B.FPS || A.Frames != B.Frames || A.Palette.Num() != B.Palette.Num())
	{
		return false;
	}
	for (int32 I = 0; I < A.Palette.Num(); ++I)
	{
		const FVoxelColor& CA = A.Palette[I].Color;
		const FVoxelColor& CB = B.Palette[I].Color;
		if (A.Palette[I].Symbol != B.Palette[I].Symbol || CA.Color != CB.Color || CA.Metallic != CB.Metallic ||
			CA.Roughness != CB.Roughness || CA.Specular != CB.Specular || CA.Emissive != CB.Emissive)
		{
			return false;
		}
	}
	return true;
}
} // namespace

class VoxelModelFile : public FCookerTest
{
};

TEST_F(VoxelModelFile, AModelFileGivesItsHeaderPaletteAndCellsWithXFastestAndLayersAsZ)
{
	const FVoxelModel Model = ParseOrFail(TwoFrameModel);
	EXPECT_EQ(Model.SizeX, 3);
	EXPECT_EQ(Model.SizeY, 2);
	EXPECT_EQ(Model.SizeZ, 2);
	EXPECT_EQ(Model.VoxelSize, 12.5f);
	EXPECT_EQ(Model.Anchor, FVector(0.f, 0.5f, 1.f));
	EXPECT_EQ(Model.Offset, FVector(1.f, 2.f, 3.f));
	EXPECT_EQ(Model.Mesher, EVoxelModelMesher::OutsideFaces);
	EXPECT_EQ(Model.FPS, 6.f);

	ASSERT_EQ(Model.Palette.Num(), 2);
	const FVoxelColor& A = Model.Palette[0].Color;
	EXPECT_EQ(A.Color, FColor(0x10, 0x20, 0x30, 255));
	// This colour line names no material values, so each takes its default.
	EXPECT_EQ(A.Roughness, FVoxelModel::DefaultRoughness);
	EXPECT_EQ(A.Specular, FVoxelModel::DefaultSpecular);
	EXPECT_EQ(A.Metallic, 0.f);
	const FVoxelColor& B = Model.Palette[1].Color;
	// Written as FFfe01 in the text: the case of hex digits does not matter.
	EXPECT_EQ(B.Color, FColor(0xFF, 0xFE, 0x01, 255));
	EXPECT_EQ(B.Metallic, 1.f);
	EXPECT_EQ(B.Roughness, 0.25f);
	EXPECT_EQ(B.Specular, 0.f);
	EXPECT_EQ(B.Emissive, 4.f);

	// Layers may come in any order; rows are y, characters x; 'a' is index 1, 'b' index 2.
	ASSERT_EQ(Model.Frames.Num(), 2);
	// The index of a cell is X + 3 * (Y + 2 * Z). Layer 0, "aaa" and ".b.", fills the first six
	// values although it comes second in the text. In layer 1, "b.." puts a 2 at index 6 and "..a"
	// a 1 at index 2 + 3 * (1 + 2 * 1) = 11.
	const TArray<uint8> Frame0 = {1, 1, 1, 0, 2, 0, 2, 0, 0, 0, 0, 1};
	// The only filled cell is the 'b' at x = 2, y = 1, z = 0, so its index is 2 + 3 * 1 = 5.
	const TArray<uint8> Frame1 = {0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0};
	EXPECT_EQ(Model.Frames[0], Frame0);
	EXPECT_EQ(Model.Frames[1], Frame1);
}

TEST_F(VoxelModelFile, AModelWithoutOptionalStatementsIsOneGreedyFrameAnchoredAtItsBottomCentre)
{
	// No frame statement either: the first layer opens frame 0 by itself.
	const FVoxelModel Model = ParseOrFail("vmodel 1\nsize 1 1 1\nvoxelsize 10\ncolor x 000000\nlayer 0\nx\n");
	EXPECT_EQ(Model.Anchor, FVector(0.5f, 0.5f, 0.f));
	EXPECT_EQ(Model.Offset, FVector(0.f, 0.f, 0.f));
	EXPECT_EQ(Model.Mesher, EVoxelModelMesher::Greedy);
	// Without fps a model is a still one, which cooks to a mesh and not to an animation.
	EXPECT_FALSE(Model.IsAnimation());
	ASSERT_EQ(Model.Frames.Num(), 1);
	EXPECT_EQ(Model.Frames[0], TArray<uint8>({1}));
}

TEST_F(VoxelModelFile, FormattedModelsParseBackUnchanged)
{
	TArray<FVoxelModel> Models;
	Models.Add(ParseOrFail(TwoFrameModel));
	// The generators' models are built in code and never were text, so they test Format on input
	// the parser did not shape.
	for (const FGeneratedVoxelModel& Generated : FVoxelModelGenerators::All())
	{
		Models.Add(Generated.Model);
	}
	for (const FVoxelModel& Model : Models)
	{
		std::string Text;
		FString Error;
		// Both lines of the header must come out as comments, or the parse below would stop at
		// them.
		ASSERT_TRUE(FVoxelModelFile::Format(Model, TEXT("A header\nof two lines"), Text, Error)) << *Error;
		FVoxelModel Parsed;
		ASSERT_TRUE(FVoxelModelFile::Parse(Text, TEXT("Formatted.vmodel"), Parsed, Error)) << *Error;
		EXPECT_TRUE(SameModel(Model, Parsed)) << Text;
	}
}

TEST_F(VoxelModelFile, BadModelFilesAreRefusedWithTheFileLineAndField)
{
	// A valid model, which each case breaks in one place.
	const std::string Head = "vmodel 1\nsize 3 2 2\nvoxelsize 10\ncolor a 102030\n";
	const std::string Layers = "layer 0\naaa\naaa\nlayer 1\na.a\n...\n";
	struct FCase
	{
		std::string Text;
		// Only the start of the expected message; a case may leave out the tail that another case
		// already spells out.
		std::string Message;
	};
	const FCase Cases[] = {
		{"", "Bad.vmodel: expected 'vmodel 1' as the first statement"},
		{"size 3 2 2\n", "Bad.vmodel: expected 'vmodel 1' as the first statement"},
		{"vmodel 2\n", "Bad.vmodel:1: vmodel: expected version 1, found '2'"},
		{"vmodel 1\nsize 3 2\n", "Bad.vmodel:2: size: expected three whole numbers from 1 to 255 (X Y Z), found '3 2'"},
		{"vmodel 1\nsize 3 256 2\n", "Bad.vmodel:2: size: expected three whole numbers"},
		{"vmodel 1\nsize 3 0 2\n", "Bad.vmodel:2: size: expected three whole numbers"},
		{"vmodel 1\nsize 3 2.5 2\n", "Bad.vmodel:2: size: expected three whole numbers"},
		{"vmodel 1\nsize 3 2 2\nsize 3 2 2\n", "Bad.vmodel:3: size: given twice (first on line 2)"},
		{"vmodel 1\nvoxelsize 0\n", "Bad.vmodel:2: voxelsize: expected centimetres per cell (a number above 0), found '0'"},
		{"vmodel 1\nvoxelsize inf\n", "Bad.vmodel:2: voxelsize: expected centimetres per cell"},
		{"vmodel 1\nanchor 0.5 x 0\n", "Bad.vmodel:2: anchor: expected three numbers (X Y Z), found '0.5 x 0'"},
		{"vmodel 1\nmesher allfaces\n", "Bad.vmodel:2: mesher: expected greedy or outsidefaces, found 'allfaces'"},
		{"vmodel 1\nfps -1\n", "Bad.vmodel:2: fps: expected frames per second"},
		{"vmodel 1\nsise 3 2 2\n", "Bad.vmodel:2: 'sise' is not a statement"},
		{"vmodel 1\ncolor a 12345\n", "Bad.vmodel:2: color 'a': expected a colour as six hex digits RRGGBB, found '12345'"},
		{"vmodel 1\ncolor a 12345G\n", "Bad.vmodel:2: color 'a': expected a colour as six hex digits"},
		{"vmodel 1\ncolor . 123456\n", "Bad.vmodel:2: color: expected a character (not '.') and a colour RRGGBB, found '. 123456'"},
		{"vmodel 1\ncolor ab 123456\n", "Bad.vmodel:2: color: expected a character"},
		{"vmodel 1\ncolor a 123456\ncolor a 654321\n", "Bad.vmodel:3: color: 'a' already names palette entry 1"},
		{"vmodel 1\ncolor a 123456 roughness=2\n", "Bad.vmodel:2: color 'a': roughness: expected a number from 0 to 1, found '2'"},
		{"vmodel 1\ncolor a 123456 emissive=65\n", "Bad.vmodel:2: color 'a': emissive: expected a number from 0 to 64"},
		{"vmodel 1\ncolor a 123456 shiny=1\n", "Bad.vmodel:2: color 'a': 'shiny=1' is not a material value"},
		{"vmodel 1\ncolor a 123456 metallic=1 metallic=0\n", "Bad.vmodel:2: color 'a': metallic given twice"},
		{"vmodel 1\nlayer 0\n", "Bad.vmodel:2: layer: size must come before the first layer"},
		{Head + Layers + "voxelsize 5\n", "Bad.vmodel:11: voxelsize: belongs before the first frame or layer"},
		{Head + "layer 2\n", "Bad.vmodel:5: layer: expected a z from 0 to 1, found '2'"},
		{Head + "layer 0\naaa\naaa\nlayer 0\n", "Bad.vmodel:8: layer 0: given twice in frame 0 (first on line 5)"},
		{Head + "layer 0\naaa\naa\n", "Bad.vmodel:7: layer 0: row y = 1: expected 3 cell characters, found 2"},
		{Head + "layer 0\naaa\naaaa\n", "Bad.vmodel:7: layer 0: row y = 1: expected 3 cell characters, found 4"},
		{Head + "layer 0\naaa\naza\n", "Bad.vmodel:7: layer 0: row y = 1, x = 1: 'z' is no palette character"},
		{Head + "layer 0\naaa\nlayer 1\n", "Bad.vmodel:7: layer 0: row y = 1: expected 3 cell characters, found the statement 'layer'"},
		{Head + "layer 0\naaa\n", "Bad.vmodel:6: layer 0: the file ends after 1 of its 2 rows"},
		{Head + "layer 1\na.a\n...\n", "Bad.vmodel:5: frame 0: layer 0 is missing"},
		{Head + Layers + "frame\nlayer 0\naaa\naaa\n", "Bad.vmodel:11: frame 1: layer 1 is missing"},
		{Head + Layers + "frame 2\n", "Bad.vmodel:11: frame: takes no value"},
		{"vmodel 1\nvoxelsize 10\ncolor a 102030\n", "Bad.vmodel: size: missing"},
		{"vmodel 1\nsize 3 2 2\ncolor a 102030\n" + Layers, "Bad.vmodel: voxelsize: missing"},
		{Head, "Bad.vmodel: layer: none given, so the model has no cells"},
	};
	for (const FCase& Case : Cases)
	{
		FVoxelModel Model;
		Model.SizeX = 77; // a failed parse leaves the caller's model as it was
		FString Error;
		EXPECT_FALSE(FVoxelModelFile::Parse(Case.Text, TEXT("Bad.vmodel"), Model, Error)) << Case.Text;
		// rfind with position 0 can match only at the very start, so this asks whether the error
		// begins with the message.
		EXPECT_EQ(std::string(*Error).rfind(Case.Message, 0), 0u) << "expected: " << Case.Message << "\nfound:    " << *Error;
		EXPECT_EQ(Model.SizeX, 77) << Case.Text;
	}
}

TEST_F(VoxelModelFile, LoadingAMissingModelFileNamesIt)
{
	FVoxelModel Model;
	FString Error;
	// The path goes in with the whole content directory, but the message names the file from
	// Content/ on.
	EXPECT_FALSE(FVoxelModelFile::Load(FProjectPaths::ProjectContentDir() + TEXT("/Models/Nowhere.vmodel"), Model, Error));
	EXPECT_STREQ(*Error, "Content/Models/Nowhere.vmodel: the model file does not exist or cannot be read");
}

TEST_F(VoxelModelFile, SavingAModelReplacesTheFileWhole)
{
	// Content/ starts empty, so the save has to create Deep/Dir as well.
	const FString Filename = FProjectPaths::ProjectContentDir() + TEXT("/Models/Deep/Dir/Saved.vmodel");
	FVoxelModel Model = ParseOrFail(TwoFrameModel);
	FString Error;
	ASSERT_TRUE(FVoxelModelFile::Save(Model, TEXT("Saved"), Filename, Error)) << *Error;

	// A model that cannot be written leaves the old file alone.
	FVoxelModel Broken = Model;
	// '.' stands for an empty cell. The parser refuses it as a colour's character, but a model
	// changed in code can still hold it, so the save has to check again.
	Broken.Palette[0].Symbol = '.';
	EXPECT_FALSE(FVoxelModelFile::Save(Broken, FString(), Filename, Error));
	// Palette entries are numbered from 1 in messages, as in the cells, so Palette[0] is entry 1.
	EXPECT_EQ(std::string(*Error).rfind("Content/Models/Deep/Dir/Saved.vmodel: palette entry 1:", 0), 0u) << *Error;

	FVoxelModel Loaded;
	ASSERT_TRUE(FVoxelModelFile::Load(Filename, Loaded, Error)) << *Error;
	// The file still holds the first save, with its original symbol, after the refused one.
	EXPECT_TRUE(SameModel(Model, Loaded));
	// Neither the save that worked nor the one that failed may leave a temporary file beside the
	// model.
	EXPECT_FALSE(Exists("Content/Models/Deep/Dir/Saved.vmodel.tmp"));
}
