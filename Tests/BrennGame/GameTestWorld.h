#pragma once

// A headless world for the game tests, with the tests' own content folder (Tests/BrennGame/Content,
// holding the test weapons and bullet data classes) mounted as the project's Content, and sounds going
// to a fresh null audio device. Characters spawned here are possessed by an AI controller, so that
// what they cause answers to a controller as in play.

#include "GameTestTypes.h"
#include "WorldFixture.h"

#include "UObject/Properties.h"

#include "Assets/AssetLoader.h"
#include "Config/ProjectPaths.h"
#include "Particles/ParticleSystemComponent.h"
#include "Sound/NullAudioDevice.h"
#include "UObject/UObjectIterator.h"

#include <cstdlib>
#include <filesystem>

class FGameTestWorld : public FWorldFixture
{
protected:
	void SetUp() override
	{
		namespace fs = std::filesystem;
		PreviousRoot = FProjectPaths::RootDir();
		std::string Template = (fs::temp_directory_path() / "brenn-game-XXXXXX").string();
		Root = mkdtemp(Template.data());
		const fs::path Real = fs::absolute(fs::path(*PreviousRoot));
		fs::create_directory_symlink(Real / "Config", Root / "Config");
		fs::create_directory_symlink(Real / "Engine", Root / "Engine");
		fs::create_directory_symlink(Real / "Tests" / "BrennGame" / "Content", Root / "Content");
		FProjectPaths::SetRootDir(FString(Root.string().c_str()));
		Audio = &FAudioDevice::UseNullDevice();
		FWorldFixture::SetUp();
	}

	void TearDown() override
	{
		FWorldFixture::TearDown();
		FAudioDevice::SetMainDevice(nullptr);
		FAssetLoader::UnloadAllContentPackages();
		CollectGarbage();
		FProjectPaths::SetRootDir(PreviousRoot);
		std::error_code Error;
		std::filesystem::remove_all(Root, Error);
	}

	template <class T>
	T* Load(const TCHAR* Path)
	{
		FString Error;
		T* Loaded = Cast<T>(FAssetLoader::LoadObject(T::StaticClass(), Path, &Error));
		EXPECT_NE(Loaded, nullptr) << *Error;
		return Loaded;
	}
	UClass* LoadClass(UClass* Base, const TCHAR* Path)
	{
		FString Error;
		UClass* Loaded = FAssetLoader::LoadClass(Base, Path, &Error);
		EXPECT_NE(Loaded, nullptr) << *Error;
		return Loaded;
	}

	// A fighter of Side standing at Location (its capsule's centre), facing Yaw, with a controller.
	ATestFighter* AddFighter(EConflictSide Side, const FVector& Location, float Yaw = 0.f)
	{
		ATestFighter* Fighter = Spawn<ATestFighter>(Location, FRotator(0.f, Yaw, 0.f));
		Fighter->SetSide(Side);
		Fighter->SpawnDefaultController();
		return Fighter;
	}
	ATestWall* AddWall(const FVector& Centre, const FVector& Extent)
	{
		ATestWall* Wall = Spawn<ATestWall>(Centre);
		Wall->Box->SetBoxExtent(Extent);
		return Wall;
	}

	// Effects of this template started in the world and not removed yet.
	TArray<UParticleSystemComponent*> FindEffects(const UParticleSystem* Template) const
	{
		TArray<UParticleSystemComponent*> Found;
		for (TObjectIterator<UParticleSystemComponent> It; It; ++It)
		{
			if (!It->IsPendingKill() && It->IsRegistered() && It->GetWorld() == GetWorld() && It->Template == Template)
			{
				Found.Add(*It);
			}
		}
		return Found;
	}
	int32 CountEffects(const UParticleSystem* Template) const { return FindEffects(Template).Num(); }

	FNullAudioDevice* Audio = nullptr;

private:
	FString PreviousRoot;
	std::filesystem::path Root;
};
