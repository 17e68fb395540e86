/*
 * Checks modules linked into the executable, and how archives handle custom versions. The macros
 * below register modules by name at namespace scope, and the tests then look those names up
 * through the FModuleManager singleton. Loaded modules stay loaded between tests, because the
 * manager is shared.
 */
#include "Modules/ModuleManager.h"
#include "Serialization/Archive.h"

#include <gtest/gtest.h>

class FTestCountingModule : public FDefaultModuleImpl
{
public:
	// Shared by all instances, so a value of 1 after two loads shows that the second load neither
	// started the module again nor built and started another one.
	static inline int32 Started = 0;
	void StartupModule() override { ++Started; }
};

IMPLEMENT_MODULE(FDefaultModuleImpl, CoreUObjectTestPlain)
IMPLEMENT_MODULE(FTestCountingModule, CoreUObjectTestCounting)
IMPLEMENT_PRIMARY_GAME_MODULE(FDefaultGameModuleImpl, CoreUObjectTestGame, "CoreUObjectTestGame")

static_assert(sizeof(GInternalProjectName) == 64 * sizeof(WIDECHAR));

TEST(ModuleManager, StaticallyLinkedModulesLoadOnceByName)
{
	FModuleManager& Manager = FModuleManager::Get();
	EXPECT_TRUE(Manager.IsStaticallyLinkedModule(TEXT("CoreUObjectTestCounting")));
	IModuleInterface* Module = Manager.LoadModule(TEXT("CoreUObjectTestCounting"));
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(Manager.LoadModule(TEXT("CoreUObjectTestCounting")), Module);
	EXPECT_EQ(FTestCountingModule::Started, 1);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("CoreUObjectTestCounting")));
	// An unknown name gives null from LoadModule, so callers have to check the result.
	EXPECT_EQ(Manager.LoadModule(TEXT("NoSuchModule")), nullptr);
}

TEST(ModuleManager, DefaultAndGameModuleImplementationsAnswerAsDocumented)
{
	struct FCase
	{
		const TCHAR* Name;
		bool bGame;
	};
	const FCase Cases[] = {{TEXT("CoreUObjectTestPlain"), false}, {TEXT("CoreUObjectTestGame"), true}};
	for (const FCase& Case : Cases)
	{
		IModuleInterface& Module = FModuleManager::Get().LoadModuleChecked(Case.Name);
		EXPECT_EQ(Module.IsGameModule(), Case.bGame) << Case.Name;
		EXPECT_TRUE(Module.SupportsDynamicReloading()) << Case.Name;
		EXPECT_TRUE(Module.SupportsAutomaticShutdown()) << Case.Name;
	}
	// The project name comes from the primary game module macro above.
	EXPECT_EQ(FModuleManager::Get().GetProjectName(), FString(TEXT("CoreUObjectTestGame")));
}

TEST(Archive, CustomVersionsAreRecordedWhenSavingAndReadFromTheDataWhenLoading)
{
	FArchive Saving;
	Saving.SetIsSaving(true);
	Saving.UsingCustomVersion(FFrameworkObjectVersion::GUID);
	// Asserted rather than expected, because the result is dereferenced below.
	ASSERT_NE(Saving.GetCustomVersions().GetVersion(FFrameworkObjectVersion::GUID), nullptr);
	EXPECT_EQ(Saving.CustomVer(FFrameworkObjectVersion::GUID), int32(FFrameworkObjectVersion::LatestVersion));
	EXPECT_EQ(Saving.GetCustomVersions().GetVersion(FFrameworkObjectVersion::GUID)->FriendlyName, FName(TEXT("Dev-Framework")));

	FArchive Loading;
	Loading.SetIsLoading(true);
	EXPECT_EQ(Loading.CustomVer(FFrameworkObjectVersion::GUID), 0); // older data has no record
	Loading.SetCustomVersion(FFrameworkObjectVersion::GUID, 2, TEXT("Dev-Framework"));
	// On a loading archive this call must leave the 2 that came from the data in place, so that
	// the code reading it can tell how old the data is.
	Loading.UsingCustomVersion(FFrameworkObjectVersion::GUID);
	EXPECT_EQ(Loading.CustomVer(FFrameworkObjectVersion::GUID), 2);
}
