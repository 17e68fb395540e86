/*
 * Exercises the framework on running maps: what is spawned when a map loads, what outlives a map
 * change, when garbage is collected and how look input reaches the pawn. The fixture's tests begin
 * with the start map loaded and advance frames with Tick; a test that needs other actors writes
 * its own JSON map and loads it, after which pointers into the earlier world are stale and have to
 * be fetched again. The ProjectSettings tests use no fixture. They edit the settings' default
 * object, which the whole process shares, and so write the saved values back.
 */
#include "EngineTestMapsFixture.h"
#include "FrameworkTestTypes.h"

#include "Engine/GameMapsSettings.h"
#include "GameFramework/DefaultPawn.h"
#include "GameFramework/GameStateBase.h"
#include "GameFramework/HUD.h"
#include "GameFramework/PlayerCameraManager.h"
#include "GameFramework/PlayerStart.h"
#include "Kismet/GameplayStatics.h"
#include "Math/CrtRandom.h"

namespace
{
class Framework : public FEngineTestMapsFixture
{
protected:
	// The first test depends on this map's content: a player start at (100, 200, 300) with a yaw
	// of 45, and a game mode that spawns ATestPawn.
	FString GetStartMap() const override { return TEXT("/Game/Maps/Tests/EngineTestMap"); }
};
} // namespace

TEST_F(Framework, TheGameModeBringsInAPlayerWithAHudAndAPawnAtThePlayerStart)
{
	UWorld* World = GetWorld();
	AGameModeBase* GameMode = World->GetAuthGameMode();
	ASSERT_NE(GameMode, nullptr);
	ASSERT_NE(World->GetGameState(), nullptr);
	EXPECT_EQ(World->GetGameState()->AuthorityGameMode, GameMode);

	APlayerController* Player = World->GetFirstPlayerController();
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(UGameplayStatics::GetPlayerController(World, 0), Player);
	ASSERT_NE(Player->GetHUD(), nullptr);
	EXPECT_EQ(Player->GetHUD()->GetOwningPlayerController(), Player);
	EXPECT_NE(Player->PlayerCameraManager, nullptr);

	// The map's game mode names the test pawn as its default pawn.
	ATestPawn* Pawn = Player->GetPawn<ATestPawn>();
	ASSERT_NE(Pawn, nullptr);
	EXPECT_EQ(Pawn->GetController(), Player);
	// Exactly one: a pawn possessed twice during login would still pass the controller check
	// above.
	EXPECT_EQ(Pawn->NumPossessions, 1);
	EXPECT_TRUE(Pawn->HasActorBegunPlay());
	EXPECT_TRUE(Pawn->GetActorLocation().Equals(FVector(100.f, 200.f, 300.f)));
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, 45.f, 1e-3f) << "the start's yaw only";
	EXPECT_NEAR(Pawn->GetActorRotation().Pitch, 0.f, 1e-3f);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, 45.f, 1e-3f);
	EXPECT_NE(Pawn->InputComponent, nullptr) << "a player's pawn gets an input component to bind to";
}

TEST_F(Framework, AMapWithoutAPlayerStartStartsThePawnAtTheOrigin)
{
	// The map names neither a game mode nor a player start, so the engine's defaults apply and the
	// pawn is an ADefaultPawn, not the start map's ATestPawn.
	ASSERT_TRUE(LoadMap(Project.Write("Maps/NoStart.json", "{\"Actors\": [{\"Class\": \"/Script/EngineTests.TestRecorderActor\"}]}")));
	APlayerController* Player = GetPlayerController();
	ASSERT_NE(Player, nullptr);
	ADefaultPawn* Pawn = Player->GetPawn<ADefaultPawn>();
	ASSERT_NE(Pawn, nullptr) << "the engine's game mode spawns its default pawn";
	EXPECT_TRUE(Pawn->GetActorLocation().IsZero());
}

TEST_F(Framework, APlacedPawnAskingForThePlayerIsPossessedInsteadOfANewOne)
{
	// The map has a player start as well, so a new pawn could have been spawned there. The checks
	// below show that the placed one was taken instead and that no second pawn exists.
	ASSERT_TRUE(LoadMap(Project.Write("Maps/PlayerPawn.json",
		"{\"Actors\": [{\"Class\": \"/Script/Engine.PlayerStart\"},"
		" {\"Class\": \"/Script/EngineTests.TestPawn\", \"Name\": \"Hero\", \"Location\": [5, 6, 7],"
		" \"Properties\": {\"AutoPossessPlayer\": \"1\"}}]}")));
	APlayerController* Player = GetPlayerController();
	ASSERT_NE(Player, nullptr);
	ATestPawn* Hero = Player->GetPawn<ATestPawn>();
	ASSERT_NE(Hero, nullptr);
	EXPECT_EQ(Hero->GetName(), FString(TEXT("Hero")));
	EXPECT_TRUE(Hero->GetActorLocation().Equals(FVector(5.f, 6.f, 7.f)));
	EXPECT_TRUE(GetActorsOf<ADefaultPawn>().IsEmpty());
	EXPECT_EQ(GetActorsOf<ATestAIController>().Num(), 0) << "a pawn for the player gets no AI controller";
}

TEST_F(Framework, TheGameInstanceOutlivesMapChanges)
{
	UGameInstance* Instance = GetGameInstance();
	UWorld* First = GetWorld();
	EXPECT_EQ(Instance->GetWorld(), First);
	EXPECT_EQ(First->GetGameInstance(), Instance);
	ASSERT_TRUE(LoadMap(GetStartMap()));
	EXPECT_EQ(GetGameInstance(), Instance);
	// First is only compared as an address here; after the load it must not be dereferenced.
	EXPECT_NE(GetWorld(), First);
	EXPECT_EQ(Instance->GetWorld(), GetWorld());
	EXPECT_EQ(UGameplayStatics::GetGameInstance(GetPlayerController()), Instance);
}

TEST_F(Framework, OpenLevelChangesTheMapAtTheStartOfTheNextFrame)
{
	UWorld* Before = GetWorld();
	// The call only records the request, so the world is still the same right after it. The
	// controller passed as context belongs to that world, and an immediate change would pull it
	// away from under its caller.
	UGameplayStatics::OpenLevel(GetPlayerController(), FName(TEXT("/Game/Maps/Tests/EngineTestMap")));
	EXPECT_EQ(GetWorld(), Before);
	Tick(1);
	EXPECT_NE(GetWorld(), Before);
	EXPECT_NE(GetPlayerController(), nullptr);
}

TEST_F(Framework, GarbageIsCollectedOnItsIntervalAndAtMapChange)
{
	// Three steps of 0.25 s reach 0.75 s, short of the 1 s interval; the fourth reaches 1.0 s and
	// collects. 0.25 is exact in binary, so the sum meets the interval without a rounding error.
	GetEngine()->TimeBetweenPurgingPendingKillObjects = 1.f;
	FixedStep = 0.25f;
	const int32 Start = GetEngine()->GetNumGarbageCollections();
	Tick(3);
	EXPECT_EQ(GetEngine()->GetNumGarbageCollections(), Start);
	Tick(1);
	EXPECT_EQ(GetEngine()->GetNumGarbageCollections(), Start + 1);
	// Loading a map collects once by itself, although no time has passed since the last
	// collection.
	ASSERT_TRUE(LoadMap(FString()));
	EXPECT_EQ(GetEngine()->GetNumGarbageCollections(), Start + 2);
}

TEST_F(Framework, ACollectionCountsTheObjectsItLeaves)
{
	// An actor that left the world is garbage until the next collection, which the count after it no
	// longer holds.
	AActor* Gone = GetWorld()->SpawnActor<AActor>();
	ASSERT_NE(Gone, nullptr);
	Gone->Destroy();
	// Counted after Destroy on purpose: the actor has left the world, but its object still exists
	// and is part of this number.
	const int32 WithGarbage = GetNumLiveObjects();
	// The forced collection is carried out by the tick that follows, so the counts may only be
	// compared after it.
	GetEngine()->ForceGarbageCollection();
	Tick(1);
	EXPECT_EQ(GetEngine()->GetNumObjectsAfterLastGarbageCollection(), GetNumLiveObjects());
	EXPECT_LT(GetEngine()->GetNumObjectsAfterLastGarbageCollection(), WithGarbage);
}

TEST_F(Framework, TheHudDrawsOncePerFrame)
{
	AHUD* HUD = GetPlayerController()->GetHUD();
	ASSERT_NE(HUD, nullptr);
	const int32 Before = HUD->GetNumDraws();
	Tick(5);
	EXPECT_EQ(HUD->GetNumDraws(), Before + 5);
	HUD->bShowHUD = false;
	Tick(1);
	EXPECT_EQ(HUD->GetNumDraws(), Before + 5);
}

TEST_F(Framework, LookInputTurnsTheControlRotationOncePerTick)
{
	APlayerController* Player = GetPlayerController();
	APawn* Pawn = Player->GetPawn();
	const FRotator Start = Player->GetControlRotation();
	// Both calls fall in one frame and add up to 4, which the controller multiplies by
	// InputYawScale when it ticks. The second Tick brings no new input, so an unchanged yaw shows
	// that the sum was cleared.
	Pawn->AddControllerYawInput(2.f);
	Pawn->AddControllerYawInput(2.f);
	Tick(1);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, Start.Yaw + 4.f * Player->InputYawScale, 1e-3f);
	EXPECT_NEAR(Pawn->GetActorRotation().Yaw, Player->GetControlRotation().Yaw, 1e-3f) << "the pawn follows the yaw";
	Tick(1);
	EXPECT_NEAR(Player->GetControlRotation().Yaw, Start.Yaw + 4.f * Player->InputYawScale, 1e-3f) << "input is used once";
}

TEST_F(Framework, ChoosingAPlayerStartDrawsOneRandomNumber)
{
	// The queue is shared state. A value that nobody drew would still be counted below, and would
	// be handed to whatever draws next.
	FCrtRandom::QueueValuesForTest({123});
	AActor* StartSpot = GetWorld()->GetAuthGameMode()->ChoosePlayerStart(GetPlayerController());
	EXPECT_NE(Cast<APlayerStart>(StartSpot), nullptr);
	EXPECT_EQ(FCrtRandom::NumQueuedValuesForTest(), 0);
}

TEST(ProjectSettings, AConfiguredClassThatDoesNotFitStopsStartUpNamingTheKey)
{
	struct FCase
	{
		// A pointer to member lets one loop save, change and restore different fields of the
		// settings.
		FString UGameMapsSettings::*Key;
		const TCHAR* Value;
		const TCHAR* KeyName;
	};
	// The first value names no class at all. The other two name existing classes of the wrong
	// kind: an actor is no game instance, and a player start is no game mode.
	const FCase Cases[] = {
		{&UGameMapsSettings::GameInstanceClass, TEXT("/Script/Engine.NoSuchInstance"), TEXT("GameInstanceClass")},
		{&UGameMapsSettings::GameInstanceClass, TEXT("/Script/Engine.Actor"), TEXT("GameInstanceClass")},
		{&UGameMapsSettings::GlobalDefaultGameMode, TEXT("/Script/Engine.PlayerStart"), TEXT("GlobalDefaultGameMode")},
	};
	FHeadlessEngine::StartupObjectSystem();
	UGameMapsSettings* Settings = GetMutableDefault<UGameMapsSettings>();
	for (const FCase& Case : Cases)
	{
		const FString Saved = Settings->*Case.Key;
		Settings->*Case.Key = Case.Value;
		FHeadlessEngine Headless;
		FString Error;
		EXPECT_FALSE(Headless.Start(FString(), &Error)) << Case.Value;
		EXPECT_TRUE(Error.Contains(Case.KeyName)) << *Error;
		EXPECT_TRUE(Error.Contains(TEXT("DefaultEngine.ini"))) << *Error;
		EXPECT_TRUE(Error.Contains(Case.Value)) << *Error;
		// Restored before the next case, so that each start meets one wrong class only. Otherwise
		// the third case would still hold the second one's wrong GameInstanceClass, and the error
		// could name that key instead.
		Settings->*Case.Key = Saved;
		Headless.Shutdown();
	}
}

TEST(ProjectSettings, StartLoadsTheDefaultMapWithTheConfiguredClasses)
{
	FHeadlessEngine::StartupObjectSystem();
	UGameMapsSettings* Settings = GetMutableDefault<UGameMapsSettings>();
	{
		const FProjectStartupSettings ProjectSettings;
		EXPECT_EQ(Settings->GameDefaultMap, FString(TEXT("/Game/Maps/Demo"))) << "from Config/DefaultEngine.ini";
	}
	// The project's game mode and game instance are the game module's, which this program does not load:
	// it starts with the engine's classes, as every test program does.
	EXPECT_EQ(Settings->GlobalDefaultGameMode, FString(TEXT("/Script/Engine.GameModeBase")));
	EXPECT_EQ(Settings->GameInstanceClass, FString(TEXT("/Script/Engine.GameInstance")));
	// The demo map needs the voxel plug-in, which this program does not load: the engine's test map stands in.
	FTestProjectRoot Project(ETestRootConfig::Project, "Tests/Engine/Engine/Content");
	const FString DefaultMap = Settings->GameDefaultMap;
	Settings->GameDefaultMap = TEXT("/Game/Maps/Tests/EngineTestMap");
	UEngine* Engine = NewObject<UEngine>(GetTransientPackage(), UEngine::StaticClass());
	FString Error;
	// Init makes this engine the global one, Start loads the default map from the settings, and
	// Shutdown clears the global again; the steps must run in this order.
	ASSERT_TRUE(Engine->Init(Error)) << *Error;
	EXPECT_EQ(GEngine, Engine);
	EXPECT_TRUE(Engine->Start(Error)) << *Error;
	// Put back before the next ASSERT, which leaves the test when it fails and would otherwise
	// keep the test map in the shared settings.
	Settings->GameDefaultMap = DefaultMap;
	ASSERT_NE(Engine->GetWorld(), nullptr);
	EXPECT_EQ(Engine->GetWorld()->GetName(), FString(TEXT("EngineTestMap")));
	EXPECT_NE(Engine->GetWorld()->GetFirstPlayerController(), nullptr);
	EXPECT_TRUE(Engine->GetGameInstance()->IsA(UGameInstance::StaticClass()));
	Engine->Shutdown();
	EXPECT_EQ(GEngine, nullptr);
}
