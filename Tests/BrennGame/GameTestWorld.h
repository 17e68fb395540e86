#pragma once

// A headless world for the game tests, with the tests' own content folder (Tests/BrennGame/Content,
// holding the test weapons and bullet data classes) mounted as the project's Content, and sounds going
// to a fresh null audio device. Characters spawned here are possessed by an AI controller, so that
// what they cause answers to a controller as in play.

#include "GameTestTypes.h"
#include "WorldFixture.h"

#include "UObject/Properties.h"

#include "Assets/AssetLoader.h"
#include "Particles/ParticleSystemComponent.h"
#include "Sound/NullAudioDevice.h"
#include "TestBlockActor.h"
#include "TestProjectRoot.h"
#include "UObject/UObjectIterator.h"

class FGameTestWorld : public FWorldFixture
{
protected:
	void SetUp() override
	{
		Audio = &FAudioDevice::UseNullDevice();
		FWorldFixture::SetUp();
	}

	void TearDown() override
	{
		FWorldFixture::TearDown();
		FAudioDevice::SetMainDevice(nullptr);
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
	ATestBlockActor* AddWall(const FVector& Centre, const FVector& Extent)
	{
		ATestBlockActor* Wall = Spawn<ATestBlockActor>(Centre);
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
	FTestProjectRoot Project{ETestRootConfig::Project, "Tests/BrennGame/Content"};
};
