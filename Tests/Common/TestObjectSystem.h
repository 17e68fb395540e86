#pragma once

// The object system started as the engine loop starts it: config, the statically linked modules, then
// every registered type. The first call does it all; later calls build only the types registered since
// (a data class, a module loaded later), so fixtures call it freely. A test program that includes this
// header starts it before its first test; benchmarks call it themselves.

#include "Misc/ConfigCacheIni.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectGlobals.h"

inline void StartObjectSystem()
{
	static bool bStarted = false;
	if (!bStarted)
	{
		bStarted = true;
		GConfig->InitializeConfigSystem();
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
