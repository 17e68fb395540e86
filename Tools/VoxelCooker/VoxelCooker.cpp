/*
 * Cooks a voxel model into mesh assets, one for each distinct frame, plus an animation asset when
 * the model has a frame rate. CookAndSave drives the work: it checks the package name, builds all
 * objects in memory through MakePackage and CookFrame, and then hands them to SaveAsset, which
 * picks JSON or CBOR by size. CookFrame validates a frame before creating the mesh, runs the
 * model's mesher and builds a convex hull from the vertices that HullCandidates keeps. Failures
 * come back as false or null with a message in OutError. PackageNameForModelFile stands apart and
 * maps a model file's path to the package name that CookAndSave expects.
 */
#include "VoxelCooker.h"

#include "Assets/AssetSaver.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "GreedyMeshingAlgorithm.h"
#include "OutsideFacesMeshingAlgorithm.h"
#include "QuickHullAlgorithm.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "VoxelAnimation.h"
#include "VoxelMesh.h"
#include "VoxelModelFile.h"

#include <filesystem>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace
{
// Every palette colour of a model is opaque, so one pass of the alpha-non-zero voxels meshes them all.
const FVoxelColor OpaqueSection(FColor(255, 255, 255, 255), 0.f, 0.f, 0.f, 0.f);

const TCHAR* DescribeHullResult(EQuickHullResult Result)
{
	switch (Result)
	{
		case EQuickHullResult::TooFewPoints:
			return TEXT("fewer than four distinct points");
		case EQuickHullResult::Collinear:
			return TEXT("all points on one line");
		case EQuickHullResult::Coplanar:
			return TEXT("all points on one plane");
		case EQuickHullResult::NotFinite:
			return TEXT("a coordinate that is not finite");
		case EQuickHullResult::TooLarge:
			return TEXT("too many points");
		case EQuickHullResult::OutOfMemory:
			return TEXT("not enough memory");
		// Also reached for Built, when CookFrame rejects a hull that came back without vertices.
		default:
			return TEXT("no triangles");
	}
}

// A corner of the hull is the lowest or highest point of every axis-parallel line through it; a point
// between two others on such a line cannot be one. Keeping only points that are extreme on all three of
// their lines leaves the hull unchanged, spares the builder points inside the faces of the grid's box
// (which it would nudge outward into slivers) and keeps its working state, which grows with the square
// of its input, small.
TArray<FVoxelMeshVertex> HullCandidates(const TArray<FVoxelMeshVertex>& Vertices)
{
	using FLineKey = std::pair<float, float>;
	// Axis 0 is keyed by (Y, Z), axis 1 by (Z, X) and axis 2 by (X, Y). Keys are compared exactly,
	// so points share a line only when their other two coordinates are equal as floats.
	std::map<FLineKey, std::pair<float, float>> Lines[3]; // per axis: the line's range along that axis
	std::set<std::tuple<float, float, float>> Distinct;
	for (const FVoxelMeshVertex& Vertex : Vertices)
	{
		const float P[3] = {Vertex.Position.X, Vertex.Position.Y, Vertex.Position.Z};
		Distinct.insert({P[0], P[1], P[2]});
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const FLineKey Key(P[(Axis + 1) % 3], P[(Axis + 2) % 3]);
			// A new line starts with this point as both ends; an existing entry is left alone by
			// try_emplace and widened below.
			const auto [It, bNew] = Lines[Axis].try_emplace(Key, P[Axis], P[Axis]);
			It->second.first = FMath::Min(It->second.first, P[Axis]);
			It->second.second = FMath::Max(It->second.second, P[Axis]);
		}
	}
	TArray<FVoxelMeshVertex> Result;
	// The ranges are complete only after the first loop, hence the second pass. The set drops the
	// duplicates that neighbouring faces share and yields the points sorted, so the result does
	// not depend on the mesher's vertex order.
	for (const auto& [X, Y, Z] : Distinct)
	{
		const float P[3] = {X, Y, Z};
		bool bExtreme = true;
		for (int32 Axis = 0; Axis < 3 && bExtreme; ++Axis)
		{
			const auto& Range = Lines[Axis].at(FLineKey(P[(Axis + 1) % 3], P[(Axis + 2) % 3]));
			// On a flat 2 x 2 patch with corners (0, 0, 0) and (2, 2, 0), the point (1, 1, 0) lies
			// on an X line ranging from 0 to 2 and is dropped, while (0, 0, 0) is an end of all
			// its lines and stays.
			bExtreme = P[Axis] == Range.first || P[Axis] == Range.second;
		}
		if (bExtreme)
		{
			FVoxelMeshVertex Candidate;
			Candidate.Position = FVector(X, Y, Z);
			Result.Add(Candidate);
		}
	}
	return Result;
}

// Saves one asset and appends its file to OutCooked.SavedFiles, which therefore lists just the
// files that were written.
bool SaveAsset(UObject* Asset, const FString& PackageName, FCookedVoxelModel& OutCooked, FString& OutError)
{
	const FString ObjectPath = PackageName + TEXT(".") + FPackageName::GetShortName(PackageName);
	FAssetJson Document;
	// This document serves only to measure the JSON text; SaveObject below gets the asset itself
	// and the format chosen from that size.
	if (!FAssetSaver::MakeDocument(Asset, ObjectPath, EAssetFileFormat::Json, Document, OutError))
	{
		OutError = FString::Printf(TEXT("%s: %s"), *ObjectPath, *OutError);
		return false;
	}
	// Exactly 65536 characters still counts as JSON; one more switches to CBOR.
	const bool bLarge = FAssetDocument::ToText(Document).size() > size_t(FVoxelCooker::JsonSizeLimit);
	const EAssetFileFormat Format = bLarge ? EAssetFileFormat::Cbor : EAssetFileFormat::Json;
	if (!FAssetSaver::SaveObject(Asset, ObjectPath, Format, &OutError))
	{
		OutError = FString::Printf(TEXT("%s: %s"), *ObjectPath, *OutError);
		return false;
	}
	FString FileBase;
	FString Unused;
	FPackageName::TryConvertPackageNameToFileBase(PackageName, FileBase, Unused);
	// FileBase has no extension, so the one added here must agree with Format above.
	OutCooked.SavedFiles.Add(FProjectPaths::MakeRelativeToRoot(FileBase + (bLarge ? TEXT(".cbor") : TEXT(".json"))));
	return true;
}

// Returns the package for a new asset, or null if an object with the asset's name is already in
// it. Checking here keeps NewObject from being called with a name that is taken. The message names
// the package itself, which CookAndSave relies on.
UPackage* MakePackage(const FString& PackageName, FString& OutError)
{
	UPackage* Package = CreatePackage(nullptr, *PackageName);
	const FName AssetName(*FPackageName::GetShortName(PackageName));
	if (StaticFindObjectFast(nullptr, Package, AssetName))
	{
		OutError = FString::Printf(TEXT("%s: the asset is already in memory (cooked or loaded before in this run)"), *PackageName);
		return nullptr;
	}
	return Package;
}
} // namespace

// Every check on the model comes before NewObject, so those failures leave no object behind. After
// it only the hull can fail, and that path marks the mesh for destruction.
UVoxelMesh* FVoxelCooker::CookFrame(const FVoxelModel& Model, int32 Frame, UObject* Outer, FName Name, FString& OutError)
{
	const int32 Max = FVoxelModel::MaxCellsPerAxis;
	if (Model.SizeX < 1 || Model.SizeY < 1 || Model.SizeZ < 1 || Model.SizeX > Max || Model.SizeY > Max || Model.SizeZ > Max)
	{
		OutError = FString::Printf(TEXT("size %d x %d x %d: every axis needs 1 to %d cells"), Model.SizeX, Model.SizeY, Model.SizeZ, Max);
		return nullptr;
	}
	if (!Model.Frames.IsValidIndex(Frame) || Model.Frames[Frame].Num() != Model.NumCells())
	{
		OutError = FString::Printf(TEXT("frame %d: missing or not %d cells"), Frame, Model.NumCells());
		return nullptr;
	}
	// Written as a negated comparison so that NaN is refused along with zero and negative sizes.
	if (!(Model.VoxelSize > 0.f))
	{
		OutError = TEXT("voxelsize: must be above 0");
		return nullptr;
	}

	const TArray<uint8>& Cells = Model.Frames[Frame];
	// Marking the values first means each palette index is checked once, however many cells use
	// it. Value 0 is an empty cell, so the loop below starts at 1.
	bool bUsed[256] = {};
	for (const uint8 Value : Cells)
	{
		bUsed[Value] = true;
	}
	TSet<uint8> Used;
	for (int32 Value = 1; Value < 256; ++Value)
	{
		if (bUsed[Value])
		{
			// Cell value N stands for Palette[N - 1], so with three entries the value 3 is valid
			// and 4 fails.
			if (Value > Model.Palette.Num())
			{
				OutError = FString::Printf(TEXT("frame %d: palette index %d has no palette entry"), Frame, Value);
				return nullptr;
			}
			Used.Add(uint8(Value));
		}
	}
	if (Used.Num() == 0)
	{
		OutError = FString::Printf(TEXT("frame %d: no filled cell, so nothing to draw or collide"), Frame);
		return nullptr;
	}

	UVoxelMesh* Mesh = NewObject<UVoxelMesh>(Outer, UVoxelMesh::StaticClass(), Name, RF_Public);
	// The meshers below are given no cells of their own, just this mesh, so the grid must be set
	// before GenerateMesh runs.
	Mesh->SetGrid(uint16(Model.SizeX), uint16(Model.SizeY), uint16(Model.SizeZ), Cells);
	TMap<uint8, FVoxelColor> Palette;
	for (int32 Index = 0; Index < Model.Palette.Num(); ++Index)
	{
		Palette.Add(uint8(Index + 1), Model.Palette[Index].Color);
	}
	Mesh->SetImportedPalette(MoveTemp(Palette));
	Mesh->SetUsedPaletteEntries(MoveTemp(Used));
	Mesh->SetRootAnchor(Model.Anchor);
	Mesh->SetRootOffset(Model.Offset);

	const FVector GridSize(
		float(Model.SizeX) * Model.VoxelSize, float(Model.SizeY) * Model.VoxelSize, float(Model.SizeZ) * Model.VoxelSize);
	// The anchor is a fraction of the grid's box. Ten cells of 5 cm with an anchor of 0.5 and no
	// offset put the origin at -25, so the box spans -25 to 25 on that axis.
	const FVector Origin = Model.Offset - Model.Anchor * GridSize;
	FMeshData Data;
	// The greedy mesher takes the origin with its grid. The other one is told just the voxel size,
	// so its vertices are shifted and its triangles turned round here to give both branches the
	// same result.
	if (Model.Mesher == EVoxelModelMesher::Greedy)
	{
		UGreedyMeshingAlgorithm* Mesher = NewObject<UGreedyMeshingAlgorithm>(GetTransientPackage());
		Mesher->SetGrid(Origin, Model.VoxelSize);
		Mesher->GenerateMesh(Mesh, OpaqueSection, Data);
	}
	else
	{
		UOutsideFacesMeshingAlgorithm* Mesher = NewObject<UOutsideFacesMeshingAlgorithm>(GetTransientPackage());
		Mesher->SetVoxelSize(Model.VoxelSize);
		Mesher->GenerateMesh(Mesh, OpaqueSection, Data);
		for (FVoxelMeshVertex& Vertex : Data.VertexBuffer)
		{
			Vertex.Position += Origin;
		}
		// The face meshers wind out of the cell; front faces are drawn with the greedy mesher's winding.
		for (int32 Index = 0; Index + 2 < Data.IndexBuffer.Num(); Index += 3)
		{
			Swap(Data.IndexBuffer[Index + 1], Data.IndexBuffer[Index + 2]);
		}
	}

	FVoxelMeshSection Section;
	for (const FVoxelMeshVertex& Vertex : Data.VertexBuffer)
	{
		// Runs after the shift to the origin and before the move below takes the vertices out of
		// Data.
		Section.SectionLocalBox += Vertex.Position;
	}
	Section.VertexBuffer = MoveTemp(Data.VertexBuffer);
	Section.IndexBuffer = MoveTemp(Data.IndexBuffer);

	FKConvexElem Hull;
	UQuickHullAlgorithm* HullBuilder = NewObject<UQuickHullAlgorithm>(GetTransientPackage());
	const EQuickHullResult HullResult = HullBuilder->BuildQuickHull(HullCandidates(Section.VertexBuffer), Hull);
	// A builder that reports success without vertices is a failure too, since the mesh would have
	// no collision shape.
	if (HullResult != EQuickHullResult::Built || Hull.VertexData.IsEmpty())
	{
		OutError = FString::Printf(TEXT("frame %d: no convex hull: %s"), Frame, DescribeHullResult(HullResult));
		Mesh->MarkPendingKill();
		return nullptr;
	}
	Hull.UpdateElemBox();

	TArray<FVoxelMeshSection> Sections;
	// The section is moved away only now because the hull builder read its vertex buffer.
	Sections.Add(MoveTemp(Section));
	Mesh->SetDefaultMeshSections(MoveTemp(Sections));
	Mesh->SetMaterials({nullptr});
	Mesh->SetDefaultConvexHull(Hull);
	return Mesh;
}

// Works in two phases: all meshes and the animation are created first, then written. If a write
// fails, the files already written stay on disk and are listed in OutCooked.SavedFiles.
bool FVoxelCooker::CookAndSave(const FVoxelModel& Model, const FString& PackageName, FCookedVoxelModel& OutCooked, FString& OutError)
{
	OutCooked = FCookedVoxelModel();
	FString FileBase;
	// The file base is not used further here; converting the name early rejects a bad one before
	// anything is cooked.
	if (!FPackageName::IsContentPackage(PackageName) || !FPackageName::TryConvertPackageNameToFileBase(PackageName, FileBase, OutError))
	{
		OutError = FString::Printf(TEXT("%s: not a content package name (/Game/Dir/Name)%s%s"), *PackageName,
			OutError.IsEmpty() ? TEXT("") : TEXT(": "), *OutError);
		return false;
	}
	const bool bAnimation = Model.IsAnimation();
	// A still model without frames is refused here as well.
	if (!bAnimation && Model.Frames.Num() != 1)
	{
		OutError = FString::Printf(
			TEXT("%s: %d frames without fps: only an animation has more than one frame"), *PackageName, Model.Frames.Num());
		return false;
	}

	const FString ShortName = FPackageName::GetShortName(PackageName);
	TArray<FString> MeshPackages;
	// FrameMeshes has one entry per model frame, repeats included, while MeshPackages and
	// OutCooked.Meshes run in parallel and hold distinct meshes. Frames A, A, B of Walk give the
	// meshes Walk_0 and Walk_2 and the sequence Walk_0, Walk_0, Walk_2.
	TArray<UVoxelMesh*> FrameMeshes;
	for (int32 Frame = 0; Frame < Model.Frames.Num(); ++Frame)
	{
		// A frame that repeats an earlier one shows that frame's mesh, so held poses cost nothing.
		const int32 Earlier = Model.Frames.IndexOfByKey(Model.Frames[Frame]);
		// The search finds the first equal frame, at the latest this one itself, so a smaller
		// index always has its FrameMeshes entry already.
		if (Earlier < Frame)
		{
			FrameMeshes.Add(FrameMeshes[Earlier]);
			continue;
		}
		MeshPackages.Add(bAnimation ? FString::Printf(TEXT("%s_%d"), *PackageName, Frame) : PackageName);
		UPackage* Package = MakePackage(MeshPackages.Last(), OutError);
		UVoxelMesh* Mesh = Package ? CookFrame(Model, Frame, Package, FName(*FPackageName::GetShortName(MeshPackages.Last())), OutError)
								   : nullptr;
		if (!Mesh)
		{
			// MakePackage has put the package name in its message; CookFrame's message knows just
			// the frame number.
			if (Package)
			{
				OutError = FString::Printf(TEXT("%s: %s"), *MeshPackages.Last(), *OutError);
			}
			// Discards the frames cooked before this one, so a failed model leaves no partial set
			// in OutCooked.
			for (UVoxelMesh* Cooked : OutCooked.Meshes)
			{
				Cooked->MarkPendingKill();
			}
			OutCooked.Meshes.Reset();
			return false;
		}
		OutCooked.Meshes.Add(Mesh);
		FrameMeshes.Add(Mesh);
	}
	if (bAnimation)
	{
		UPackage* Package = MakePackage(PackageName, OutError);
		if (!Package)
		{
			return false;
		}
		OutCooked.Animation = NewObject<UVoxelAnimation>(Package, UVoxelAnimation::StaticClass(), FName(*ShortName), RF_Public);
		OutCooked.Animation->SetFrames(FrameMeshes);
		OutCooked.Animation->SetFPS(Model.FPS);
	}

	// Frame counts distinct meshes here, not model frames. The meshes are written before the
	// animation that refers to them.
	for (int32 Frame = 0; Frame < OutCooked.Meshes.Num(); ++Frame)
	{
		if (!SaveAsset(OutCooked.Meshes[Frame], MeshPackages[Frame], OutCooked, OutError))
		{
			return false;
		}
	}
	return !OutCooked.Animation || SaveAsset(OutCooked.Animation, PackageName, OutCooked, OutError);
}

bool FVoxelCooker::PackageNameForModelFile(const FString& Filename, FString& OutPackageName, FString& OutError)
{
	namespace fs = std::filesystem;
	std::error_code Ignored;
	// Both paths are made absolute and canonical, so links and ".." parts are resolved before they
	// are compared. The weak form accepts a path that does not exist yet.
	const fs::path File = fs::weakly_canonical(fs::absolute(fs::path(*Filename)), Ignored);
	const fs::path Models = fs::weakly_canonical(fs::absolute(fs::path(*FProjectPaths::ProjectContentDir()) / "Models"), Ignored);
	const fs::path Relative = File.lexically_relative(Models);
	const FString Shown = FProjectPaths::MakeRelativeToRoot(Filename);
	// A file in Content/Sounds comes out as "../Sounds/...", and paths with no common root give an
	// empty result.
	if (Relative.empty() || *Relative.begin() == "..")
	{
		OutError = FString::Printf(TEXT("%s: model files live below Content/Models"), *Shown);
		return false;
	}
	// The comparison is exact, including case and the dot. Content/Models itself becomes "." and
	// is refused here, having no extension.
	if (Relative.extension() != FVoxelModelFile::Extension)
	{
		OutError = FString::Printf(TEXT("%s: a model file ends in %s"), *Shown, FVoxelModelFile::Extension);
		return false;
	}
	fs::path WithoutExtension = Relative;
	WithoutExtension.replace_extension();
	// generic_string gives forward slashes on every platform, as package names need.
	OutPackageName = FString(TEXT("/Game/Meshes/")) + FString(WithoutExtension.generic_string().c_str());
	return true;
}
