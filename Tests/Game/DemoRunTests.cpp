// The game as a new user gets it: the shipped content and demo map, played through the player's input
// at a fixed step and seed, and watched through the game's events and the world.

#include "AICharacter.h"
#include "BNPlayerPawn.h"
#include "Components/ActorComponent.h"
#include "DemoRunLog.h"
#include "DemoRunObserver.h"
#include "Engine/EngineUtils.h"
#include "Input/InputFeed.h"
#include "Input/ScriptedInput.h"
#include "NearestEnemyGunner.h"
#include "TestProjectRoot.h"
#include "UObject/UObjectIterator.h"
#include "WorldDigest.h"
#include "WorldFixture.h"
#include "goals/AIGoal.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// What the headless demo plays: the timeline shipped with the content.
const TCHAR* const ShippedTimeline = TEXT("Content/Input/DemoRun.txt");
// Long enough for a dead fighter's five seconds to run out after the first kills.
constexpr int32 GunnerFrames = 1200;
// As long as the headless demo of scripts/play.
constexpr int32 TimelineFrames = 480;

struct FDemoRunResult
{
	FDemoRunLog Log;
	FString Error;
	FString Digest;             // every actor left in the world with its exact transform
	float PlayerTravel = 0.f;   // farthest the pawn got from where it started, cm
	int32 ObjectsAtStart = 0;   // objects after the map's load, once garbage is collected
	int32 ObjectsAtEnd = 0;     // ... and after the run
	int32 ActorsAtStart = 0;    // actors in the world after the load
	int32 ActorsAtEnd = 0;      // ... and after the run
	TArray<FString> LeftBehind; // what removed actors left in memory (FindLeftovers)
};

int32 CountObjects()
{
	int32 Count = 0;
	for (TObjectIterator<UObject> It; It; ++It)
	{
		++Count;
	}
	return Count;
}

std::set<FString> ObjectPaths()
{
	std::set<FString> Paths;
	for (TObjectIterator<UObject> It; It; ++It)
	{
		Paths.insert(It->GetPathName());
	}
	return Paths;
}

// The actor of the world that Object is or lies inside, or none.
const AActor* OwningLiveActor(const UObject* Object, const std::set<const AActor*>& Live)
{
	for (const UObject* Outer = Object; Outer; Outer = Outer->GetOuter())
	{
		if (const AActor* Actor = Cast<AActor>(Outer); Actor && Live.count(Actor))
		{
			return Actor;
		}
	}
	return nullptr;
}

// What removed actors might leave behind: actors that are not in the world, components and goals whose
// actor is not, and any object made since the start that is not inside an actor of the world.
TArray<FString> FindLeftovers(UWorld* World, const std::set<FString>& PathsAtStart)
{
	std::set<const AActor*> Live;
	for (TActorIterator<AActor> It(World); It; ++It)
	{
		Live.insert(*It);
	}
	TArray<FString> Leftovers;
	for (TObjectIterator<AActor> It; It; ++It)
	{
		if (!It->IsTemplate() && !Live.count(*It))
		{
			Leftovers.Add(FString::Printf(TEXT("actor %s"), *It->GetName()));
		}
	}
	for (TObjectIterator<UActorComponent> It; It; ++It)
	{
		if (!It->IsTemplate() && !Live.count(It->GetOwner()))
		{
			Leftovers.Add(
				FString::Printf(TEXT("component %s of %s"), *It->GetName(), It->GetOwner() ? *It->GetOwner()->GetName() : TEXT("none")));
		}
	}
	for (TObjectIterator<UAIGoal> It; It; ++It)
	{
		if (!It->IsTemplate() && !Live.count(Cast<AActor>(It->GetOuter())))
		{
			Leftovers.Add(FString::Printf(TEXT("goal %s"), *It->UObject::GetName()));
		}
	}
	for (TObjectIterator<UObject> It; It; ++It)
	{
		if (!PathsAtStart.count(It->GetPathName()) && !OwningLiveActor(*It, Live))
		{
			Leftovers.Add(FString::Printf(TEXT("%s %s, made during the run"), *It->GetClass()->GetName(), *It->GetPathName()));
		}
	}
	return Leftovers;
}

// What Body returns, computed in a child process that starts as a copy of this one; Error says why there
// is nothing. The test program starts no threads, so the copy is whole.
FString RunInChildProcess(const std::function<FString()>& Body, FString& OutError)
{
	OutError.Reset();
	int Pipe[2];
	if (pipe(Pipe) != 0)
	{
		OutError = TEXT("no pipe to a child process");
		return FString();
	}
	const pid_t Child = fork();
	if (Child < 0)
	{
		OutError = TEXT("no child process");
		return FString();
	}
	if (Child == 0)
	{
		close(Pipe[0]);
		const std::string Text(*Body());
		size_t Written = 0;
		while (Written < Text.size())
		{
			const ssize_t Now = write(Pipe[1], Text.data() + Written, Text.size() - Written);
			if (Now <= 0)
			{
				_exit(2);
			}
			Written += size_t(Now);
		}
		_exit(0);
	}
	close(Pipe[1]);
	std::string Text;
	char Buffer[4096];
	for (ssize_t Read; (Read = read(Pipe[0], Buffer, sizeof(Buffer))) > 0;)
	{
		Text.append(Buffer, size_t(Read));
	}
	close(Pipe[0]);
	int Status = 0;
	waitpid(Child, &Status, 0);
	if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
	{
		OutError = TEXT("the child process failed");
	}
	return FString(Text.c_str());
}

// Plays the demo map for Frames frames of the fixture's step with the player at the controls of the
// nearest-enemy gunner, or of the timeline when one is given.
FDemoRunResult PlayDemo(int32 Frames, const FScriptedInput* Timeline = nullptr)
{
	FDemoRunResult Result;
	CollectGarbage();
	FHeadlessEngine Engine; // seeds the C run time's generator with 1 before the map loads
	if (!Engine.Start(TEXT("/Game/Maps/Demo"), &Result.Error))
	{
		return Result;
	}
	APlayerController* Player = Engine.GetPlayerController();
	ABNPlayerPawn* Pawn = Player ? Cast<ABNPlayerPawn>(Player->GetPawn()) : nullptr;
	if (!Pawn)
	{
		Result.Error = TEXT("the demo map gave the player no player pawn");
		Engine.Shutdown();
		return Result;
	}
	Engine.CollectGarbageNow();
	Result.ObjectsAtStart = CountObjects();
	const std::set<FString> ObjectsAtStart = ObjectPaths();
	Result.ActorsAtStart = Engine.GetActorsOf<AActor>().Num();

	FInputFeed Feed;
	Feed.SetViewportSize(1280, 720);
	Player->SetInputFeed(&Feed);
	FNearestEnemyGunner Gunner(Player, Feed);
	if (Timeline)
	{
		Engine.GetEngine()->ProcessInputHook = Timeline->MakeInputHook(&Feed);
	}
	else
	{
		Engine.GetEngine()->ProcessInputHook = [&Gunner](UWorld* World, float) { Gunner.Tick(World); };
	}
	const FVector Start = Pawn->GetActorLocation();
	{
		FDemoRunObserver Observer(Engine.GetWorld(), Pawn, Result.Log);
		for (int32 Frame = 1; Frame <= Frames; ++Frame)
		{
			Result.Log.Frame = Frame;
			Engine.Tick();
			Observer.Observe();
			Result.PlayerTravel = FMath::Max(Result.PlayerTravel, FVector::Dist2D(Start, Pawn->GetActorLocation()));
		}
	}
	Engine.GetEngine()->ProcessInputHook = nullptr;

	Result.Digest = FWorldDigest::DescribeActors(Engine.GetWorld());
	Engine.CollectGarbageNow();
	Result.ObjectsAtEnd = CountObjects();
	Result.ActorsAtEnd = Engine.GetActorsOf<AActor>().Num();
	Result.LeftBehind = FindLeftovers(Engine.GetWorld(), ObjectsAtStart);
	Engine.Shutdown();
	return Result;
}

class DemoRun : public ::testing::Test
{
protected:
	// The run of the gunner, played once for the tests that look at it.
	static const FDemoRunResult& GunnerRun()
	{
		static const FDemoRunResult Run = PlayDemo(GunnerFrames);
		return Run;
	}

	const FProjectStartupSettings Startup;
	const FTestProjectRoot Project{ETestRootConfig::Project, "Content"};
};
} // namespace

TEST_F(DemoRun, EveryPartOfTheGamePlaysTogetherInOneRun)
{
	const FDemoRunResult& Run = GunnerRun();
	ASSERT_TRUE(Run.Error.IsEmpty()) << *Run.Error;
	const FDemoRunLog& Log = Run.Log;
	const FString Story = Log.Story();
	// The followers: the first shot is heard, they flee, some to a cover where they hide, some out by a
	// flee location.
	EXPECT_GE(Log.NoisesHeard, 1) << *Story;
	EXPECT_GE(Log.FollowersHidden, 1) << *Story;
	EXPECT_GE(Log.FollowersLeft, 1) << *Story;
	// The director wakes on the noise and sends a wave from the spawns in the band around the player;
	// the level's fighters and the wave take roles of all three kinds.
	EXPECT_GE(Log.FightersSpawned, 1) << *Story;
	EXPECT_EQ(Log.FightersSpawnedInBand, Log.FightersSpawned) << *Story;
	EXPECT_EQ(Log.Roles, (std::set<EAIGoal>{EAIGoal::Melee, EAIGoal::Ranged, EAIGoal::Cover})) << *Story;
	// The fight: both sides hurt each other, the finisher raises the kill cam, fighters die, shrink
	// away and are removed.
	EXPECT_GE(Log.PlayerHitsOnFighters, 1) << *Story;
	EXPECT_GE(Log.FighterHitsOnPlayer, 1) << *Story;
	EXPECT_GE(Log.FinisherKillCams, 1) << *Story;
	EXPECT_GE(Log.FighterDeaths, 1) << *Story;
	EXPECT_GE(Log.DeadFightersShrunk, 1) << *Story;
	EXPECT_GE(Log.DeadFightersRemoved, 1) << *Story;
	// And every character shows its goal's animation.
	EXPECT_GE(Log.GoalAnimationChanges, 1) << *Story;
}

TEST_F(DemoRun, TheSameSeedAndInputGiveTheSameRun)
{
	// Each run is a program of its own, as two runs of the game are: the marker registries are
	// process-wide, and the slots an earlier world's markers freed change their order in the next.
	const auto Play = []
	{
		const FDemoRunResult Run = PlayDemo(GunnerFrames);
		return Run.Error.IsEmpty() ? Run.Log.Story() + TEXT("\n") + Run.Digest : TEXT("error: ") + Run.Error;
	};
	FString Error;
	const FString First = RunInChildProcess(Play, Error);
	ASSERT_TRUE(Error.IsEmpty()) << *Error;
	const FString Second = RunInChildProcess(Play, Error);
	ASSERT_TRUE(Error.IsEmpty()) << *Error;
	ASSERT_FALSE(First.StartsWith(TEXT("error: "))) << *First;
	EXPECT_EQ(First, Second) << "the story of the runs, then the actors left in the world with their transforms";
}

TEST_F(DemoRun, AfterTheRunGarbageCollectionLeavesNothingOfRemovedActorsAndTheObjectCountIsBounded)
{
	const FDemoRunResult& Run = GunnerRun();
	ASSERT_TRUE(Run.Error.IsEmpty()) << *Run.Error;
	ASSERT_GE(Run.Log.FighterDeaths + Run.Log.FollowersLeft, 2) << "the run removed characters";
	EXPECT_TRUE(Run.LeftBehind.IsEmpty()) << *Run.LeftBehind[0];
	// Hundreds of bullets, effects and the removed characters came and went; what is left is what the
	// world holds: at most an actor's worth of objects (its components, goals, controller ...) for each
	// actor the run added, and the effects still playing (with the camera's shake modifier).
	constexpr int32 ObjectsPerActor = 40;
	constexpr int32 EffectsPlaying = 30;
	EXPECT_LE(Run.ObjectsAtEnd, Run.ObjectsAtStart + ObjectsPerActor * FMath::Max(0, Run.ActorsAtEnd - Run.ActorsAtStart) + EffectsPlaying)
		<< Run.ObjectsAtStart << " objects for " << Run.ActorsAtStart << " actors at the start, " << Run.ObjectsAtEnd << " for "
		<< Run.ActorsAtEnd << " at the end";
}

TEST_F(DemoRun, TheShippedTimelineMovesAimsAndFiresAndTheFollowersFleeAndFightersCome)
{
	FScriptedInput Timeline;
	FString Error;
	ASSERT_TRUE(FScriptedInput::LoadFromFile(ShippedTimeline, Timeline, &Error)) << *Error;
	EXPECT_GE(Timeline.GetLastFrame(), TimelineFrames - 60) << "it plays to the end of the headless run";
	const FDemoRunResult Run = PlayDemo(TimelineFrames, &Timeline);
	ASSERT_TRUE(Run.Error.IsEmpty()) << *Run.Error;
	const FString Story = Run.Log.Story();
	EXPECT_GT(Run.PlayerTravel, 300.f) << "the player walks";
	EXPECT_GE(Run.Log.NoisesHeard, 3) << "its shots are heard\n" << *Story;
	EXPECT_GE(Run.Log.FightersSpawned, 1) << "and the director sends fighters\n" << *Story;
	EXPECT_GE(Run.Log.PlayerHitsOnFighters, 1) << "which its bursts hit\n" << *Story;
}
