// The committed demo content: model files, the meshes cooked from them and the demo map.

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Config/ProjectPaths.h"
#include "Engine/MapLoader.h"
#include "GameFramework/Pawn.h"
#include "GameFramework/PlayerStart.h"
#include "Physics/HitResult.h"
#include "VoxelAnimation.h"
#include "VoxelCooker.h"
#include "VoxelMesh.h"
#include "VoxelMeshActor.h"
#include "VoxelMeshComponent.h"
#include "VoxelModelFile.h"
#include "VoxelModelGenerators.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
TArray<FString> ModelFiles()
{
	TArray<FString> Files;
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(std::string(*FProjectPaths::ProjectContentDir()) + "/Models"))
	{
		if (Entry.path().extension() == FVoxelModelFile::Extension)
		{
			Files.Add(FString(Entry.path().string().c_str()));
		}
	}
	return Files;
}

const UVoxelMesh* LoadMesh(const FString& PackageName)
{
	FString Error;
	const UVoxelMesh* Mesh = Cast<UVoxelMesh>(
		FAssetLoader::LoadObject(UVoxelMesh::StaticClass(), PackageName + TEXT(".") + FPackageName::GetShortName(PackageName), &Error));
	EXPECT_NE(Mesh, nullptr) << *Error;
	return Mesh;
}
} // namespace

class DemoContent : public ::testing::Test
{
protected:
	void SetUp() override { FHeadlessEngine::StartupObjectSystem(); }
};

TEST_F(DemoContent, GeneratedModelFilesMatchTheirGenerators)
{
	for (const FGeneratedVoxelModel& Generated : FVoxelModelGenerators::All())
	{
		const FString Filename = FProjectPaths::ProjectContentDir() + TEXT("/Models/") + Generated.RelativePath +
			FVoxelModelFile::Extension;
		FVoxelModel Committed;
		FString Error;
		ASSERT_TRUE(FVoxelModelFile::Load(Filename, Committed, Error)) << *Error << " (run 'VoxelCooker all')";
		std::string Expected;
		std::string Found;
		ASSERT_TRUE(FVoxelModelFile::Format(Generated.Model, FString(), Expected, Error)) << *Error;
		ASSERT_TRUE(FVoxelModelFile::Format(Committed, FString(), Found, Error)) << *Error;
		EXPECT_EQ(Found, Expected) << *Generated.RelativePath << " is out of date: run 'VoxelCooker all'";
	}
}

TEST_F(DemoContent, EveryModelFileHasCookedMeshesOfItsCells)
{
	const TArray<FString> Files = ModelFiles();
	ASSERT_FALSE(Files.IsEmpty());
	for (const FString& File : Files)
	{
		SCOPED_TRACE(*File);
		FVoxelModel Model;
		FString PackageName;
		FString Error;
		ASSERT_TRUE(FVoxelModelFile::Load(File, Model, Error)) << *Error;
		ASSERT_TRUE(FVoxelCooker::PackageNameForModelFile(File, PackageName, Error)) << *Error;
		TArray<const UVoxelMesh*> Meshes;
		if (Model.IsAnimation())
		{
			const UVoxelAnimation* Animation = Cast<UVoxelAnimation>(FAssetLoader::LoadObject(
				UVoxelAnimation::StaticClass(), PackageName + TEXT(".") + FPackageName::GetShortName(PackageName), &Error));
			ASSERT_NE(Animation, nullptr) << *Error;
			EXPECT_EQ(Animation->GetFPS(), Model.FPS);
			for (const UVoxelMesh* Frame : Animation->GetFrames())
			{
				Meshes.Add(Frame);
			}
		}
		else
		{
			Meshes.Add(LoadMesh(PackageName));
		}
		ASSERT_EQ(Meshes.Num(), Model.Frames.Num()) << "stale: run 'VoxelCooker cook'";
		for (int32 Frame = 0; Frame < Meshes.Num(); ++Frame)
		{
			ASSERT_NE(Meshes[Frame], nullptr);
			EXPECT_EQ(Meshes[Frame]->GetVoxels(), Model.Frames[Frame]) << "frame " << Frame << " is stale: run 'VoxelCooker cook'";
			EXPECT_EQ(Meshes[Frame]->GetDefaultMeshSections().Num(), 1);
			EXPECT_FALSE(Meshes[Frame]->GetDefaultConvexHull().VertexData.IsEmpty());
		}
	}
}

class DemoMap : public FWorldFixture
{
protected:
	FString GetStartMap() const override { return TEXT("Demo"); }
};

TEST_F(DemoMap, LoadsWithoutWarningsAndEveryVoxelActorShowsACookedMesh)
{
	EXPECT_TRUE(FMapLoader::GetLastWarnings().IsEmpty()) << *FMapLoader::GetLastWarnings()[0];
	const TArray<AVoxelMeshActor*> Actors = GetActorsOf<AVoxelMeshActor>();
	EXPECT_GT(Actors.Num(), 20);
	for (const AVoxelMeshActor* Actor : Actors)
	{
		const UVoxelMesh* Mesh = Actor->GetVoxelComponent()->GetVoxelMesh();
		ASSERT_NE(Mesh, nullptr) << *Actor->GetName();
		EXPECT_FALSE(Actor->GetVoxelComponent()->GetActiveSections().IsEmpty()) << *Actor->GetName();
		EXPECT_FALSE(Actor->GetVoxelComponent()->GetActiveConvexHull().VertexData.IsEmpty()) << *Actor->GetName();

		// Bounds are stored with the component, as setting its mesh computed them; loading keeps them.
		FBox Box;
		for (const FVoxelMeshSection& Section : Mesh->GetDefaultMeshSections())
		{
			for (const FVoxelMeshVertex& Vertex : Section.VertexBuffer)
			{
				Box += Vertex.Position;
			}
		}
		const FBoxSphereBounds& Stored = Actor->GetVoxelComponent()->GetLocalBounds();
		EXPECT_TRUE(Stored.Origin.Equals(Box.GetCenter(), 0.01f) && Stored.BoxExtent.Equals(Box.GetExtent(), 0.01f))
			<< *Actor->GetName() << ": LocalBounds are stale; the mesh spans (" << Box.Min.X << ", " << Box.Min.Y << ", " << Box.Min.Z
			<< ") to (" << Box.Max.X << ", " << Box.Max.Y << ", " << Box.Max.Z << ")";
	}
}

TEST_F(DemoMap, ThePlayerStartsAtThePlayerStartAboveSolidFloor)
{
	const TArray<APlayerStart*> Starts = GetActorsOf<APlayerStart>();
	ASSERT_EQ(Starts.Num(), 1);
	ASSERT_NE(GetPlayerController(), nullptr);
	const APawn* Pawn = GetPlayerController()->GetPawn();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_TRUE(Pawn->GetActorLocation().Equals(Starts[0]->GetActorLocation(), 1.f));

	// The floor's tiles have their tops at z = 0; the walls and crates stand on it.
	FHitResult Hit;
	const FVector Start = Starts[0]->GetActorLocation();
	ASSERT_TRUE(GetWorld()->LineTraceSingleByChannel(Hit, Start, Start - FVector(0.f, 0.f, 500.f), ECC_Visibility));
	EXPECT_NEAR(Hit.ImpactPoint.Z, 0.f, 0.5f);
	EXPECT_NE(Cast<AVoxelMeshActor>(Hit.GetActor()), nullptr);
}
