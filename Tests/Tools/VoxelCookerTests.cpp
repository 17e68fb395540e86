/*
 * Cooks small voxel models written as text or built in code, and checks the meshes, animations,
 * file names and error messages that come out. Tests of saving follow one path: parse,
 * CookAndSave, UnloadContent, load by object path, compare. The unload in the middle matters,
 * because without it the load could hand back the object still in memory and prove nothing about
 * the file. Tests of geometry alone call CookFrame with the transient package and save nothing.
 * Each test has its own project root, but the cases looped over inside one test share it.
 */
#include "CookerTestSupport.h"
#include "VoxelAnimation.h"
#include "VoxelCooker.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An L of two colours with a hole and a lone voxel: more than one quad per side, faces between values.
std::string LModel(const char* Mesher)
{
	// Rows are y and characters x, so the last row of layer 1, "...b", fills the cell (3, 2, 1)
	// with the second colour. Only the mesher's name varies, which lets both meshers be held to
	// the same expectations.
	return std::string("vmodel 1\nsize 4 3 2\nvoxelsize 10\nmesher ") + Mesher +
		"\ncolor a 804020\ncolor b 2040C0 metallic=0.5\n"
		"layer 0\naaab\na...\na..b\n"
		"layer 1\nabbb\n....\n...b\n";
}

// ObjectPath is "package.object". The result is null when the load fails or finds another class,
// and EXPECT_NE does not stop the test, so callers assert on the pointer before they use it.
UVoxelMesh* LoadMesh(const TCHAR* ObjectPath)
{
	FString Error;
	UVoxelMesh* Mesh = Cast<UVoxelMesh>(FAssetLoader::LoadObject(UVoxelMesh::StaticClass(), ObjectPath, &Error));
	EXPECT_NE(Mesh, nullptr) << *Error;
	return Mesh;
}
} // namespace

class VoxelCooker : public FCookerTest
{
};

// Both meshers save to the same package in turn. What is compared after the load is either the
// parsed model or copies taken from the cooked mesh before the unload.
TEST_F(VoxelCooker, ACookedModelLoadsBackWithItsGridPaletteSectionAndAClosedHull)
{
	for (const char* Mesher : {"greedy", "outsidefaces"})
	{
		SCOPED_TRACE(Mesher);
		const FVoxelModel Model = ParseOrFail(LModel(Mesher));
		FCookedVoxelModel Cooked;
		FString Error;
		ASSERT_TRUE(FVoxelCooker::CookAndSave(Model, TEXT("/Game/Meshes/Test/L"), Cooked, Error)) << *Error;
		ASSERT_EQ(Cooked.Meshes.Num(), 1);
		EXPECT_EQ(Cooked.Animation, nullptr);
		EXPECT_EQ(Cooked.SavedFiles, TArray<FString>({TEXT("Content/Meshes/Test/L.json")}));
		// Copied by value while the cooked mesh is still at hand: UnloadContent forgets its
		// package, so Cooked.Meshes is not read after it.
		const TArray<FVoxelMeshSection> CookedSections = Cooked.Meshes[0]->GetDefaultMeshSections();
		const FKConvexElem CookedHull = Cooked.Meshes[0]->GetDefaultConvexHull();
		UnloadContent();

		UVoxelMesh* Mesh = LoadMesh(TEXT("/Game/Meshes/Test/L.L"));
		ASSERT_NE(Mesh, nullptr);
		EXPECT_EQ(Mesh->GetSizeX(), 4);
		EXPECT_EQ(Mesh->GetSizeY(), 3);
		EXPECT_EQ(Mesh->GetSizeZ(), 2);
		EXPECT_EQ(Mesh->GetVoxels(), Model.Frames[0]);
		// Cells hold palette numbers counted from 1, with 0 for an empty cell. The cell (3, 2, 1)
		// is a 'b', the second colour declared, hence 2.
		EXPECT_EQ(Mesh->GetVoxel(3, 2, 1), 2);
		EXPECT_EQ(Mesh->GetUsedPaletteEntries().Num(), 2);
		EXPECT_EQ(Mesh->GetVoxelColor(2, true).Color, FColor(0x20, 0x40, 0xC0, 255));
		EXPECT_EQ(Mesh->GetVoxelColor(2, true).Metallic, 0.5f);
		EXPECT_EQ(Mesh->GetRootAnchor(), Model.Anchor);

		// Two colours still give one section with one material; the colours are compared vertex by
		// vertex below.
		ASSERT_EQ(Mesh->GetDefaultMeshSections().Num(), 1);
		EXPECT_EQ(Mesh->GetMaterials().Num(), 1);
		const FVoxelMeshSection& Section = Mesh->GetDefaultMeshSections()[0];
		ASSERT_FALSE(Section.VertexBuffer.IsEmpty());
		EXPECT_EQ(Section.IndexBuffer.Num() % 3, 0);
		EXPECT_TRUE(Section.bEnableCollision);
		EXPECT_TRUE(Section.bSectionVisible);
		// An assertion, not an expectation: the loop below reads both buffers with one index, so
		// their lengths must agree first.
		ASSERT_EQ(Section.VertexBuffer.Num(), CookedSections[0].VertexBuffer.Num());
		EXPECT_EQ(Section.IndexBuffer, CookedSections[0].IndexBuffer);
		// Compared without a tolerance: positions have to come back from the file exactly as they
		// were cooked.
		for (int32 I = 0; I < Section.VertexBuffer.Num(); ++I)
		{
			EXPECT_EQ(Section.VertexBuffer[I].Position, CookedSections[0].VertexBuffer[I].Position);
			EXPECT_EQ(Section.VertexBuffer[I].Color, CookedSections[0].VertexBuffer[I].Color);
			EXPECT_EQ(Section.VertexBuffer[I].UV1, CookedSections[0].VertexBuffer[I].UV1);
		}

		EXPECT_EQ(Mesh->GetDefaultConvexHull().VertexData, CookedHull.VertexData);
		// Checks the loaded hull against the loaded section, so it must enclose what is drawn and
		// not merely equal the hull that was saved. The slack of 0.01 cm leaves room for rounding
		// in the face normals.
		EXPECT_EQ(CheckClosedHull(Mesh->GetDefaultConvexHull(), SectionPositions(*Mesh), 0.01f), "");
		const FBox& HullBox = Mesh->GetDefaultConvexHull().ElemBox;
		EXPECT_TRUE(HullBox.IsValid);
		// A convex hull reaches exactly as far along each axis as the points it encloses, so its
		// box and the section's must agree.
		EXPECT_TRUE(HullBox.Min.Equals(Section.SectionLocalBox.Min, 0.01f) && HullBox.Max.Equals(Section.SectionLocalBox.Max, 0.01f));
		// The next mesher cooks to the same package name and should not meet this one's mesh in
		// memory.
		UnloadContent();
	}
}

// Uses CookFrame directly, since the placement can be read from the mesh without a save and a
// load.
TEST_F(VoxelCooker, TheAnchorPointOfTheGridBoxLandsOnTheOriginPlusTheOffset)
{
	struct FCase
	{
		const char* Mesher;
		const char* Anchor;
		// The expected low corner, which is the offset minus the anchor times the box's size. For
		// anchor 0 1 1 and offset 5 0 -2: X = 5 - 0 * 20 = 5, Y = 0 - 1 * 30 = -30, Z = -2 - 1 *
		// 40 = -42.
		FVector Min;
	};
	// A full 2 x 3 x 4 grid of 10 cm cells: its section spans the grid's box, 20 x 30 x 40 cm.
	const FCase Cases[] = {
		{"greedy", "anchor 0.5 0.5 0\noffset 0 0 0", FVector(-10.f, -15.f, 0.f)},
		{"outsidefaces", "anchor 0.5 0.5 0\noffset 0 0 0", FVector(-10.f, -15.f, 0.f)},
		{"greedy", "anchor 0 1 1\noffset 5 0 -2", FVector(5.f, -30.f, -42.f)},
		{"outsidefaces", "anchor 0 1 1\noffset 5 0 -2", FVector(5.f, -30.f, -42.f)},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.Mesher) + ", " + Case.Anchor);
		// Every cell is filled, so no empty border can make the section smaller than the grid and
		// hide a wrong anchor.
		const std::string Text = std::string("vmodel 1\nsize 2 3 4\nvoxelsize 10\nmesher ") + Case.Mesher + "\n" + Case.Anchor +
			"\ncolor a 808080\nlayer 0\naa\naa\naa\nlayer 1\naa\naa\naa\nlayer 2\naa\naa\naa\nlayer 3\naa\naa\naa\n";
		const FVoxelModel Model = ParseOrFail(Text);
		FString Error;
		UVoxelMesh* Mesh = FVoxelCooker::CookFrame(Model, 0, GetTransientPackage(), NAME_None, Error);
		ASSERT_NE(Mesh, nullptr) << *Error;
		const FBox& Box = Mesh->GetDefaultMeshSections()[0].SectionLocalBox;
		EXPECT_TRUE(Box.Min.Equals(Case.Min, 1e-4f));
		EXPECT_TRUE(Box.Max.Equals(Case.Min + FVector(20.f, 30.f, 40.f), 1e-4f));
		// The offset is already part of the vertex positions checked above, and the mesh also
		// keeps it as a value of its own.
		EXPECT_EQ(Mesh->GetRootOffset(), Model.Offset);
	}
}

TEST_F(VoxelCooker, EveryMesherWindsItsFrontFacesTheWayTheRendererDrawsThem)
{
	// Front faces are wound so that (P1 - P0) x (P2 - P0) points into the voxel, against the normal.
	for (const char* Mesher : {"greedy", "outsidefaces"})
	{
		SCOPED_TRACE(Mesher);
		FString Error;
		UVoxelMesh* Mesh = FVoxelCooker::CookFrame(ParseOrFail(LModel(Mesher)), 0, GetTransientPackage(), NAME_None, Error);
		ASSERT_NE(Mesh, nullptr) << *Error;
		const FVoxelMeshSection& Section = Mesh->GetDefaultMeshSections()[0];
		for (int32 I = 0; I < Section.IndexBuffer.Num(); I += 3)
		{
			const FVoxelMeshVertex& V0 = Section.VertexBuffer[Section.IndexBuffer[I]];
			const FVector P1 = Section.VertexBuffer[Section.IndexBuffer[I + 1]].Position;
			const FVector P2 = Section.VertexBuffer[Section.IndexBuffer[I + 2]].Position;
			// ^ is the cross product and | the dot product. For a top face with normal (0, 0, 1)
			// and corners (0, 0, 0), (0, 1, 0), (1, 0, 0), the cross product is (0, 0, -1) and the
			// dot product -1, which passes. The comparison is strict, so a triangle without area,
			// which gives 0, fails as well.
			ASSERT_LT(((P1 - V0.Position) ^ (P2 - V0.Position)) | V0.Normal, 0.f) << "triangle " << I / 3;
		}
	}
}

TEST_F(VoxelCooker, AnAnimatedModelSavesOneMeshPerFrameAndAnAnimationOfThem)
{
	// The three frames hold the cells {1, 0}, {0, 1} and {1, 1}. They all differ, so none can
	// share a mesh with another.
	const FVoxelModel Model = ParseOrFail("vmodel 1\nsize 2 1 1\nvoxelsize 10\nfps 12\ncolor a 808080\n"
										  "frame\nlayer 0\na.\nframe\nlayer 0\n.a\nframe\nlayer 0\naa\n");
	FCookedVoxelModel Cooked;
	FString Error;
	ASSERT_TRUE(FVoxelCooker::CookAndSave(Model, TEXT("/Game/Meshes/Test/Blink"), Cooked, Error)) << *Error;
	// The order is part of the check: the frames' meshes come first, then the animation that
	// refers to them.
	EXPECT_EQ(Cooked.SavedFiles,
		TArray<FString>({TEXT("Content/Meshes/Test/Blink_0.json"), TEXT("Content/Meshes/Test/Blink_1.json"),
			TEXT("Content/Meshes/Test/Blink_2.json"), TEXT("Content/Meshes/Test/Blink.json")}));
	UnloadContent();

	FString LoadError;
	const UVoxelAnimation* Animation = Cast<UVoxelAnimation>(
		FAssetLoader::LoadObject(UVoxelAnimation::StaticClass(), TEXT("/Game/Meshes/Test/Blink.Blink"), &LoadError));
	ASSERT_NE(Animation, nullptr) << *LoadError;
	EXPECT_EQ(Animation->GetFPS(), 12.f);
	ASSERT_EQ(Animation->GetFrames().Num(), 3);
	for (int32 Frame = 0; Frame < 3; ++Frame)
	{
		ASSERT_NE(Animation->GetFrames()[Frame], nullptr);
		// The path shows that the animation points at the mesh in the frame's own package and does
		// not carry a copy inside its own.
		EXPECT_EQ(Animation->GetFrames()[Frame]->GetPathName(), FString::Printf(TEXT("/Game/Meshes/Test/Blink_%d.Blink_%d"), Frame, Frame));
		EXPECT_EQ(Animation->GetFrames()[Frame]->GetVoxels(), Model.Frames[Frame]);
	}
}

TEST_F(VoxelCooker, ARepeatedFrameShowsTheMeshOfItsFirstShowingInsteadOfANewOne)
{
	// A pose held for two frames, a second pose, the first again.
	const FVoxelModel Model = ParseOrFail("vmodel 1\nsize 2 1 1\nvoxelsize 10\nfps 4\ncolor a 808080\n"
										  "frame\nlayer 0\na.\nframe\nlayer 0\na.\nframe\nlayer 0\n.a\nframe\nlayer 0\na.\n");
	FCookedVoxelModel Cooked;
	FString Error;
	ASSERT_TRUE(FVoxelCooker::CookAndSave(Model, TEXT("/Game/Meshes/Test/Hold"), Cooked, Error)) << *Error;
	// Four frames but two distinct poses, so two meshes.
	EXPECT_EQ(Cooked.Meshes.Num(), 2);
	// A mesh is named after the first frame that shows it, not after its place among the meshes.
	// Frame 1 repeats frame 0, so there is no Hold_1, and the second pose is Hold_2.
	EXPECT_EQ(Cooked.SavedFiles,
		TArray<FString>(
			{TEXT("Content/Meshes/Test/Hold_0.json"), TEXT("Content/Meshes/Test/Hold_2.json"), TEXT("Content/Meshes/Test/Hold.json")}));
	UnloadContent();

	FString LoadError;
	const UVoxelAnimation* Animation = Cast<UVoxelAnimation>(
		FAssetLoader::LoadObject(UVoxelAnimation::StaticClass(), TEXT("/Game/Meshes/Test/Hold.Hold"), &LoadError));
	ASSERT_NE(Animation, nullptr) << *LoadError;
	ASSERT_EQ(Animation->GetFrames().Num(), 4);
	// For each frame, the number of the first frame with the same cells, which is also the suffix
	// of its mesh's name.
	const int32 Shown[] = {0, 0, 2, 0};
	for (int32 Frame = 0; Frame < 4; ++Frame)
	{
		ASSERT_NE(Animation->GetFrames()[Frame], nullptr);
		EXPECT_EQ(Animation->GetFrames()[Frame]->GetPathName(),
			FString::Printf(TEXT("/Game/Meshes/Test/Hold_%d.Hold_%d"), Shown[Frame], Shown[Frame]));
		EXPECT_EQ(Animation->GetFrames()[Frame]->GetVoxels(), Model.Frames[Frame]);
	}
	// Compares pointers, not contents: references to one path must resolve to one object.
	EXPECT_EQ(Animation->GetFrames()[0], Animation->GetFrames()[3]) << "one mesh object, not two loads of it";
}

// Both texts parse, so the refusal comes from the cooker. A failed cook must leave neither files
// nor a list of them, even when the fault lies in a later frame.
TEST_F(VoxelCooker, AModelThatCannotCookSavesNothing)
{
	struct FCase
	{
		std::string Text;
		const char* Message;
	};
	// The message starts with the package that failed: the frame's own, with its number from 0, or
	// the model's when the model as a whole is at fault. The second case has two equal frames, so
	// repeats still count as frames when fps is absent.
	const FCase Cases[] = {
		// The second frame is empty: the first, which would cook, is not saved either.
		{"vmodel 1\nsize 1 1 1\nvoxelsize 10\nfps 4\ncolor a 808080\nframe\nlayer 0\na\nframe\nlayer 0\n.\n",
			"/Game/Meshes/Test/Bad_1: frame 1: no filled cell, so nothing to draw or collide"},
		{"vmodel 1\nsize 1 1 1\nvoxelsize 10\ncolor a 808080\nframe\nlayer 0\na\nframe\nlayer 0\na\n",
			"/Game/Meshes/Test/Bad: 2 frames without fps: only an animation has more than one frame"},
	};
	for (const FCase& Case : Cases)
	{
		FCookedVoxelModel Cooked;
		FString Error;
		EXPECT_FALSE(FVoxelCooker::CookAndSave(ParseOrFail(Case.Text), TEXT("/Game/Meshes/Test/Bad"), Cooked, Error));
		EXPECT_STREQ(*Error, Case.Message);
		EXPECT_TRUE(Cooked.SavedFiles.IsEmpty());
		// Not even the folder may appear. The root's Content/ starts empty, so anything found here
		// would come from this cook.
		EXPECT_FALSE(Exists("Content/Meshes/Test"));
		UnloadContent();
	}
}

TEST_F(VoxelCooker, AMeshTooLargeForJsonIsSavedAsCborAndLoads)
{
	// A three-dimensional checkerboard: no two neighbouring faces merge, so the section is large.
	FVoxelModel Model;
	// 16 x 16 x 8 is 2048 cells. The outside alone has 2 * (16 * 16 + 16 * 8 + 16 * 8) = 1024 cell
	// faces, and none of them can merge.
	Model.Reset(16, 16, 8, 10.f);
	const uint8 A = Model.AddColor('a', FColor(200, 60, 60));
	const uint8 B = Model.AddColor('b', FColor(60, 60, 200));
	for (int32 Z = 0; Z < Model.SizeZ; ++Z)
	{
		for (int32 Y = 0; Y < Model.SizeY; ++Y)
		{
			for (int32 X = 0; X < Model.SizeX; ++X)
			{
				// A step along any axis changes the sum by one and so flips its parity: (0, 0, 0)
				// is B, (1, 0, 0) is A. No cell is left empty.
				Model.Set(0, X, Y, Z, (X + Y + Z) % 2 ? A : B);
			}
		}
	}
	FCookedVoxelModel Cooked;
	FString Error;
	ASSERT_TRUE(FVoxelCooker::CookAndSave(Model, TEXT("/Game/Meshes/Test/Checker"), Cooked, Error)) << *Error;
	// Only the extension differs from a JSON save. The package name is the same as ever, so the
	// load below does not need to know the format.
	EXPECT_EQ(Cooked.SavedFiles, TArray<FString>({TEXT("Content/Meshes/Test/Checker.cbor")}));
	// Read before the unload, like the copies in the first test.
	const int32 NumVertices = Cooked.Meshes[0]->GetDefaultMeshSections()[0].VertexBuffer.Num();
	UnloadContent();

	const UVoxelMesh* Mesh = LoadMesh(TEXT("/Game/Meshes/Test/Checker.Checker"));
	ASSERT_NE(Mesh, nullptr);
	EXPECT_EQ(Mesh->GetVoxels(), Model.Frames[0]);
	EXPECT_EQ(Mesh->GetDefaultMeshSections()[0].VertexBuffer.Num(), NumVertices);
	EXPECT_EQ(CheckClosedHull(Mesh->GetDefaultConvexHull(), SectionPositions(*Mesh), 0.02f), "");
}

// None of these files exists in the empty Content/, so the answer comes from the path alone.
TEST_F(VoxelCooker, ModelFilesBelowContentModelsCookToTheSamePathBelowMeshes)
{
	struct FCase
	{
		FString File;
		// Holds the package name when the path is accepted and the message when it is refused.
		const char* PackageOrMessage;
	};
	const FString Content = FProjectPaths::ProjectContentDir();
	const FCase Cases[] = {
		{Content + TEXT("/Models/Props/Crate.vmodel"), "/Game/Meshes/Props/Crate"},
		{Content + TEXT("/Models/Top.vmodel"), "/Game/Meshes/Top"},
		{Content + TEXT("/Models/../Models/A/B.vmodel"), "/Game/Meshes/A/B"},
		{Content + TEXT("/Elsewhere/Crate.vmodel"), "Content/Elsewhere/Crate.vmodel: model files live below Content/Models"},
		{Content + TEXT("/Models/Crate.txt"), "Content/Models/Crate.txt: a model file ends in .vmodel"},
	};
	for (const FCase& Case : Cases)
	{
		FString PackageName;
		FString Error;
		const bool bOk = FVoxelCooker::PackageNameForModelFile(Case.File, PackageName, Error);
		// One comparison covers both outcomes: package names here start with "/Game" and messages
		// with "Content/", so a wrong verdict cannot match by accident.
		EXPECT_STREQ(bOk ? *PackageName : *Error, Case.PackageOrMessage);
	}
}
