/*
 * Checks when the game mode spawns and destroys its AI director, and which classes its defaults
 * name. The director writes its begin and end of play to a shared log, and the tests compare that
 * whole list, so order and count are checked together. Loading a second map ends play on the
 * first, which is how the tests reach the end-of-play path.
 */
#include "AITestWorld.h"

#include "BNGameMode.h"
#include "BrennDebugHUD.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
// Tests/BrennGame/Maps/Directed.json: its game mode (a data class of the game's) names the test
// director; Tests/BrennGame/Maps/Undirected.json runs the game's game mode as it is.
class GameMode : public FAITestWorld
{
protected:
	FString GetStartMap() const override { return TEXT("Tests/BrennGame/Maps/Directed.json"); }

	// Looked up on each call, so it follows the world through a LoadMap; null if the world runs
	// another kind of game mode.
	ABNGameMode* Mode() const { return Cast<ABNGameMode>(GetWorld()->GetAuthGameMode()); }
};

// What the test director logs when it is destroyed.
FString DestroyedWhile(const TCHAR* GameModeState)
{
	// The reason is part of the text, so a director ended by the map change itself instead of by
	// Destroy would not match.
	return FString::Printf(TEXT("EndPlay %d, %s"), int32(EEndPlayReason::Destroyed), GameModeState);
}
} // namespace

TEST_F(GameMode, ItSpawnsItsDirectorAfterItsOwnBeginPlayAndDestroysItAfterItsEndPlay)
{
	ASSERT_NE(Mode(), nullptr);
	ATestDirector* Director = Cast<ATestDirector>(Mode()->GetAIDirector());
	ASSERT_NE(Director, nullptr);
	EXPECT_EQ(GetActorsOf<AAIDirector>().Num(), 1);
	EXPECT_EQ(DirectorTestLog(), (TArray<FString>{TEXT("BeginPlay, game mode playing")}));
	EXPECT_EQ(Director->GetOwner(), nullptr);
	EXPECT_EQ(Director->GetInstigator(), nullptr);
	EXPECT_EQ(Director->GetActorLocation(), FVector::ZeroVector) << "the class's own transform";

	Mode()->SpawnAIDirector();
	EXPECT_EQ(GetActorsOf<AAIDirector>().Num(), 1) << "a director exists already";
	EXPECT_EQ(Mode()->GetAIDirector(), Director);

	// Director must not be used after the map change; the weak pointer can still be asked whether
	// the object is gone.
	const TWeakObjectPtr<AAIDirector> Weak = Director;
	ASSERT_TRUE(LoadMap(TEXT("Tests/BrennGame/Maps/Undirected.json")));
	EXPECT_EQ(DirectorTestLog(), (TArray<FString>{TEXT("BeginPlay, game mode playing"), DestroyedWhile(TEXT("game mode not playing"))}));
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(GameMode, WithoutADirectorClassNoDirectorIsSpawnedOrDestroyed)
{
	ASSERT_TRUE(LoadMap(TEXT("Tests/BrennGame/Maps/Undirected.json")));
	// The start map's director has already logged its life by now; emptying the list lets the
	// counts below start at zero.
	DirectorTestLog().Empty();
	ASSERT_NE(Mode(), nullptr);
	EXPECT_EQ(Mode()->GetAIDirector(), nullptr);
	EXPECT_TRUE(GetActorsOf<AAIDirector>().IsEmpty());
	Mode()->DestroyAIDirector();

	// A class that is not a director is as good as none.
	TSubclassOf<AAIDirector>& DirectorClass = Member<TSubclassOf<AAIDirector>>(Mode(), TEXT("AIDirectorClass"));
	DirectorClass = AActor::StaticClass();
	Mode()->SpawnAIDirector();
	EXPECT_EQ(Mode()->GetAIDirector(), nullptr);
	// Compares the exact class, since every actor in the world is an AActor by inheritance.
	EXPECT_TRUE(
		GetActorsOf<AActor>().FilterByPredicate([](AActor* Actor) { return Actor->GetClass() == AActor::StaticClass(); }).IsEmpty());

	DirectorClass = ATestDirector::StaticClass();
	Mode()->SpawnAIDirector();
	ASSERT_NE(Mode()->GetAIDirector(), nullptr);
	Mode()->DestroyAIDirector();
	EXPECT_EQ(Mode()->GetAIDirector(), nullptr);
	Mode()->DestroyAIDirector();
	EXPECT_EQ(DirectorTestLog(), (TArray<FString>{TEXT("BeginPlay, game mode playing"), DestroyedWhile(TEXT("game mode playing"))}));
	ASSERT_TRUE(LoadMap(TEXT("Tests/BrennGame/Maps/Undirected.json")));
	EXPECT_EQ(DirectorTestLog().Num(), 2) << "nothing left to destroy at the end of play";
}

TEST_F(GameMode, ItNamesTheDebugHUDAndLeavesThePlayersClassesToTheProject)
{
	const ABNGameMode* Defaults = GetDefault<ABNGameMode>();
	const AGameModeBase* EngineDefaults = GetDefault<AGameModeBase>();
	EXPECT_EQ(Defaults->HUDClass.Get(), ABrennDebugHUD::StaticClass());
	// Compared with the engine's own defaults, so no class has to be named here.
	EXPECT_EQ(Defaults->DefaultPawnClass.Get(), EngineDefaults->DefaultPawnClass.Get());
	EXPECT_EQ(Defaults->PlayerControllerClass.Get(), EngineDefaults->PlayerControllerClass.Get());
	ASSERT_NE(GetPlayerController(), nullptr);
	EXPECT_NE(Cast<ABrennDebugHUD>(GetPlayerController()->GetHUD()), nullptr);
}
