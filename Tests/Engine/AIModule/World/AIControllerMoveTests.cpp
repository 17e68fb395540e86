/*
 * Drives an AI-controlled character through a walled world and checks how each move request
 * starts, runs and ends. The fixture builds the floor, walls and pawn anew for each test. A test
 * calls MoveToLocation, checks the immediate answer, ticks the world and then reads the
 * controller's recorded Completions. Moves that were accepted are matched to their completion by
 * request ID, taken while the move is current. Requests answered with Failed or AlreadyAtGoal add
 * no completion of their own, so the exact number of records matters as much as their content.
 */
#include "AITestWorld.h"

#include "GameFramework/Character.h"
#include "Navigation/NavigationSystem.h"
#include "Navigation/RecastNavMesh.h"
#include "Physics/CharacterMovementComponent.h"

namespace
{
// A floor split by a wall along X = 0 from Y = -2000 up to Y = 500 (the way round is on the +Y side),
// and a closed ring of walls around (800, -800).
struct AIControllerMove : public FAITestWorld
{
	// The constructor body reads Start to place the pawn, which works because members are
	// initialised before the body runs.
	const FVector Start{-600.f, -300.f, 0.f};
	const FVector BehindWall{600.f, -300.f, 0.f};
	const FVector InsideRing{800.f, -800.f, 0.f};

	AIControllerMove()
	{
		AddFloor();
		AddBlock(FVector(-20.f, -2000.f, 0.f), FVector(20.f, 500.f, 300.f));
		// Four strips, 40 thick, that overlap at the corners. They close the square from 600 to
		// 1000 in X and -1000 to -600 in Y, with InsideRing at its centre.
		AddBlock(FVector(600.f, -1000.f, 0.f), FVector(1000.f, -960.f, 300.f));
		AddBlock(FVector(600.f, -640.f, 0.f), FVector(1000.f, -600.f, 300.f));
		AddBlock(FVector(600.f, -1000.f, 0.f), FVector(640.f, -600.f, 300.f));
		AddBlock(FVector(960.f, -1000.f, 0.f), FVector(1000.f, -600.f, 300.f));
		Controller = AddAICharacter(Start.X, Start.Y);
	}

	APawn* Pawn() const { return Controller->GetPawn(); }
	// Height is left out because the goals lie at Z = 0 while a pawn's location is well above the
	// floor; this file places characters at 90.15.
	float DistanceToPawn2D(const FVector& Point) const { return FVector::Dist2D(Pawn()->GetActorLocation(), Point); }

	ARecordingAIController* Controller = nullptr;
};
}

TEST_F(AIControllerMove, PawnReachesAPointBehindAWallAndItsControllerIsToldSuccess)
{
	ASSERT_TRUE(Controller);
	// The arguments after the goal are the acceptance radius, stop on overlap, use path finding,
	// project the goal, strafe, filter class and allow a partial path. The other calls follow the
	// same order.
	const EPathFollowingRequestResult::Type Result = Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true);
	ASSERT_EQ(Result, EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	ASSERT_TRUE(Id.IsValid());
	EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Moving);
	EXPECT_FALSE(Controller->HasPartialPath());

	// Starts far below any place in the scene, so the first frame replaces it. The highest Y later
	// shows which way the pawn went.
	float MaxY = -1.e9f;
	// Counts the facing checks that really ran; without it the test could pass when the pawn never
	// moved in the checked time span.
	int32 FacingChecks = 0;
	// Ticks frame by frame here to sample the pawn on the way. The loop ends at the completion or
	// after 20 seconds, so a stuck pawn fails the checks below instead of hanging the test.
	for (float Time = 0.f; Time < 20.f && !FindCompletion(Controller, Id); Time += Step)
	{
		World->Tick(LEVELTICK_All, Step);
		MaxY = FMath::Max(MaxY, Pawn()->GetActorLocation().Y);
		// Not strafing: once running, the pawn faces the way it goes.
		const FVector Velocity = Pawn()->GetVelocity().GetSafeNormal2D();
		// The first half second is left out because the pawn may still be turning. The direction
		// is zero for a pawn that hardly moves, and then there is nothing to compare.
		if (Time > 0.5f && Time < 1.f && !Velocity.IsZero())
		{
			// The operator is the dot product of two unit vectors: above 0.9 means less than about
			// 26 degrees between facing and movement.
			EXPECT_GT(Pawn()->GetActorRotation().Vector() | Velocity, 0.9f) << "at " << Time << " s";
			++FacingChecks;
		}
	}
	EXPECT_GT(FacingChecks, 0);
	ASSERT_EQ(Controller->Completions.size(), 1u);
	EXPECT_EQ(Controller->Completions[0].RequestID, Id);
	EXPECT_TRUE(Controller->Completions[0].Result.IsSuccess()) << *Controller->Completions[0].Result.ToString();
	EXPECT_EQ(Controller->Completions[0].Result.Code, EPathFollowingResult::Success);
	// The acceptance radius of 20 plus 1 for tolerance.
	EXPECT_LE(DistanceToPawn2D(BehindWall), 21.f);
	EXPECT_GT(MaxY, 500.f) << "the pawn must have gone round the wall's end";
	EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);
	// It stands still once there.
	const FVector Arrived = Pawn()->GetActorLocation();
	Tick(0.5f);
	EXPECT_LT(FVector::Dist(Arrived, Pawn()->GetActorLocation()), 1.f);
}

TEST_F(AIControllerMove, UnreachableDestinationIsFailedWithoutPartialPathsAndApproachedWithThem)
{
	// Partial paths are refused by the last argument, so the request fails at once and the
	// controller stays idle.
	EXPECT_EQ(Controller->MoveToLocation(InsideRing, 20.f, false, true, true, false, nullptr, false), EPathFollowingRequestResult::Failed);
	EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);

	ASSERT_EQ(Controller->MoveToLocation(InsideRing, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	EXPECT_TRUE(Controller->HasPartialPath());
	ASSERT_TRUE(TickUntilCompleted(Controller, Id, 20.f));
	// Reaching the end of a partial path counts as success; the path said it was partial.
	EXPECT_TRUE(FindCompletion(Controller, Id)->Result.IsSuccess());
	// Success alone does not mean that the goal was reached; only the path tells the two apart.
	EXPECT_TRUE(Controller->GetPathFollowingComponent()->GetPath().IsPartial());
	const float Distance = DistanceToPawn2D(InsideRing);
	// The ring's outer faces are 200 from its centre (800 - 600), so a pawn that stopped outside
	// is farther away than that.
	EXPECT_GT(Distance, 200.f) << "outside the ring";
	EXPECT_LT(Distance, 330.f) << "next to the ring";
	EXPECT_EQ(Controller->Completions.size(), 1u) << "the failed request has no completion";
}

TEST_F(AIControllerMove, DestinationOffTheMeshIsProjectedOrRefusedAsAsked)
{
	// Inside the wall, near its -X face: beside the mesh, within the query extent of it.
	const FVector InWall(-18.f, -1000.f, 100.f);
	struct FCase
	{
		const char* What;
		FVector Dest;
		bool bProject;
		bool bAllowPartial;
		EPathFollowingRequestResult::Type Expected;
	};
	// InWall is 2 inside the wall's face at X = -20. Projected, it moves onto the mesh and needs
	// no partial path. Taken as it is, it can only be approached, so the answer depends on whether
	// partial paths are allowed. The last two goals are too far from the mesh for either way, and
	// allowing partial paths does not help them.
	const FCase Cases[] = {
		{"projected", InWall, true, false, EPathFollowingRequestResult::RequestSuccessful},
		{"taken as it is, partial refused", InWall, false, false, EPathFollowingRequestResult::Failed},
		{"taken as it is, partial allowed", InWall, false, true, EPathFollowingRequestResult::RequestSuccessful},
		{"projected, far above everything", FVector(-600.f, 600.f, 3000.f), true, true, EPathFollowingRequestResult::Failed},
		{"taken as it is, far off the floor", FVector(6000.f, 0.f, 0.f), false, true, EPathFollowingRequestResult::Failed},
	};
	for (const FCase& Case : Cases)
	{
		EXPECT_EQ(
			Controller->MoveToLocation(Case.Dest, 20.f, false, true, Case.bProject, false, nullptr, Case.bAllowPartial), Case.Expected)
			<< Case.What;
		// Ends an accepted move before the next case. The records this leaves are cleared after
		// the loop, ahead of the move that is followed to its end.
		Controller->StopMovement();
	}

	// The projected move ends at the wall's face, on the side the pawn comes from.
	Controller->Completions.clear();
	ASSERT_EQ(
		Controller->MoveToLocation(InWall, 20.f, false, true, true, false, nullptr, false), EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	ASSERT_TRUE(TickUntilCompleted(Controller, Id, 20.f));
	EXPECT_TRUE(FindCompletion(Controller, Id)->Result.IsSuccess());
	EXPECT_NEAR(Pawn()->GetActorLocation().Y, -1000.f, 40.f);
	EXPECT_LT(Pawn()->GetActorLocation().X, -20.f) << "the nearest navigation is on the pawn's side of the wall";
}

TEST_F(AIControllerMove, AlreadyAtGoalWithinTheAcceptanceRadiusGetsNoCompletion)
{
	// A goal counts as reached within the acceptance radius, and stop on overlap adds the
	// capsule's radius to it. At distance 50, a radius of 60 is enough and 30 is not, but 30 + 34
	// = 64 is. At 80 even that falls short, so the pawn has to move. Distance 0 counts as reached
	// even with radius 0.
	struct FCase
	{
		float Distance;
		float AcceptanceRadius;
		bool bStopOnOverlap;
		EPathFollowingRequestResult::Type Expected;
	};
	// The capsule's radius is 34.
	const FCase Cases[] = {
		{50.f, 60.f, false, EPathFollowingRequestResult::AlreadyAtGoal},
		{50.f, 30.f, false, EPathFollowingRequestResult::RequestSuccessful},
		{50.f, 30.f, true, EPathFollowingRequestResult::AlreadyAtGoal},
		{80.f, 30.f, true, EPathFollowingRequestResult::RequestSuccessful},
		{0.f, 0.f, false, EPathFollowingRequestResult::AlreadyAtGoal},
	};
	for (const FCase& Case : Cases)
	{
		// Stop first, then clear: a move still running would record its abort on stopping, and
		// that record must not count for this case.
		Controller->StopMovement();
		Controller->Completions.clear();
		const FVector Here = Pawn()->GetActorLocation();
		const FVector Dest(Here.X + Case.Distance, Here.Y, 0.f);
		EXPECT_EQ(
			Controller->MoveToLocation(Dest, Case.AcceptanceRadius, Case.bStopOnOverlap, true, true, false, nullptr, true), Case.Expected)
			<< "distance " << Case.Distance << ", radius " << Case.AcceptanceRadius << ", stop on overlap " << Case.bStopOnOverlap;
		Controller->StopMovement();
		// No tick runs in between, so an accepted move has exactly one record, the abort from the
		// StopMovement above. AlreadyAtGoal started no move and leaves none.
		const size_t Expected = Case.Expected == EPathFollowingRequestResult::AlreadyAtGoal ? 0u : 1u;
		EXPECT_EQ(Controller->Completions.size(), Expected) << "distance " << Case.Distance << ", radius " << Case.AcceptanceRadius;
	}
}

TEST_F(AIControllerMove, AlreadyAtGoalEndsTheRunningMoveAndStopsThePawn)
{
	ASSERT_EQ(Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Running = Controller->GetCurrentMoveRequestID();
	Tick(0.5f);
	const FVector Here = Pawn()->GetActorLocation();
	// The goal is the spot under the pawn, well within the radius of 50. The request has nothing
	// to do itself, yet it must still end the move that is running.
	EXPECT_EQ(Controller->MoveToLocation(FVector(Here.X, Here.Y, 0.f), 50.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::AlreadyAtGoal);
	ASSERT_EQ(Controller->Completions.size(), 1u) << "only the replaced move is told";
	EXPECT_EQ(Controller->Completions[0].RequestID, Running);
	EXPECT_EQ(Controller->Completions[0].Result.Code, EPathFollowingResult::Aborted);
	EXPECT_EQ(Controller->GetMoveStatus(), EPathFollowingStatus::Idle);
	Tick(0.5f);
	// The pawn was running, so it may slide a little; 50 is the room it gets to come to rest.
	EXPECT_LT(FVector::Dist2D(Here, Pawn()->GetActorLocation()), 50.f);
	// Counted again after the extra ticks, to catch a late completion for either request.
	EXPECT_EQ(Controller->Completions.size(), 1u);
}

TEST_F(AIControllerMove, NewRequestAbortsTheRunningOneAndBothAreToldOnce)
{
	ASSERT_EQ(Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID First = Controller->GetCurrentMoveRequestID();
	Tick(0.5f);
	EXPECT_TRUE(Controller->Completions.empty());

	const FVector Back(-900.f, -600.f, 0.f);
	ASSERT_EQ(
		Controller->MoveToLocation(Back, 20.f, false, true, true, false, nullptr, true), EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Second = Controller->GetCurrentMoveRequestID();
	EXPECT_NE(First, Second);
	// The abort is recorded inside the second MoveToLocation, before the world ticks again.
	ASSERT_EQ(Controller->Completions.size(), 1u);
	EXPECT_EQ(Controller->Completions[0].RequestID, First);
	EXPECT_EQ(Controller->Completions[0].Result.Code, EPathFollowingResult::Aborted);
	// Aborted is the code for several causes; the flag tells a replaced move from a stopped one or
	// a lost pawn.
	EXPECT_TRUE(Controller->Completions[0].Result.HasFlag(FPathFollowingResultFlags::NewRequest));

	ASSERT_TRUE(TickUntilCompleted(Controller, Second, 20.f));
	EXPECT_TRUE(FindCompletion(Controller, Second)->Result.IsSuccess());
	EXPECT_LE(DistanceToPawn2D(Back), 21.f);
	// One record for each request: the first aborted, the second successful.
	EXPECT_EQ(Controller->Completions.size(), 2u);
}

TEST_F(AIControllerMove, MoveRequestedFromOnMoveCompletedRunsToItsEnd)
{
	// The flee goal's habit: a finished move starts the next one from inside the completion call.
	const FVector Next(-900.f, -600.f, 0.f);
	// Set before the first request, so that its completion already finds the follow-up goal.
	Controller->bMoveAgainOnCompletion = true;
	Controller->MoveAgainTo = Next;
	ASSERT_EQ(Controller->MoveToLocation(Start + FVector(300.f, 0.f, 0.f), 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	// Long enough for both legs: 300 forward, then about 670 back to Next. Waiting for the first
	// ID alone would end too early.
	Tick(10.f);
	// Exactly two: the nested request must neither be lost nor be closed by the completion it was
	// made from.
	ASSERT_EQ(Controller->Completions.size(), 2u);
	EXPECT_TRUE(Controller->Completions[0].Result.IsSuccess());
	EXPECT_TRUE(Controller->Completions[1].Result.IsSuccess());
	EXPECT_LE(DistanceToPawn2D(Next), 21.f);
}

TEST_F(AIControllerMove, StopMovementAbortsAndStopsThePawn)
{
	ASSERT_EQ(Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	Tick(1.f);
	Controller->StopMovement();
	ASSERT_EQ(Controller->Completions.size(), 1u);
	EXPECT_EQ(Controller->Completions[0].RequestID, Id);
	EXPECT_EQ(Controller->Completions[0].Result.Code, EPathFollowingResult::Aborted);
	EXPECT_TRUE(Controller->Completions[0].Result.HasFlag(FPathFollowingResultFlags::MovementStop));
	// Taken right after the stop, with no tick between. The limit of 1 below means that the pawn
	// halts at once, without sliding on.
	const FVector Stopped = Pawn()->GetActorLocation();
	Tick(0.5f);
	EXPECT_LT(FVector::Dist(Stopped, Pawn()->GetActorLocation()), 1.f);
}

TEST_F(AIControllerMove, PawnRunningIntoSomethingNewIsBlocked)
{
	const FVector Goal(-600.f, -1500.f, 0.f);
	// Builds the navigation before the extra wall exists, so the path leads straight through the
	// place where the wall will stand.
	ASSERT_TRUE(UNavigationSystem::GetCurrent(World)->Build());
	// A wall the navigation does not know of, across the straight way.
	AddBlock(FVector(-1000.f, -820.f, 0.f), FVector(-200.f, -780.f, 300.f));
	ASSERT_EQ(
		Controller->MoveToLocation(Goal, 20.f, false, true, true, false, nullptr, true), EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	ASSERT_TRUE(TickUntilCompleted(Controller, Id, 15.f));
	// The pawn is still on its path but makes no progress, which is reported as Blocked and not as
	// OffPath.
	EXPECT_EQ(FindCompletion(Controller, Id)->Result.Code, EPathFollowingResult::Blocked);

	// Rebuilt, the navigation leads round the new wall.
	ASSERT_TRUE(UNavigationSystem::GetCurrent(World)->Build());
	ASSERT_EQ(
		Controller->MoveToLocation(Goal, 20.f, false, true, true, false, nullptr, true), EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Again = Controller->GetCurrentMoveRequestID();
	ASSERT_TRUE(TickUntilCompleted(Controller, Again, 20.f));
	EXPECT_TRUE(FindCompletion(Controller, Again)->Result.IsSuccess());
}

TEST_F(AIControllerMove, PawnPushedFarFromThePathIsOffPath)
{
	ASSERT_EQ(Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	Tick(0.2f);
	EXPECT_TRUE(Controller->Completions.empty());
	// Moves the pawn 1200 away in Y without a sweep, so no wall can stop it on the way. The path
	// stays the old one, and the pawn is now far from it.
	Pawn()->SetActorLocation(FVector(-900.f, -1500.f, 90.15f), false, nullptr, ETeleportType::TeleportPhysics);
	// One second is all it gets: leaving the path has to be noticed soon, not after a long
	// timeout.
	ASSERT_TRUE(TickUntilCompleted(Controller, Id, 1.f));
	EXPECT_EQ(FindCompletion(Controller, Id)->Result.Code, EPathFollowingResult::OffPath);
}

TEST_F(AIControllerMove, LosingThePawnAbortsTheMove)
{
	ASSERT_EQ(Controller->MoveToLocation(BehindWall, 20.f, false, true, true, false, nullptr, true),
		EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID Id = Controller->GetCurrentMoveRequestID();
	Tick(0.2f);
	Controller->UnPossess();
	// Checked without a tick: letting go of the pawn closes the move within the UnPossess call.
	ASSERT_EQ(Controller->Completions.size(), 1u);
	EXPECT_EQ(Controller->Completions[0].RequestID, Id);
	EXPECT_EQ(Controller->Completions[0].Result.Code, EPathFollowingResult::Aborted);
	EXPECT_TRUE(Controller->Completions[0].Result.HasFlag(FPathFollowingResultFlags::OwnerFinished));
	EXPECT_EQ(Controller->MoveToLocation(BehindWall), EPathFollowingRequestResult::Failed) << "no pawn to move";
}

TEST_F(AIControllerMove, BaseCompletionRaisesReceiveMoveCompletedAndAnOverrideThatSkipsItDoesNot)
{
	ACharacter* Other = World->SpawnActor<ACharacter>(FVector(-600.f, -1200.f, 90.15f), FRotator(0.f, 0.f, 0.f));
	EXPECT_TRUE(Other->AIControllerClass.Get() == AAIController::StaticClass()) << "pawns get the AI controller by default";
	EXPECT_TRUE(AAIController::StaticClass()->HasAnyClassFlags(CLASS_NotPlaceable)) << "inherited from AController";
	Other->SpawnDefaultController();
	AAIController* Plain = Cast<AAIController>(Other->GetController());
	ASSERT_TRUE(Plain);
	// The exact class matters: a subclass could override the completion call, and this half of the
	// test needs the base version.
	EXPECT_TRUE(Plain->GetClass() == AAIController::StaticClass());

	UMoveCompletedListener* Listener = NewObject<UMoveCompletedListener>();
	// A local pointer does not protect the object from garbage collection, so it is rooted until
	// the end of the test.
	Listener->AddToRoot();
	Plain->ReceiveMoveCompleted.AddDynamic(Listener, &UMoveCompletedListener::OnMoveDone);
	// The recording controller gets the same listener, so its silence shows that the override
	// skips the event, not that nobody was listening.
	Controller->ReceiveMoveCompleted.AddDynamic(Listener, &UMoveCompletedListener::OnMoveDone);

	const FVector Near(-300.f, -1200.f, 0.f);
	ASSERT_EQ(Plain->MoveToLocation(Near, 20.f, false), EPathFollowingRequestResult::RequestSuccessful);
	const FAIRequestID PlainId = Plain->GetCurrentMoveRequestID();
	// Both moves run during the same ticks. The recorded IDs then show which controller raised the
	// event.
	ASSERT_EQ(Controller->MoveToLocation(Start + FVector(200.f, 0.f, 0.f), 20.f, false), EPathFollowingRequestResult::RequestSuccessful);
	Tick(5.f);
	ASSERT_EQ(Controller->Completions.size(), 1u) << "the subclass's override hears its own move";
	ASSERT_EQ(Listener->Heard.size(), 1u) << "only the plain controller raises the event";
	EXPECT_EQ(Listener->Heard[0].first, PlainId.GetID());
	EXPECT_EQ(Listener->Heard[0].second, EPathFollowingResult::Success);
	Listener->RemoveFromRoot();
}
