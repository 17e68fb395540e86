/*
 * Builds the game world the AI tests run in, steps it at a fixed rate, and puts blocks and
 * AI-driven characters into it. The constructor resets the collision profiles before the world
 * exists, and the destructor destroys the world before loading the project's profiles again. A
 * recording controller appends each finished move to its list, which TickUntilCompleted searches
 * between world ticks.
 */
#include "AITestWorld.h"

#include "Components/CapsuleComponent.h"
#include "Physics/CollisionProfiles.h"
#include "UObject/Reflection.h"
#include "TestObjectSystem.h"

REGISTER_CLASS(ARecordingAIController, "/Script/AIModuleTests", CLASS_None)
{
}

void ARecordingAIController::OnMoveCompleted(FAIRequestID RequestID, const FPathFollowingResult& Result)
{
	Completions.push_back({RequestID, Result});
	if (bMoveAgainOnCompletion)
	{
		// Cleared before the request, so a completion reported from inside MoveToLocation cannot
		// start yet another move.
		bMoveAgainOnCompletion = false;
		MoveToLocation(MoveAgainTo, 20.f, false, true, true, false, nullptr, true);
	}
}

REGISTER_CLASS(UMoveCompletedListener, "/Script/AIModuleTests", CLASS_None)
{
	Builder.Function("OnMoveDone", &UMoveCompletedListener::OnMoveDone, FUNC_Native | FUNC_Public, {"RequestID", "Result"});
}

FAITestWorld::FAITestWorld()
{
	StartObjectSystem();
	FCollisionProfiles::Get().ResetToBuiltIn();
	World = UWorld::CreateWorld(EWorldType::Game, FName(TEXT("AITestWorld")));
	World->InitWorld();
	World->InitializeActorsForPlay();
	World->BeginPlay();
}

FAITestWorld::~FAITestWorld()
{
	World->DestroyWorld(EEndPlayReason::Quit);
	CollectGarbage();
	FCollisionProfiles::Get().LoadProjectConfig();
}

void FAITestWorld::Tick(float Seconds)
{
	// The small margin absorbs float rounding: Tick(1.f) should take 60 steps, but a sum that ends
	// just under 1 would add a 61st.
	for (float Time = 0.f; Time < Seconds - 1.e-4f; Time += Step)
	{
		World->Tick(LEVELTICK_All, Step);
	}
}

bool FAITestWorld::TickUntilCompleted(ARecordingAIController* Controller, FAIRequestID RequestID, float MaxSeconds)
{
	for (float Time = 0.f; Time < MaxSeconds; Time += Step)
	{
		if (FindCompletion(Controller, RequestID))
		{
			return true;
		}
		World->Tick(LEVELTICK_All, Step);
	}
	// Catches a move that finished in the very last step.
	return FindCompletion(Controller, RequestID) != nullptr;
}

ATestBlockActor* FAITestWorld::AddBlock(const FVector& Min, const FVector& Max)
{
	const FBox Box(Min, Max);
	ATestBlockActor* Block = World->SpawnActor<ATestBlockActor>(Box.GetCenter(), FRotator(0.f, 0.f, 0.f));
	Block->Box->SetBoxExtent(Box.GetExtent());
	return Block;
}

void FAITestWorld::AddFloor()
{
	AddBlock(FVector(-2000.f, -2000.f, -100.f), FVector(2000.f, 2000.f, 0.f));
}

ARecordingAIController* FAITestWorld::AddAICharacter(float X, float Y)
{
	ACharacter* Character = World->SpawnActor<ACharacter>(FVector(X, Y, 88.f + 2.15f), FRotator(0.f, 0.f, 0.f));
	// Must be set before SpawnDefaultController, which picks the controller class from it.
	Character->AIControllerClass = ARecordingAIController::StaticClass();
	Character->SpawnDefaultController();
	return Cast<ARecordingAIController>(Character->GetController());
}
