/*
 * Checks that the game instance keeps its level count and music time across a map load, and that
 * its audio clock wraps the world's audio time. The fixture names the class in the project
 * settings before the world is set up, and each call is tried from native code and through its
 * reflected function.
 */
#include "GameTestWorld.h"

#include "BNGameInstance.h"
#include "Engine/GameMapsSettings.h"

namespace
{
// The engine makes the game's game instance, as the project settings name it.
class GameInstance : public FGameTestWorld
{
protected:
	void SetUp() override
	{
		StartupObjectSystem();
		UGameMapsSettings* Settings = GetMutableDefault<UGameMapsSettings>();
		PreviousClass = Settings->GameInstanceClass;
		// Must come before the base SetUp, which makes the game instance from this setting. The
		// settings object is shared, so TearDown puts the old name back.
		Settings->GameInstanceClass = TEXT("/Script/BrennGame.BNGameInstance");
		FGameTestWorld::SetUp();
	}

	void TearDown() override
	{
		FGameTestWorld::TearDown();
		GetMutableDefault<UGameMapsSettings>()->GameInstanceClass = PreviousClass;
	}

	UBNGameInstance* Instance() const { return Cast<UBNGameInstance>(GetGameInstance()); }

	FString PreviousClass;
};
} // namespace

TEST_F(GameInstance, ItsLevelCounterStartsAtZeroAndKeepsItsCountAcrossLevels)
{
	UBNGameInstance* Game = Instance();
	ASSERT_NE(Game, nullptr);
	EXPECT_EQ(Game->GetLevel(), 0);
	EXPECT_EQ(Game->SavedMusicTime, 0.f);
	Game->IncreaseLevel();
	Game->IncreaseLevel();
	Game->SavedMusicTime = 12.5f;
	ASSERT_TRUE(LoadMap(TEXT("Tests/BrennGame/Maps/Undirected.json")));
	ASSERT_EQ(Instance(), Game);
	EXPECT_EQ(Game->GetLevel(), 2);
	EXPECT_EQ(Game->SavedMusicTime, 12.5f);

	// The script entries.
	Game->ProcessEvent(Game->FindFunctionChecked(TEXT("IncreaseLevel")), nullptr);
	int32 Level = -1;
	Game->ProcessEvent(Game->FindFunctionChecked(TEXT("GetLevel")), &Level);
	EXPECT_EQ(Level, 3);
}

TEST_F(GameInstance, ItsAudioClockIsTheWorldsAudioTimeWrappedByAPositiveModulo)
{
	FixedStep = 0.5f;
	// Eleven steps of 0.5 s give 5.5 s.
	Tick(11);
	ASSERT_EQ(GetWorld()->GetAudioTimeSeconds(), 5.5f);
	const struct
	{
		float Modulo;
		float Time;
	} Cases[] = {
		{0.f, 5.5f},
		{-5.f, 5.5f},
		{2.f, 1.5f},
		{0.75f, 0.25f},
		{5.5f, 0.f},
		{1e-8f, 0.f},
		{1e-9f, 0.f},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(::testing::Message() << "modulo " << Case.Modulo);
		// 5.5 less two whole 2s leaves 1.5, and less seven times 0.75 leaves 0.25. A zero or
		// negative modulo returns the time unwrapped.
		EXPECT_EQ(Instance()->GetAudioTime(Case.Modulo), Case.Time);
	}

	// Laid out as the function's parameter block: the argument first, then the return value.
	struct
	{
		float Modulo = 2.f;
		float ReturnValue = -1.f;
	} Parms;
	Instance()->ProcessEvent(Instance()->FindFunctionChecked(TEXT("GetAudioTime")), &Parms);
	EXPECT_EQ(Parms.ReturnValue, 1.5f);
	EXPECT_EQ(NewObject<UBNGameInstance>(GetTransientPackage())->GetAudioTime(2.f), 0.f) << "no world";
}
