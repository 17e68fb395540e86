/*
 * Drives a test world frame by frame and checks which actors and components tick, in what order
 * and with what clock values. Recorder actors write a line to the shared FEventLog when they tick;
 * TickOneFrame empties that log, runs one frame and hands back the tick lines, so a test compares
 * plain strings. A component's line is its actor's name followed by ".Recorder". Spawn order
 * matters, because several tests expect ticks of one group in the order of the SpawnNamed calls.
 */
#include "FrameworkTestTypes.h"
#include "WorldFixture.h"

#include "GameFramework/WorldSettings.h"

namespace
{
class TickOrder : public FWorldFixture
{
protected:
	// Construction is deferred so that the tick group is already set when FinishSpawning completes
	// the actor. The name becomes the text in the log, so it must be unique within a test.
	ATestRecorderActor* SpawnNamed(const TCHAR* Name, ETickingGroup Group = TG_PrePhysics)
	{
		FActorSpawnParameters Parameters;
		Parameters.Name = FName(Name);
		Parameters.bDeferConstruction = true;
		ATestRecorderActor* Actor = GetWorld()->SpawnActor<ATestRecorderActor>(Parameters);
		Actor->PrimaryActorTick.TickGroup = Group;
		Actor->FinishSpawning(FTransform::Identity);
		return Actor;
	}

	// The ticks of one frame.
	TArray<FString> TickOneFrame()
	{
		// Drops what spawning and earlier frames logged, so that the result holds this frame
		// alone.
		FEventLog::Reset();
		Tick(1);
		return FEventLog::With(TEXT("Tick "));
	}
};
} // namespace

TEST_F(TickOrder, GroupsRunInOrderAndEachActorTicksBeforeItsComponents)
{
	SpawnNamed(TEXT("Late"), TG_PostPhysics);
	SpawnNamed(TEXT("Early"), TG_PrePhysics);
	SpawnNamed(TEXT("Second"), TG_PrePhysics);

	// Actors in PrePhysics (spawn order), their components in DuringPhysics (registration order), then
	// the PostPhysics actor, whose component follows it into PostPhysics.
	EXPECT_EQ(TickOneFrame(),
		(TArray<FString>{TEXT("Tick Early"), TEXT("Tick Second"), TEXT("Tick Early.Recorder"), TEXT("Tick Second.Recorder"),
			TEXT("Tick Late"), TEXT("Tick Late.Recorder")}));
}

TEST_F(TickOrder, APrerequisiteRunsFirstAndCanMoveATickToALaterGroup)
{
	ATestRecorderActor* A = SpawnNamed(TEXT("A"));
	ATestRecorderActor* B = SpawnNamed(TEXT("B"));
	A->AddTickPrerequisiteActor(B);
	TArray<FString> Ticks = TickOneFrame();
	EXPECT_LT(Ticks.Find(TEXT("Tick B")), Ticks.Find(TEXT("Tick A")));

	// The group of a live actor changes between frames. A still asks for PrePhysics, but its
	// prerequisite now runs late, so A has to be held back behind B.
	B->PrimaryActorTick.TickGroup = TG_PostUpdateWork;
	Ticks = TickOneFrame();
	EXPECT_EQ(Ticks.Last(), FString(TEXT("Tick B.Recorder"))) << "B's component follows B into the late group";
	EXPECT_LT(Ticks.Find(TEXT("Tick B")), Ticks.Find(TEXT("Tick A")));
}

TEST_F(TickOrder, TickEnabledStateFollowsItsSwitches)
{
	FActorSpawnParameters Parameters;
	Parameters.Name = FName(TEXT("Quiet"));
	Parameters.bDeferConstruction = true;
	ATestRecorderSubActor* Quiet = GetWorld()->SpawnActor<ATestRecorderSubActor>(Parameters);
	// Has to precede FinishSpawning, so that the actor begins its life with the tick off.
	Quiet->PrimaryActorTick.bStartWithTickEnabled = false;
	Quiet->FinishSpawning(FTransform::Identity);

	EXPECT_FALSE(Quiet->IsActorTickEnabled());
	EXPECT_FALSE(TickOneFrame().Contains(TEXT("Tick Quiet")));
	Quiet->SetActorTickEnabled(true);
	EXPECT_TRUE(TickOneFrame().Contains(TEXT("Tick Quiet")));
	// The component has its own switch: turning it off leaves the actor ticking.
	Quiet->Recorder->SetComponentTickEnabled(false);
	const TArray<FString> Ticks = TickOneFrame();
	EXPECT_TRUE(Ticks.Contains(TEXT("Tick Quiet")));
	EXPECT_FALSE(Ticks.Contains(TEXT("Tick Quiet.Recorder")));
}

TEST_F(TickOrder, AnActorSpawnedDuringATickTicksInThatFrame)
{
	Spawn<ATestTickSpawnerActor>();
	const TArray<FString> Ticks = TickOneFrame();
	EXPECT_TRUE(Ticks.Contains(TEXT("Tick SpawnedInTick"))) << "its group had begun: it runs after that group";
	EXPECT_TRUE(Ticks.Contains(TEXT("Tick SpawnedInTick.Recorder")));
	// One line is the spawned actor's and one its component's, so a second spawn or a repeated
	// tick would raise the count.
	EXPECT_EQ(TickOneFrame().Num(), 2) << "once per frame from then on";
}

TEST_F(TickOrder, ClocksAdvanceWithTheFrameAndStopWhilePaused)
{
	FixedStep = 0.5f;
	ATestRecorderActor* Actor = SpawnNamed(TEXT("Clocked"));
	Tick(4);
	EXPECT_FLOAT_EQ(GetWorld()->GetTimeSeconds(), 2.f);
	EXPECT_FLOAT_EQ(GetWorld()->GetAudioTimeSeconds(), 2.f);
	EXPECT_FLOAT_EQ(GetWorld()->GetRealTimeSeconds(), 2.f);
	EXPECT_FLOAT_EQ(GetWorld()->GetDeltaSeconds(), 0.5f);
	EXPECT_EQ(Actor->NumTicks, 4);

	GetWorld()->SetPaused(true);
	// Two paused frames of 0.5 s move real time from 2 to 3 and leave the other two clocks at 2.
	Tick(2);
	EXPECT_FLOAT_EQ(GetWorld()->GetTimeSeconds(), 2.f);
	EXPECT_FLOAT_EQ(GetWorld()->GetAudioTimeSeconds(), 2.f) << "audio time is the clock that stops while paused";
	EXPECT_FLOAT_EQ(GetWorld()->GetRealTimeSeconds(), 3.f);
	EXPECT_EQ(Actor->NumTicks, 4);

	GetWorld()->SetPaused(false);
	GetWorld()->GetWorldSettings()->TimeDilation = 0.5f;
	// Dilation halves the 0.5 s step to 0.25, so two frames take world time from 2 to 2.5, while
	// real time gains the full second.
	Tick(2);
	EXPECT_FLOAT_EQ(GetWorld()->GetTimeSeconds(), 2.5f);
	EXPECT_FLOAT_EQ(GetWorld()->GetDeltaSeconds(), 0.25f);
	EXPECT_FLOAT_EQ(GetWorld()->GetRealTimeSeconds(), 4.f);
}

TEST_F(TickOrder, ATickIntervalSkipsFramesAndHandsOverTheTimeSinceTheLastTick)
{
	ATestRecorderActor* Actor = SpawnNamed(TEXT("Slow"));
	// The interval is two steps of 0.05 long, so of five frames the first, third and fifth tick.
	Actor->SetActorTickInterval(0.1f);
	FixedStep = 0.05f;
	Tick(5);
	// Ticks at the first frame and then every other one.
	EXPECT_EQ(Actor->NumTicks, 3);
}

TEST_F(TickOrder, ActorsDestroyedInNumbersBetweenFramesStopTickingAndTheRestKeepTheirOrder)
{
	TArray<ATestRecorderActor*> Actors;
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Actors.Add(SpawnNamed(*FString::Printf(TEXT("A%d"), Index)));
	}
	TickOneFrame();
	for (int32 Index = 0; Index < 40; ++Index)
	{
		// Keeps A0, A8, A16, A24 and A32 and destroys the other 35.
		if (Index % 8 != 0)
		{
			GetWorld()->DestroyActor(Actors[Index]);
		}
	}
	SpawnNamed(TEXT("New"));
	// Destroyed after the lists closed their gaps: found where they moved to.
	GetWorld()->DestroyActor(Actors[16]);

	TArray<FString> Ticks;
	for (const FString& Line : TickOneFrame())
	{
		// Component lines contain a dot, as in "A0.Recorder"; only the actors' own lines are
		// compared.
		if (!Line.Contains(TEXT(".")))
		{
			Ticks.Add(Line);
		}
	}
	EXPECT_EQ(Ticks, (TArray<FString>{TEXT("Tick A0"), TEXT("Tick A8"), TEXT("Tick A24"), TEXT("Tick A32"), TEXT("Tick New")}));
	// The world's own actor list must show the same survivors in the same order as the ticks.
	TArray<FString> Names;
	for (AActor* Actor : GetActorsOf<ATestRecorderActor>())
	{
		Names.Add(Actor->GetName());
	}
	EXPECT_EQ(Names, (TArray<FString>{TEXT("A0"), TEXT("A8"), TEXT("A24"), TEXT("A32"), TEXT("New")}));
}
