/*
 * Checks what an actor goes through on entering a world: its order, when it begins play, who owns
 * it, where it lands and when it is refused. Most tests spawn into the fixture's world, which is
 * already playing. Those about the start create a second world and take it through spawning,
 * InitializeActorsForPlay, BeginPlay and DestroyWorld in that order. The recorder actors write to
 * one shared event log, from which the order of events is read.
 */
#include "FrameworkTestTypes.h"
#include "TestBlockActor.h"
#include "WorldFixture.h"

#include "Engine/Level.h"
#include "GameFramework/WorldSettings.h"

namespace
{
class WorldSpawn : public FWorldFixture
{
protected:
	void SetUp() override
	{
		FWorldFixture::SetUp();
		// Cleared after the base set-up, so that lines logged by earlier tests or by the fixture's
		// own start do not count.
		FEventLog::Reset();
	}
};
} // namespace

TEST_F(WorldSpawn, ActorsAreKeptInSpawnOrderAfterTheWorldsOwnActors)
{
	ATestRecorderActor* First = Spawn<ATestRecorderActor>();
	ATestRecorderSubActor* Second = Spawn<ATestRecorderSubActor>();
	ATestSceneActor* Third = Spawn<ATestSceneActor>();

	const TArray<AActor*> Actors = GetWorld()->GetActors();
	// The settings and the three spawned actors are the least there can be. The spawned ones are
	// counted from the end, because the world may have more actors of its own in front.
	ASSERT_GE(Actors.Num(), 4);
	EXPECT_TRUE(Actors[0]->IsA<AWorldSettings>()) << "the world settings are the first actor of every world";
	EXPECT_EQ(Actors[Actors.Num() - 3], First);
	EXPECT_EQ(Actors[Actors.Num() - 2], Second);
	EXPECT_EQ(Actors[Actors.Num() - 1], Third);
	EXPECT_NE(First->GetFName(), Second->GetFName());
}

TEST_F(WorldSpawn, BeginPlayRunsInsideSpawnOnceTheWorldPlays)
{
	ASSERT_TRUE(GetWorld()->HasBegunPlay());
	ATestRecorderActor* Actor = Spawn<ATestRecorderActor>();
	ASSERT_NE(Actor, nullptr);
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	// The actor's components begin play inside the actor's BeginPlay, before the actor's own code after Super.
	EXPECT_EQ(FEventLog::With(TEXT("BeginPlay")),
		(TArray<FString>{
			FString::Printf(TEXT("BeginPlay %s.Recorder"), *Actor->GetName()), FString::Printf(TEXT("BeginPlay %s"), *Actor->GetName())}));
}

TEST_F(WorldSpawn, ActorsOfAWorldNotYetPlayingBeginInSpawnOrderWhenItStarts)
{
	// The fixture's world is already playing, so a separate one is needed to see actors wait.
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(TEXT("Waiting")));
	FActorSpawnParameters A;
	A.Name = FName(TEXT("A"));
	FActorSpawnParameters B;
	B.Name = FName(TEXT("B"));
	ATestRecorderActor* First = World->SpawnActor<ATestRecorderActor>(A);
	ATestSpawnerActor* Spawner = World->SpawnActor<ATestSpawnerActor>(FActorSpawnParameters());
	ATestRecorderActor* Last = World->SpawnActor<ATestRecorderActor>(B);
	EXPECT_FALSE(First->HasActorBegunPlay());

	World->InitializeActorsForPlay();
	World->BeginPlay();

	EXPECT_TRUE(First->HasActorBegunPlay());
	EXPECT_TRUE(Last->HasActorBegunPlay());
	ASSERT_NE(Spawner->Spawned, nullptr);
	// Spawned while the world was starting: it begins with the others, after them, not inside the spawn.
	EXPECT_FALSE(Spawner->bSpawnedHadBegunPlay);
	EXPECT_TRUE(Spawner->Spawned->HasActorBegunPlay());
	// A component logs as actor.component, so lines with a dot are left out: "BeginPlay
	// A.Recorder" goes and "BeginPlay A" stays.
	const TArray<FString> Actors = []
	{
		TArray<FString> Result;
		for (const FString& Line : FEventLog::With(TEXT("BeginPlay ")))
		{
			if (!Line.Contains(TEXT(".")))
			{
				Result.Add(Line);
			}
		}
		return Result;
	}();
	// The spawner creates its actor during its own BeginPlay, before B has begun, yet that actor
	// comes last.
	EXPECT_EQ(Actors,
		(TArray<FString>{TEXT("BeginPlay A"), FString::Printf(TEXT("BeginPlay %s"), *Spawner->GetName()), TEXT("BeginPlay B"),
			TEXT("BeginPlay SpawnedBySpawner")}));
	// The test made this world itself, so it also ends it.
	World->DestroyWorld(EEndPlayReason::Quit);
}

TEST_F(WorldSpawn, AnActorSpawnedFromBeginPlayDuringPlayBeginsInsideThatSpawn)
{
	// The counterpart of the test above: this world already plays, so the inner spawn runs
	// BeginPlay before it returns to the spawner.
	ATestSpawnerActor* Spawner = Spawn<ATestSpawnerActor>();
	ASSERT_NE(Spawner->Spawned, nullptr);
	EXPECT_TRUE(Spawner->bSpawnedHadBegunPlay);
}

TEST_F(WorldSpawn, OwnerAndInstigatorAreSetBeforeBeginPlay)
{
	ATestPawn* Instigator = Spawn<ATestPawn>();
	ATestAIController* Controller = Spawn<ATestAIController>();
	// The controller is found through the instigating pawn, so the pawn has to be possessed before
	// the last check can hold.
	Controller->Possess(Instigator);
	ATestRecorderActor* Owner = Spawn<ATestRecorderActor>();
	FActorSpawnParameters Parameters;
	Parameters.Owner = Owner;
	Parameters.Instigator = Instigator;
	ATestRecorderActor* Actor = Spawn<ATestRecorderActor>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);

	// The actor notes these flags while it begins play. Looking at its owner only after the spawn
	// could not show that it was set in time.
	EXPECT_TRUE(Actor->bOwnerSetAtBeginPlay);
	EXPECT_TRUE(Actor->bInstigatorSetAtBeginPlay);
	EXPECT_EQ(Actor->GetOwner(), Owner);
	// The link goes both ways: the owner also lists the new actor among its children.
	EXPECT_TRUE(Owner->Children.Contains(Actor));
	EXPECT_EQ(Actor->GetInstigatorController(), Controller);
}

TEST_F(WorldSpawn, APawnIsItsOwnInstigatorUnlessTheSpawnNamedOne)
{
	ATestPawn* Pawn = Spawn<ATestPawn>();
	EXPECT_EQ(Pawn->GetInstigator(), Pawn);
	ATestAIController* Controller = Spawn<ATestAIController>();
	Controller->Possess(Pawn);
	EXPECT_EQ(Pawn->GetInstigatorController(), Controller) << "what the pawn causes answers to its controller";

	FActorSpawnParameters Parameters;
	Parameters.Instigator = Pawn;
	ATestPawn* Summoned = Spawn<ATestPawn>(FVector::ZeroVector, FRotator::ZeroRotator, Parameters);
	EXPECT_EQ(Summoned->GetInstigator(), Pawn) << "an instigator given to the spawn is kept";
	EXPECT_EQ(Spawn<ATestRecorderActor>()->GetInstigator(), nullptr) << "other actors have none of their own";
}

TEST_F(WorldSpawn, TheSpawnTransformPlacesTheRootOverItsClassDefault)
{
	// ATestSceneActor's root sits at z 50 by default and its box 10 in front of the root.
	ATestSceneActor* Default = GetWorld()->SpawnActor<ATestSceneActor>(FActorSpawnParameters());
	EXPECT_TRUE(Default->GetActorLocation().Equals(FVector(0.f, 0.f, 50.f)));

	ATestSceneActor* Placed = Spawn<ATestSceneActor>(FVector(100.f, 0.f, 0.f), FRotator(0.f, 90.f, 0.f));
	// The spawn location is added to the root's default, so z stays at 50.
	EXPECT_TRUE(Placed->GetActorLocation().Equals(FVector(100.f, 0.f, 50.f), 1e-3f));
	EXPECT_NEAR(Placed->GetActorRotation().Yaw, 90.f, 1e-3f);
	// The box's offset turns with the root: 10 along X becomes 10 along Y at a yaw of 90.
	EXPECT_TRUE(Placed->Box->GetComponentLocation().Equals(FVector(100.f, 10.f, 50.f), 1e-3f));
}

TEST_F(WorldSpawn, DeferredSpawnBeginsPlayWhenFinished)
{
	ATestRecorderActor* Actor = GetWorld()->SpawnActorDeferred<ATestRecorderActor>(
		ATestRecorderActor::StaticClass(), FTransform(FVector(1.f, 2.f, 3.f)));
	ASSERT_NE(Actor, nullptr);
	// The actor exists but waits, which leaves the caller time to set fields that BeginPlay may
	// read.
	EXPECT_FALSE(Actor->HasActorBegunPlay());
	Actor->Speed = 7.f; // what a caller sets between the two halves
	// The finishing transform replaces the first one; were they added, the actor would stand at
	// (5, 7, 9).
	Actor->FinishSpawning(FTransform(FVector(4.f, 5.f, 6.f)));
	EXPECT_TRUE(Actor->HasActorBegunPlay());
	EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(4.f, 5.f, 6.f)));
}

TEST_F(WorldSpawn, DeferredSpawnFinishedWithItsOwnTransformIsPlacedOnce)
{
	const FTransform SpawnTransform(FRotator(0.f, 90.f, 0.f), FVector(100.f, 0.f, 0.f));
	ATestSceneActor* Actor = GetWorld()->SpawnActorDeferred<ATestSceneActor>(ATestSceneActor::StaticClass(), SpawnTransform);
	ASSERT_NE(Actor, nullptr);
	// Applied twice, the same transform would give a yaw of 180 and x at 200.
	Actor->FinishSpawning(SpawnTransform);
	EXPECT_NEAR(Actor->GetActorRotation().Yaw, 90.f, 1e-3f);
	EXPECT_TRUE(Actor->GetActorLocation().Equals(FVector(100.f, 0.f, 50.f), 1e-3f)) << "the class's own root offset, once";
}

TEST_F(WorldSpawn, RefusedSpawnsReturnNone)
{
	FActorSpawnParameters Named;
	Named.Name = FName(TEXT("Taken"));
	ASSERT_NE(GetWorld()->SpawnActor<ATestRecorderActor>(Named), nullptr);

	// Taken after the first named spawn, so the four refused ones must leave the count as it is.
	const int32 Before = GetWorld()->GetNumActors();
	// In turn: no class, an abstract class, a class that is no actor, and a name already taken.
	EXPECT_EQ(GetWorld()->SpawnActor(nullptr), nullptr);
	EXPECT_EQ(GetWorld()->SpawnActor(ATestAbstractActor::StaticClass()), nullptr);
	EXPECT_EQ(GetWorld()->SpawnActor(UActorComponent::StaticClass()), nullptr);
	EXPECT_EQ(GetWorld()->SpawnActor<ATestRecorderActor>(Named), nullptr) << "a name in use";
	EXPECT_EQ(GetWorld()->GetNumActors(), Before);
}

TEST_F(WorldSpawn, CollisionHandlingDecidesAboutABlockedSpot)
{
	// This block stays for the whole loop and is what makes the spot at x = 50 a blocked one.
	Spawn<ATestBlockActor>(FVector(0.f, 0.f, 0.f));
	struct FCase
	{
		ESpawnActorCollisionHandlingMethod Method;
		bool bSpawns;
		bool bMoved;
	};
	const FCase Cases[] = {
		{ESpawnActorCollisionHandlingMethod::AlwaysSpawn, true, false},
		{ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButAlwaysSpawn, true, true},
		{ESpawnActorCollisionHandlingMethod::AdjustIfPossibleButDontSpawnIfColliding, true, true},
		{ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding, false, false},
	};
	for (const FCase& Case : Cases)
	{
		FActorSpawnParameters Parameters;
		Parameters.SpawnCollisionHandlingOverride = Case.Method;
		ATestBlockActor* Actor = Spawn<ATestBlockActor>(FVector(50.f, 0.f, 0.f), FRotator::ZeroRotator, Parameters);
		EXPECT_EQ(Actor != nullptr, Case.bSpawns) << int32(Case.Method);
		if (Actor)
		{
			EXPECT_EQ(!Actor->GetActorLocation().Equals(FVector(50.f, 0.f, 0.f)), Case.bMoved) << int32(Case.Method);
			// Removed before the next case, which should meet only the first block.
			Actor->Destroy();
		}
	}
}

TEST_F(WorldSpawn, TheActorsOwnHandlingAppliesWithoutAnOverride)
{
	Spawn<ATestBlockActor>();
	// The class's default object is shared by every test in the process, so the change must be
	// undone at the end. The first block is spawned beforehand, under the old setting.
	GetMutableDefault<ATestBlockActor>()->SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::DontSpawnIfColliding;
	EXPECT_EQ(Spawn<ATestBlockActor>(FVector(20.f, 0.f, 0.f)), nullptr);
	EXPECT_NE(Spawn<ATestBlockActor>(FVector(1000.f, 0.f, 0.f)), nullptr) << "a free spot";
	GetMutableDefault<ATestBlockActor>()->SpawnCollisionHandlingMethod = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
}

TEST_F(WorldSpawn, TheTalliesCountActorsThatCameAndLeftDuringPlayByClassNotThoseOfTheStartOrTheTearDown)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, FName(TEXT("Tallied")));
	// Its arrival comes before play and is not counted, but its destruction during play is, which
	// gives +0 -1.
	ATestRecorderActor* Placed = World->SpawnActor<ATestRecorderActor>(FActorSpawnParameters());
	World->InitializeActorsForPlay();
	World->BeginPlay();
	ASSERT_TRUE(World->HasBegunPlay());
	EXPECT_TRUE(World->GetActorTallies().IsEmpty()) << "actors there before play are the start, not what came";

	ATestSceneActor* Gone = World->SpawnActor<ATestSceneActor>(FActorSpawnParameters());
	World->SpawnActor<ATestSceneActor>(FActorSpawnParameters());
	World->SpawnActor<ATestRecorderSubActor>(FActorSpawnParameters());
	Gone->Destroy();
	Gone->Destroy(); // once is counted
	Placed->Destroy();
	// Reads the tallies afresh at each call, so the same text can be compared before and after the
	// world is torn down.
	const auto Tallies = [World]
	{
		FString Text;
		for (const UWorld::FActorTally& Tally : World->GetActorTallies())
		{
			Text += FString::Printf(TEXT("%s +%d -%d; "), *Tally.ClassName.ToString(), Tally.Spawned, Tally.Destroyed);
		}
		return Text;
	};
	// Classes are listed in the order of their first counted event. The recorder actor is last
	// because its first one is the departure, after the other two classes had already arrived.
	EXPECT_EQ(Tallies(), FString(TEXT("TestSceneActor +2 -1; TestRecorderSubActor +1 -0; TestRecorderActor +0 -1; ")));

	World->DestroyWorld(EEndPlayReason::Quit);
	EXPECT_EQ(Tallies(), FString(TEXT("TestSceneActor +2 -1; TestRecorderSubActor +1 -0; TestRecorderActor +0 -1; ")))
		<< "tearing the world down is no departure";
}
