#pragma once

// A headless engine and world for tests that spawn actors and tick them with a fixed step.
//
//   class FMyTest : public FWorldFixture {};
//   TEST_F(FMyTest, SomethingHappens)
//   {
//       AMyActor* Actor = Spawn<AMyActor>(FVector(100.f, 0.f, 0.f));
//       Tick(10);                                  // ten frames of FixedStep seconds
//       EXPECT_TRUE(LoadMap(TEXT("Demo")));        // a map of Content/Maps, or a .json path
//   }
//
// Every test gets a fresh engine (GEngine), game instance and world: an empty world has a game mode
// and no player, a map brings the player in (controller, HUD, pawn at a player start). The world has
// begun play, so spawned actors run BeginPlay inside SpawnActor. TearDown shuts the engine down and
// collects garbage, so nothing of one test is left for the next. Start seeds the C run-time generator
// with 1, so random draws repeat from test to test. FHeadlessEngine is the same without GoogleTest.

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/EngineUtils.h"
#include "Engine/GameInstance.h"
#include "Engine/GameMapsSettings.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/PlayerController.h"
#include "Math/CrtRandom.h"
#include "TestObjectSystem.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

class FHeadlessEngine
{
public:
	// Seconds of game time per frame.
	float FixedStep = 1.f / 60.f;

	// Object system, modules and config, once per process (StartObjectSystem, TestObjectSystem.h).
	static void StartupObjectSystem() { StartObjectSystem(); }

	// A new engine with an empty world (MapName empty) or the map; false with the message otherwise.
	bool Start(const FString& MapName = FString(), FString* OutError = nullptr)
	{
		StartupObjectSystem();
		// Every test draws the same random numbers, whatever ran before it.
		FCrtRandom::Seed(1);
		Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
		FString Error;
		if (!Engine->Init(Error) || !Engine->LoadMap(MapName, Error))
		{
			if (OutError)
			{
				*OutError = Error;
			}
			return false;
		}
		return true;
	}

	void Shutdown()
	{
		if (Engine)
		{
			Engine->Shutdown();
			Engine = nullptr;
		}
	}

	bool LoadMap(const FString& MapName, FString* OutError = nullptr)
	{
		FString Error;
		const bool bLoaded = Engine->LoadMap(MapName, Error);
		if (OutError)
		{
			*OutError = Error;
		}
		return bLoaded;
	}

	// Runs whole engine frames: input hook, world tick, life spans, end-of-frame updates, HUDs, GC.
	void Tick(int32 Frames = 1)
	{
		for (int32 Frame = 0; Frame < Frames; ++Frame)
		{
			Engine->Tick(FixedStep);
		}
	}

	UWorld* GetWorld() const { return Engine ? Engine->GetWorld() : nullptr; }
	UEngine* GetEngine() const { return Engine; }
	UGameInstance* GetGameInstance() const { return Engine ? Engine->GetGameInstance() : nullptr; }
	APlayerController* GetPlayerController() const { return GetWorld() ? GetWorld()->GetFirstPlayerController() : nullptr; }

	template <class T>
	T* Spawn(const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator,
		const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return GetWorld()->SpawnActor<T>(T::StaticClass(), Location, Rotation, Parameters);
	}
	template <class T>
	T* Spawn(UClass* Class, const FVector& Location = FVector::ZeroVector, const FRotator& Rotation = FRotator::ZeroRotator,
		const FActorSpawnParameters& Parameters = FActorSpawnParameters())
	{
		return GetWorld()->SpawnActor<T>(Class, Location, Rotation, Parameters);
	}

	// Live actors of the class (subclasses included), in world order.
	template <class T>
	TArray<T*> GetActorsOf() const
	{
		TArray<T*> Result;
		for (TActorIterator<T> It(GetWorld()); It; ++It)
		{
			Result.Add(*It);
		}
		return Result;
	}

	// The live actor of the class with this name (a map's "Name"), or none.
	template <class T>
	T* Find(const TCHAR* Name) const
	{
		for (T* Actor : GetActorsOf<T>())
		{
			if (Actor->GetName() == FString(Name))
			{
				return Actor;
			}
		}
		return nullptr;
	}

	// Garbage collection now (between frames), so that references to destroyed actors read as none.
	void CollectGarbageNow() const { CollectGarbage(RF_NoFlags, true); }

private:
	UEngine* Engine = nullptr;
};

// For its life, engines start with the project's own start-up settings (default map, game mode and game
// instance from Config/DefaultEngine.ini) in place of the engine's that tests start with
// (TestObjectSystem.h). For tests that play the project's game with its content.
class FProjectStartupSettings
{
public:
	FProjectStartupSettings() { Apply(true); }
	~FProjectStartupSettings() { Apply(false); }
	FProjectStartupSettings(const FProjectStartupSettings&) = delete;
	FProjectStartupSettings& operator=(const FProjectStartupSettings&) = delete;

private:
	static void Apply(bool bProject)
	{
		FHeadlessEngine::StartupObjectSystem();
		SetStartupSettingsInConfig(bProject);
		GetMutableDefault<UGameMapsSettings>()->LoadConfig();
	}
};

class FWorldFixture : public ::testing::Test, public FHeadlessEngine
{
protected:
	// The map a fixture starts with; empty: an empty world with the default game mode.
	virtual FString GetStartMap() const { return FString(); }

	void SetUp() override
	{
		FString Error;
		ASSERT_TRUE(Start(GetStartMap(), &Error)) << *Error;
	}

	void TearDown() override { Shutdown(); }
};
