// The committed demo content: model files, the meshes cooked from them, the sounds, effects, camera
// shakes and curves. The demo map, which needs the game module, is tested with the game
// (Tests/Game/DemoMapTests.cpp).

#include "Assets/AssetLoader.h"
#include "Assets/PackageName.h"
#include "Camera/CameraShake.h"
#include "Config/ProjectPaths.h"
#include "Curves/CurveFloat.h"
#include "DemoSounds.h"
#include "Particles/ParticleSystem.h"
#include "Sound/SoundWave.h"
#include "VoxelAnimation.h"
#include "VoxelCooker.h"
#include "VoxelMesh.h"
#include "VoxelModelFile.h"
#include "VoxelModelGenerators.h"
#include "WorldFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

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

template <typename T>
T* LoadAsset(const FString& PackageName)
{
	FString Error;
	T* Asset = Cast<T>(
		FAssetLoader::LoadObject(T::StaticClass(), PackageName + TEXT(".") + FPackageName::GetShortName(PackageName), &Error));
	EXPECT_NE(Asset, nullptr) << *Error;
	return Asset;
}

FBox SectionBounds(const UVoxelMesh& Mesh)
{
	FVector Min, Max;
	return Mesh.GetDefaultSectionsBox(Min, Max) ? FBox(Min, Max) : FBox();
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

TEST_F(DemoContent, EveryCookedFileBelongsToAModel)
{
	// A model cooks to its package and, as an animation, to one mesh per frame that no earlier frame
	// repeats; anything else below Content/Meshes is left over from an older cook.
	std::set<std::string> Expected;
	for (const FString& File : ModelFiles())
	{
		FVoxelModel Model;
		FString PackageName;
		FString Error;
		ASSERT_TRUE(FVoxelModelFile::Load(File, Model, Error)) << *Error;
		ASSERT_TRUE(FVoxelCooker::PackageNameForModelFile(File, PackageName, Error)) << *Error;
		Expected.insert(std::string(*PackageName));
		for (int32 Frame = 0; Model.IsAnimation() && Frame < Model.Frames.Num(); ++Frame)
		{
			if (Model.Frames.IndexOfByKey(Model.Frames[Frame]) == Frame)
			{
				Expected.insert(std::string(*FString::Printf(TEXT("%s_%d"), *PackageName, Frame)));
			}
		}
	}
	const std::filesystem::path Meshes = std::string(*FProjectPaths::ProjectContentDir()) + "/Meshes";
	for (const auto& Entry : std::filesystem::recursive_directory_iterator(Meshes))
	{
		if (Entry.is_regular_file())
		{
			std::filesystem::path Relative = Entry.path().lexically_relative(Meshes);
			Relative.replace_extension();
			EXPECT_TRUE(Expected.count("/Game/Meshes/" + Relative.generic_string()))
				<< Entry.path().string() << " was cooked from no model: delete it, or run 'VoxelCooker all'";
		}
	}
}

TEST_F(DemoContent, EveryCharacterHasAnAnimationForEachStateItsAnimInstanceCanShow)
{
	// The player's anim instance answers its movement and shooting states; an AI's, its current goal's
	// animation: idle (two to pick from), flee, hide, the finisher's two and death for every kind, and the
	// melee, ranged or cover goals' animations for the fighters that take those roles.
	const TArray<FString> AI = {TEXT("Idle"), TEXT("Idle_LookAround"), TEXT("Fleeing"), TEXT("Hiding_LowCover"),
		TEXT("BulletFinisher_Loop"), TEXT("BulletFinisher_Hit"), TEXT("Dead")};
	TArray<FString> Melee = AI;
	Melee += {TEXT("Running"), TEXT("Attack_Melee")};
	TArray<FString> Ranged = AI;
	Ranged += {TEXT("Running"), TEXT("Orbiting"), TEXT("Orbiting_Shooting"), TEXT("Shooting_Run")};
	TArray<FString> Cover = Ranged;
	Cover += {TEXT("Shooting_Stand")};
	struct FKind
	{
		const TCHAR* Name;
		TArray<FString> Animations;
	};
	const FKind Kinds[] = {
		{TEXT("Player"), {TEXT("Idle"), TEXT("Running"), TEXT("Orbiting"), TEXT("Orbiting_Shooting"), TEXT("Shooting_Run")}},
		{TEXT("Civilian"), AI},
		{TEXT("MeleeFighter"), Melee},
		{TEXT("RangedFighter"), Ranged},
		{TEXT("CoverFighter"), Cover},
	};
	for (const FKind& Kind : Kinds)
	{
		for (const FString& Name : Kind.Animations)
		{
			SCOPED_TRACE(*FString::Printf(TEXT("%s/%s"), Kind.Name, *Name));
			const UVoxelAnimation* Animation = LoadAsset<UVoxelAnimation>(
				FString::Printf(TEXT("/Game/Meshes/Characters/%s/%s"), Kind.Name, *Name));
			ASSERT_NE(Animation, nullptr);
			EXPECT_GT(Animation->GetFPS(), 0.f);
			ASSERT_FALSE(Animation->GetFrames().IsEmpty());
			for (const UVoxelMesh* Frame : Animation->GetFrames())
			{
				ASSERT_NE(Frame, nullptr);
				// On the origin, so that a model whose pivot sits at the capsule's bottom stands on the floor.
				EXPECT_EQ(SectionBounds(*Frame).Min.Z, 0.f) << *Frame->GetName();
			}
			if (Name == TEXT("Idle"))
			{
				// As tall as the default capsule (88 cm half height), its middle over the origin.
				const FBox Box = SectionBounds(*Animation->GetFrames()[0]);
				EXPECT_EQ(Box.Max.Z, 176.f);
				EXPECT_LE(FMath::Max(-Box.Min.Y, Box.Max.Y), 36.f) << "wider than the capsule";
			}
		}
	}
}

TEST_F(DemoContent, TheSoundsLoadAsSoundWavesWithTheSamplesTheirSynthesisMakes)
{
	for (const FGeneratedSound& Generated : FDemoSounds::All())
	{
		SCOPED_TRACE(*Generated.RelativePath);
		const USoundWave* Sound = LoadAsset<USoundWave>(TEXT("/Game/") + Generated.RelativePath);
		ASSERT_NE(Sound, nullptr);
		EXPECT_TRUE(Sound->IsPlayable());
		EXPECT_EQ(Sound->NumChannels, 1);
		EXPECT_EQ(Sound->SampleRate, FDemoSounds::SampleRate);
		EXPECT_GT(Sound->GetDuration(), 0.05f);
		EXPECT_LT(Sound->GetDuration(), 1.f) << "short sounds only";
		// A run time's sine may differ in its last bit from the one that made the files: allow a step or two.
		const TArray<int16>& Samples = Sound->GetRawPCMData();
		ASSERT_EQ(Samples.Num(), Generated.Wave.Samples.Num()) << "stale: run 'VoxelCooker sounds'";
		int32 Largest = 0;
		for (int32 Index = 0; Index < Samples.Num(); ++Index)
		{
			Largest = FMath::Max(Largest, FMath::Abs(int32(Samples[Index]) - int32(Generated.Wave.Samples[Index])));
		}
		EXPECT_LE(Largest, 2) << "stale: run 'VoxelCooker sounds'";
	}
}

TEST_F(DemoContent, TheHitSparksAndRecoilShakesLoadThroughTheEngine)
{
	const UParticleSystem* Sparks = LoadAsset<UParticleSystem>(TEXT("/Game/Effects/HitSparks"));
	ASSERT_NE(Sparks, nullptr);
	EXPECT_GT(Sparks->Count, 0);
	EXPECT_LE(Sparks->GetMaxLifetime(), 0.5f) << "a flash of sparks, not a lasting effect";

	for (const TCHAR* Path :
		{TEXT("/Game/CameraShakes/BP_RifleRecoil.BP_RifleRecoil_C"), TEXT("/Game/CameraShakes/BP_FinisherRecoil.BP_FinisherRecoil_C")})
	{
		SCOPED_TRACE(Path);
		FString Error;
		UClass* Shake = FAssetLoader::LoadClass(UCameraShake::StaticClass(), Path, &Error);
		ASSERT_NE(Shake, nullptr) << *Error;
		const UCameraShake* Defaults = GetDefault<UCameraShake>(Shake);
		// A kick that ends by itself, soon enough for the next shot.
		EXPECT_GT(Defaults->OscillationDuration, 0.f);
		EXPECT_LE(Defaults->OscillationDuration, 0.5f);
		EXPECT_TRUE(Defaults->RotOscillation.Pitch.Amplitude != 0.f || Defaults->LocOscillation.X.Amplitude != 0.f);
	}
}

TEST_F(DemoContent, TheDirectorAndHealthCurvesLoadAndStayInTheirUsefulRanges)
{
	const UCurveFloat* Interval = LoadAsset<UCurveFloat>(TEXT("/Game/Curves/WaveInterval"));
	const UCurveFloat* Size = LoadAsset<UCurveFloat>(TEXT("/Game/Curves/WaveSize"));
	const UCurveFloat* Health = LoadAsset<UCurveFloat>(TEXT("/Game/Curves/HealthScale"));
	ASSERT_TRUE(Interval && Size && Health);
	// Sampled with the world's time in seconds: an interval at or below 0 would bring a wave every
	// tick, a size below 1 (rounded up) an empty wave.
	for (float Time = 0.f; Time <= 1800.f; Time += 5.f)
	{
		EXPECT_GE(Interval->GetFloatValue(Time), 1.f) << Time;
		EXPECT_GE(FMath::CeilToInt(Size->GetFloatValue(Time)), 1) << Time;
	}
	EXPECT_LT(Interval->GetFloatValue(600.f), Interval->GetFloatValue(0.f)) << "waves come faster as the game goes on";
	EXPECT_GT(Size->GetFloatValue(600.f), Size->GetFloatValue(0.f)) << "and grow";
	// Sampled with the fraction of health lost: unhurt, a character keeps its model's size; it shrinks
	// as it is hurt, but stays visible.
	EXPECT_EQ(Health->GetFloatValue(0.f), 1.f);
	for (float Lost = 0.1f; Lost <= 1.5f; Lost += 0.1f)
	{
		EXPECT_LE(Health->GetFloatValue(Lost), Health->GetFloatValue(Lost - 0.1f)) << Lost;
		EXPECT_GE(Health->GetFloatValue(Lost), 0.4f) << Lost;
	}
}
