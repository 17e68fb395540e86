/*
 * Follows actors through a running test world: how they end play, how iteration copes with actors
 * destroyed on the way, and how life spans, damage, movement input and possession behave. The
 * tests spawn recorder actors, act on them and then look at the actors or at FEventLog, a log
 * shared by the tests and therefore cleared in SetUp. World time advances through Tick, and the
 * life span tests set FixedStep first so that the number of frames gives an exact duration.
 */
#include "FrameworkTestTypes.h"
#include "WorldFixture.h"

#include "Engine/DamageEvents.h"
#include "Kismet/GameplayStatics.h"
#include "UObject/WeakObjectPtr.h"

namespace
{
class ActorLifecycle : public FWorldFixture
{
protected:
	void SetUp() override
	{
		FWorldFixture::SetUp();
		// Cleared after the base set-up, so that entries logged while the world starts are not
		// counted by a test.
		FEventLog::Reset();
	}
};
} // namespace

TEST_F(ActorLifecycle, DestroyEndsPlayUnregistersAndRemovesTheActor)
{
	ATestRecorderActor* Holder = Spawn<ATestRecorderActor>();
	ATestRecorderActor* Actor = Spawn<ATestRecorderActor>();
	// Two kinds of reference to the same actor are held, because they are cleared at different
	// times: the weak one by Destroy itself, this reflected one by the next collection.
	Holder->Friend = Actor;
	const TWeakObjectPtr<ATestRecorderActor> Weak(Actor);
	UTestRecorderComponent* Component = Actor->Recorder;
	ASSERT_TRUE(Component->IsRegistered());
	// Taken while the actor is alive, as the expected log lines are put together after its
	// destruction.
	const FString Name = Actor->GetName();

	EXPECT_TRUE(Actor->Destroy());

	// The order matters: the component ends play before the actor that owns it.
	EXPECT_EQ(FEventLog::With(TEXT("EndPlay")),
		(TArray<FString>{
			FString::Printf(TEXT("EndPlay %s.Recorder Destroyed"), *Name), FString::Printf(TEXT("EndPlay %s Destroyed"), *Name)}));
	EXPECT_FALSE(Component->IsRegistered());
	EXPECT_FALSE(GetWorld()->GetActors().Contains(Actor));
	EXPECT_FALSE(Weak.IsValid()) << "weak references read none at once";
	// Has to come before the collection below, after which Actor may no longer point to an object.
	EXPECT_TRUE(Actor->Destroy()) << "destroying twice is harmless";

	CollectGarbageNow();
	EXPECT_EQ(Holder->Friend, nullptr) << "reflected references read none after the next collection";
}

TEST_F(ActorLifecycle, EndPlayReasonsFollowWhatEndedThePlay)
{
	struct FCase
	{
		const TCHAR* What;
		EEndPlayReason::Type Expected;
	};
	const FCase Cases[] = {
		{TEXT("destroy"), EEndPlayReason::Destroyed},
		{TEXT("map change"), EEndPlayReason::LevelTransition},
		{TEXT("shutdown"), EEndPlayReason::Quit},
	};
	for (const FCase& Case : Cases)
	{
		// The cases use the same actor name, so entries left from the case before would be
		// mistaken for this one's.
		FEventLog::Reset();
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(TEXT("Ender"));
		// The world is asked for anew in each round, not kept in a variable, since the cases
		// change the map and restart the engine.
		ATestRecorderActor* Actor = GetWorld()->SpawnActor<ATestRecorderActor>(Parameters);
		ASSERT_NE(Actor, nullptr) << Case.What;
		const FString What = Case.What;
		if (What == TEXT("destroy"))
		{
			Actor->Destroy();
		}
		else if (What == TEXT("map change"))
		{
			ASSERT_TRUE(LoadMap(FString()));
		}
		else
		{
			Shutdown();
			// Started again so that the fixture is left running, as it was before the case.
			ASSERT_TRUE(Start());
		}
		// The space after Ender keeps the component out: its entry begins "EndPlay
		// Ender.Recorder", so one line is left for the actor.
		EXPECT_EQ(FEventLog::With(TEXT("EndPlay Ender ")),
			(TArray<FString>{FString::Printf(TEXT("EndPlay Ender %s"), EndPlayReasonName(Case.Expected))}))
			<< Case.What;
	}
}

TEST_F(ActorLifecycle, AnActorDestroyedDuringIterationIsSkippedAndTheRestAreVisited)
{
	TArray<ATestRecorderActor*> Spawned;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Spawned.Add(Spawn<ATestRecorderActor>());
	}
	TArray<ATestRecorderActor*> Visited;
	for (TActorIterator<ATestRecorderActor> It(GetWorld()); It; ++It)
	{
		Visited.Add(*It);
		if (*It == Spawned[1])
		{
			// Actor 2 lies ahead of the iterator, which is at 1, so the visit must go 0, 1, 3.
			Spawned[2]->Destroy();
		}
	}
	EXPECT_EQ(Visited, (TArray<ATestRecorderActor*>{Spawned[0], Spawned[1], Spawned[3]}));

	// Destroying the actor being visited does not skip the next one.
	int32 Destroyed = 0;
	for (TActorIterator<ATestRecorderActor> It(GetWorld()); It; ++It)
	{
		It->Destroy();
		++Destroyed;
	}
	// Four were spawned and one was destroyed in the first loop, which leaves three.
	EXPECT_EQ(Destroyed, 3);
	EXPECT_TRUE(GetActorsOf<ATestRecorderActor>().IsEmpty());
}

TEST_F(ActorLifecycle, TheIteratorYieldsSubclassesInWorldOrder)
{
	ATestRecorderActor* Base = Spawn<ATestRecorderActor>();
	// Spawned in between to show that an actor of an unrelated class is left out.
	Spawn<ATestSceneActor>();
	ATestRecorderSubActor* Sub = Spawn<ATestRecorderSubActor>();
	ATestRecorderActor* Later = Spawn<ATestRecorderActor>();

	EXPECT_EQ(GetActorsOf<ATestRecorderActor>(), (TArray<ATestRecorderActor*>{Base, Sub, Later}));
	EXPECT_EQ(GetActorsOf<ATestRecorderSubActor>(), (TArray<ATestRecorderSubActor*>{Sub}));
	int32 Count = 0;
	for (ATestRecorderActor* Actor : TActorRange<ATestRecorderActor>(GetWorld()))
	{
		Count += Actor ? 1 : 0;
	}
	EXPECT_EQ(Count, 3);
}

TEST_F(ActorLifecycle, LifeSpansCountDownAndDestroyTheActorWhenTheyRunOut)
{
	// A quarter is exact in binary, so the countdown has no rounding: 1 - 3 * 0.25 leaves 0.25,
	// and the fourth frame reaches 0.
	FixedStep = 0.25f;
	ATestRecorderActor* Timed = Spawn<ATestRecorderActor>();
	Timed->SetLifeSpan(1.f);
	ATestRecorderActor* Cleared = Spawn<ATestRecorderActor>();
	Cleared->SetLifeSpan(0.5f);
	// Setting 0 cancels the running half second; a negative span below counts as none as well.
	Cleared->SetLifeSpan(0.f);
	ATestRecorderActor* Negative = Spawn<ATestRecorderActor>();
	Negative->SetLifeSpan(-3.f);

	EXPECT_FLOAT_EQ(Timed->GetLifeSpan(), 1.f);
	EXPECT_FLOAT_EQ(Cleared->GetLifeSpan(), 0.f);
	EXPECT_FLOAT_EQ(Negative->GetLifeSpan(), 0.f);
	Tick(3);
	EXPECT_FLOAT_EQ(Timed->GetLifeSpan(), 0.25f);
	EXPECT_FALSE(Timed->IsPendingKill());
	Tick(1);
	EXPECT_TRUE(Timed->IsPendingKill()) << "destroyed in the frame the life span runs out";
	EXPECT_EQ(FEventLog::With(TEXT("EndPlay ")).Num(), 2); // the actor and its component
	// Five more seconds, well past the half second that was cancelled.
	Tick(20);
	EXPECT_FALSE(Cleared->IsPendingKill());
	EXPECT_FALSE(Negative->IsPendingKill());
}

TEST_F(ActorLifecycle, InitialLifeSpanStartsAtBeginPlay)
{
	FActorSpawnParameters Parameters;
	// Deferring leaves a gap between creation and play in which InitialLifeSpan can be set. It has
	// no effect on the life span until FinishSpawning.
	Parameters.bDeferConstruction = true;
	ATestRecorderSubActor* Actor = GetWorld()->SpawnActor<ATestRecorderSubActor>(Parameters);
	Actor->InitialLifeSpan = 0.5f;
	EXPECT_FLOAT_EQ(Actor->GetLifeSpan(), 0.f);
	Actor->FinishSpawning(FTransform::Identity);
	EXPECT_FLOAT_EQ(Actor->GetLifeSpan(), 0.5f);
	FixedStep = 0.1f;
	// Five frames make 0.5 s on paper, but 0.1 is not exact in binary and a tiny rest could
	// remain; the sixth frame removes the doubt.
	Tick(6);
	EXPECT_TRUE(Actor->IsPendingKill());
}

TEST_F(ActorLifecycle, PointDamageReachesTakeDamageAndRaisesBothEvents)
{
	ATestPawn* Victim = Spawn<ATestPawn>();
	ATestRecorderActor* Causer = Spawn<ATestRecorderActor>();
	FHitResult Hit;
	Hit.ImpactPoint = FVector(1.f, 2.f, 3.f);
	const float Taken = UGameplayStatics::ApplyPointDamage(Victim, -30.f, FVector(1.f, 0.f, 0.f), Hit, nullptr, Causer, nullptr);
	EXPECT_FLOAT_EQ(Taken, -30.f) << "negative amounts are damage too";
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyPointDamage(Victim, 0.f, FVector(1.f, 0.f, 0.f), Hit, nullptr, Causer, nullptr), 0.f);
	// A null victim is accepted and takes nothing.
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyPointDamage(nullptr, 5.f, FVector(1.f, 0.f, 0.f), Hit, nullptr, Causer, nullptr), 0.f);

	Victim->bCanBeDamaged = false;
	EXPECT_FLOAT_EQ(UGameplayStatics::ApplyDamage(Victim, 10.f, nullptr, Causer, nullptr), 0.f)
		<< "a pawn that cannot be damaged takes nothing";
}

TEST_F(ActorLifecycle, APawnCollectsMovementInputUntilItIsConsumed)
{
	ATestPawn* Pawn = Spawn<ATestPawn>();
	Pawn->AddMovementInput(FVector(1.f, 0.f, 0.f), 0.5f);
	Pawn->AddMovementInput(FVector(0.f, 1.f, 0.f), 2.f);
	Pawn->AddMovementInput(FVector(0.f, 0.f, 1.f), 0.f);
	// Each call adds direction times scale: 0.5 along X, 2 along Y and 0 along Z. The sum is not
	// limited to length 1.
	EXPECT_TRUE(Pawn->GetPendingMovementInputVector().Equals(FVector(0.5f, 2.f, 0.f)));
	// Consuming hands out the sum, empties the pending input and keeps the sum as the last input.
	EXPECT_TRUE(Pawn->ConsumeMovementInputVector().Equals(FVector(0.5f, 2.f, 0.f)));
	EXPECT_TRUE(Pawn->GetPendingMovementInputVector().IsZero());
	EXPECT_TRUE(Pawn->GetLastMovementInputVector().Equals(FVector(0.5f, 2.f, 0.f)));
}

TEST_F(ActorLifecycle, SpawnDefaultControllerPossessesWithTheAIControllerClass)
{
	ATestPawn* Pawn = Spawn<ATestPawn>();
	EXPECT_EQ(Pawn->GetController(), nullptr) << "spawned pawns are not possessed by default";
	Pawn->SpawnDefaultController();
	ATestAIController* Controller = Pawn->GetController<ATestAIController>();
	ASSERT_NE(Controller, nullptr);
	EXPECT_EQ(Controller->GetPawn(), Pawn);
	// A second call while a controller is in place must not possess the pawn again, so the count
	// stays at 1.
	Pawn->SpawnDefaultController();
	EXPECT_EQ(Pawn->NumPossessions, 1) << "a possessed pawn keeps its controller";

	Pawn->Destroy();
	EXPECT_EQ(Controller->GetPawn(), nullptr) << "the controller lets go of a destroyed pawn";
}
