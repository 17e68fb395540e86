#pragma once

// The object system started as the engine loop starts it: config, the statically linked modules, then
// every registered type. The first call does it all; later calls build only the types registered since
// (a data class, a module loaded later), so fixtures call it freely. A test program that includes this
// header starts it before its first test; benchmarks call it themselves.
//
// NOTE: tests and benchmarks start the worlds they ask for. The project's start-up settings (its default
// map, game mode and game instance, in [/Script/Engine.GameMapsSettings]) name classes of the game module
// and of Content/ that most test programs have neither of, so they start with the engine's instead;
// FProjectStartupSettings (WorldFixture.h) brings the project's back for a test that plays the game.

#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

// The start-up settings' section, its keys and the engine's values of them (Engine/Config/BaseEngine.ini).
struct FStartupSetting
{
	const TCHAR* Key;
	const TCHAR* EngineValue;
};
inline const TCHAR* const StartupSettingsSection = TEXT("/Script/Engine.GameMapsSettings");
inline const FStartupSetting StartupSettings[] = {
	{TEXT("GameDefaultMap"), TEXT("")},
	{TEXT("GlobalDefaultGameMode"), TEXT("/Script/Engine.GameModeBase")},
	{TEXT("GameInstanceClass"), TEXT("/Script/Engine.GameInstance")},
};

// The project's values of the start-up settings, as its config gave them when the object system started.
inline TArray<FString>& ProjectStartupValues()
{
	static TArray<FString> Values;
	return Values;
}

// Puts the engine's (false) or the project's (true) start-up settings into the config cache.
inline void SetStartupSettingsInConfig(bool bProject)
{
	for (int32 Index = 0; Index < int32(sizeof(StartupSettings) / sizeof(StartupSettings[0])); ++Index)
	{
		const TCHAR* Value = bProject ? *ProjectStartupValues()[Index] : StartupSettings[Index].EngineValue;
		GConfig->SetString(StartupSettingsSection, StartupSettings[Index].Key, Value, GEngineIni);
	}
}

inline void StartObjectSystem()
{
	static bool bStarted = false;
	if (!bStarted)
	{
		bStarted = true;
		GConfig->InitializeConfigSystem();
		for (const FStartupSetting& Setting : StartupSettings)
		{
			FString Value;
			GConfig->GetString(StartupSettingsSection, Setting.Key, Value, GEngineIni);
			ProjectStartupValues().Add(Value);
		}
		// Before any default object reads them.
		SetStartupSettingsInConfig(false);
		FModuleManager::Get().LoadAllStaticallyLinkedModules();
	}
	ProcessNewlyLoadedUObjects();
}

#if BRENN_TEST_PROGRAM
#include <gtest/gtest.h>

class FObjectSystemEnvironment : public ::testing::Environment
{
public:
	void SetUp() override { StartObjectSystem(); }
};

inline ::testing::Environment* const GObjectSystemEnvironment = ::testing::AddGlobalTestEnvironment(new FObjectSystemEnvironment());
#endif
